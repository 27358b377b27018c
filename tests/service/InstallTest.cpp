// `cmake --install` into a staging folder (DESTDIR) gives an operator everything to run the
// room server as a service: the programs, the systemd unit naming them, the settings file and
// the manual pages; the installed server starts from the installed settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunProgram.h"
#include "TestServer.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    const test::ProgramResult install =
        test::RunProgram({MARBLETON_CMAKE, "--install", MARBLETON_BUILD_DIR}, {"DESTDIR=" + stage.Path().string()});
    ASSERT_EQ(install.Status, 0) << install.Output;
  }

  // Where an installed path lands in the staging folder.
  fs::path Staged(const std::string& installed) const { return stage.Path() / fs::path(installed).relative_path(); }

  const std::string bin = MARBLETON_INSTALL_BINDIR;
  const std::string etc = std::string(MARBLETON_INSTALL_SYSCONFDIR) + "/marbleton";
  const std::string unit = std::string(MARBLETON_INSTALL_UNITDIR) + "/marbleton-server.service";
  test::TempFolder stage;
};

TEST_F(Installed, HoldsTheProgramsTheUnitTheSettingsAndTheManualPages) {
  for (const char* program : {"marbleton-server", "marbleton-bot", "marbleton-sim", "marbleton-loadgen"}) {
    EXPECT_TRUE(fs::exists(Staged(bin + "/" + program))) << program;
    if (MARBLETON_HAS_MAN_PAGES) {
      const fs::path page = Staged(std::string(MARBLETON_INSTALL_MANDIR) + "/man1/" + program + ".1");
      EXPECT_NE(Read(page).find(".SH OPTIONS"), std::string::npos) << page;
    }
  }
  EXPECT_EQ(Read(Staged(etc + "/marbleton-server.conf")), Read(MARBLETON_EXAMPLE_SETTINGS));
  const std::string service = Read(Staged(unit));
  EXPECT_NE(service.find("ExecStart=" + bin + "/marbleton-server --config " + etc + "/marbleton-server.conf\n"),
            std::string::npos)
      << service;
  for (const char* line : {"Type=notify", "DynamicUser=yes", "ProtectSystem=strict", "ProtectHome=yes",
                           "NoNewPrivileges=yes", "PrivateTmp=yes", "Restart=on-failure"}) {
    EXPECT_NE(service.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
}

TEST_F(Installed, ServerStartsFromTheInstalledSettings) {
  const fs::path settings = Staged(etc + "/marbleton-server.conf");
  ServerProcess server(Staged(bin + "/marbleton-server").string(), {"--config", settings.string(), "--threads", "1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  EXPECT_NE(server.Log().find("event=listening bind=127.0.0.1"), std::string::npos) << server.Log();
  EXPECT_EQ(server.Stop(), 0) << server.Log();
}

// systemd's own checker reads the unit as systemd would: every key known, every value valid,
// the program there and executable, the manual page it names found.
TEST_F(Installed, UnitPassesSystemdsChecker) {
  const std::string analyze = MARBLETON_SYSTEMD_ANALYZE;
  if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed";
  const std::string prefix = stage.Path().string();
  const fs::path staged = stage.Path() / "marbleton-server.service";
  std::ofstream(staged) << Replace(Replace(Read(Staged(unit)), "=" + bin, "=" + prefix + bin), " " + etc,
                                   " " + prefix + etc);
  const test::ProgramResult verify = test::RunProgram(
      {analyze, "verify", staged.string()},
      {"MANPATH=" + Staged(MARBLETON_INSTALL_MANDIR).string(), "SYSTEMD_LOG_LEVEL=notice"});
  EXPECT_EQ(verify.Status, 0) << verify.Output;
  EXPECT_EQ(verify.Output, "") << "systemd-analyze has a complaint";
}

// A packager's install: the prefix /usr, given at install time over the one configured. The
// settings go to /etc, where the unit and the manual page look for them, never /usr/etc.
TEST(InstalledToUsr, PutsTheSettingsInEtcAndTheUnitNamesThem) {
  test::TempFolder stage;
  const test::ProgramResult install = test::RunProgram(
      {MARBLETON_CMAKE, "--install", MARBLETON_BUILD_DIR, "--prefix", "/usr"}, {"DESTDIR=" + stage.Path().string()});
  ASSERT_EQ(install.Status, 0) << install.Output;
  EXPECT_EQ(Read(stage.Path() / "etc/marbleton/marbleton-server.conf"), Read(MARBLETON_EXAMPLE_SETTINGS));
  EXPECT_FALSE(fs::exists(stage.Path() / "usr/etc"));
  const std::string service = Read(stage.Path() / "usr/lib/systemd/system/marbleton-server.service");
  EXPECT_NE(service.find("ExecStart=/usr/bin/marbleton-server --config /etc/marbleton/marbleton-server.conf\n"),
            std::string::npos)
      << service;
  if (MARBLETON_HAS_MAN_PAGES) {
    EXPECT_NE(Read(stage.Path() / "usr/share/man/man1/marbleton-server.1").find("/etc/marbleton/marbleton-server.conf"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace testing
}  // namespace mb
