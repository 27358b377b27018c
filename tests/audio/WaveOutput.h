#pragma once
// Every test in this program plays through OpenAL Soft's "wave" backend, which writes the mix
// to a file in a temp folder instead of a sound card: the tests run on any machine and can
// listen to what was played.

#include <filesystem>
#include <vector>

namespace mb::test {

// The file the current output device writes; complete once that device is closed.
std::filesystem::path WaveOutputFile();

// The samples of that file (mono, 16 bit).
std::vector<short> ReadWaveOutput();

}  // namespace mb::test
