// The game's window as the desktop sees it: its class matches the desktop entry, so docks group
// it with its launcher, and its icon is the art program's App/Icon. Without a usable font the
// game refuses to start instead of showing a window with no text.

#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlApp.h"
#include "platform/sdl/art/Art.h"
#include "support/TempFolder.h"

#ifdef MARBLETON_PROGRAM
namespace mb {
namespace {

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return {};
  return {wm.info.x11.display, wm.info.x11.window};
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlAppOptions options;
    options.windowWidth = 90;
    options.windowHeight = 160;
    // The class and the icon do not depend on the renderer; the software one makes no GL context,
    // whose driver keeps allocations to the end that the leak checker cannot trace.
    options.softwareRenderer = true;
    std::string error;
    app_ = SdlApp::Open(options, error);
    ASSERT_TRUE(app_) << error;
    x_ = XWindowOf(app_->Window());
    ASSERT_NE(x_.display, nullptr) << "the window is not on an X display";
  }
  std::unique_ptr<SdlApp> app_;
  XWindow x_;
};

TEST_F(GameWindow, ItsClassIsTheDesktopId) {
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(x_.display, x_.window, &hint), 0);
  const std::string name = hint.res_name ? hint.res_name : "";
  const std::string klass = hint.res_class ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(klass, MARBLETON_APP_ID);
  EXPECT_EQ(name, MARBLETON_APP_ID);
  // The desktop entry says the same, for launchers that match on StartupWMClass.
  std::ifstream entry(MARBLETON_DESKTOP_ENTRY);
  std::string line;
  bool said = false;
  while (std::getline(entry, line)) said = said || line == std::string("StartupWMClass=") + MARBLETON_APP_ID;
  EXPECT_TRUE(said) << MARBLETON_DESKTOP_ENTRY << " has no StartupWMClass=" << MARBLETON_APP_ID;
}

TEST_F(GameWindow, ItsIconIsTheArtProgramsIconAt64Pixels) {
  const Atom icon = XInternAtom(x_.display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x_.display, x_.window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                               &left, &data),
            Success);
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  ASSERT_EQ(type, XA_CARDINAL) << "the window has no _NET_WM_ICON";
  ASSERT_EQ(format, 32);
  ASSERT_GE(count, 2u);
  // Xlib hands 32-bit properties over as longs: width, height, then ARGB pixels row by row.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  ASSERT_EQ(values[0], 64u);
  ASSERT_EQ(values[1], 64u);
  ASSERT_EQ(count, 2u + 64u * 64u);
  const art::Image expected = art::DrawSprite("App/Icon", 64, 64);
  ASSERT_EQ(expected.pixels.size(), 64u * 64u);
  int differing = 0;
  int opaque = 0;
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    const auto pixel = static_cast<std::uint32_t>(values[2 + i]);
    differing += pixel != expected.pixels[i];
    opaque += (pixel >> 24) == 0xFFu;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(opaque, 64 * 64 / 4) << "an icon that is mostly transparent";
}

// A fontconfig that knows no font at all: the game says what to install and exits 1.
TEST(MissingFont, TheGameNamesThePackageAndExitsOne) {
  test::TempFolder folder;
  const std::string config = (folder.Path() / "fonts.conf").string();
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig><dir>" << folder.Path().string() << "/none</dir><cachedir>"
                        << folder.Path().string() << "/cache</cachedir></fontconfig>\n";
  const std::string err = (folder.Path() / "err").string();
  const std::string command = "FONTCONFIG_FILE='" + config + "' '" + MARBLETON_PROGRAM +
                              "' --mute --software --fixed-step --frames 5 --config-dir '" + folder.Path().string() +
                              "' > /dev/null 2> '" + err + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(err);
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("no usable font"), std::string::npos) << message;
  EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
}

}  // namespace
}  // namespace mb
#endif
