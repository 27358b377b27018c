#pragma once
// The desktop's answers to the game's platform requests: open an address in the browser,
// quit, keep the screen awake, copy text (in a browser, to the page's clipboard).

#include "engine/Platform.h"

namespace mb {

class SdlPlatformServices : public IPlatformServices {
 public:
  void OpenURL(const std::string& address) override;
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  void SetKeepScreenAwake(bool awake) override;
  void SetClipboardText(const std::string& text) override;

 private:
  bool quitRequested_ = false;
};

}  // namespace mb
