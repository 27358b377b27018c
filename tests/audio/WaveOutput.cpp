/*
 * Points OpenAL Soft at a temp folder through a config file and reads back the sound it wrote
 * there. A global test environment makes the folder and sets the variables before the first test,
 * then deletes the folder after the last one. The path and read functions rely on its static
 * directory, so they give a useful answer only between those two moments.
 */
#include "audio/WaveOutput.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace mb::test {
namespace {

namespace fs = std::filesystem;

class WaveOutputEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string; dir_ is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "marbleton-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "alsoft.conf") << "[general]\n"
                                           "drivers=wave\n"
                                           "channels=mono\n"
                                           "sample-type=int16\n"
                                           "frequency=22050\n"
                                           "dither=false\n"
                                           "[wave]\n"
                                           "file="
                                        << (dir_ / "out.wav").string() << "\n";
    // Read by OpenAL Soft when the first device opens, which is after this; a driver list in
    // the caller's environment would win over the file.
    setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
  }
  void TearDown() override {
    // The error_code overload reports a failed delete through ec instead of throwing.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static fs::path dir_;
};

fs::path WaveOutputEnvironment::dir_;

// Registered during static initialisation, before main runs the tests. GoogleTest owns the object
// and deletes it.
[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new WaveOutputEnvironment);

}  // namespace

fs::path WaveOutputFile() { return WaveOutputEnvironment::dir_ / "out.wav"; }

std::vector<short> ReadWaveOutput() {
  SF_INFO info{};
  SNDFILE* file = sf_open(WaveOutputFile().c_str(), SFM_READ, &info);
  if (!file) {
    return {};
  }
  // A frame holds one sample per channel, so the buffer needs frames times channels.
  std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return samples;
}

}  // namespace mb::test
