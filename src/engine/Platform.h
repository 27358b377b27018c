#pragma once
// What the game asks of the device it runs on, beyond drawing and sound.

#include <string>

namespace mb {

class IPlatformServices {
 public:
  virtual ~IPlatformServices() = default;
  virtual void OpenURL(const std::string& address) = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void SetKeepScreenAwake(bool awake) = 0;
  // Puts text on the device's clipboard for the player to paste elsewhere; none by default.
  virtual void SetClipboardText(const std::string& text) { (void)text; }
  // False where nothing is ever seen (headless): what only shows is then left out.
  virtual bool ShowsScene() const { return true; }
};

}  // namespace mb
