#pragma once
// The desktop's answers to the game's platform requests: open an address in the browser,
// quit, keep the screen awake.

#include "engine/Platform.h"

namespace mb {

class SdlPlatformServices : public IPlatformServices {
 public:
  void OpenURL(const std::string& address) override;
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  void SetKeepScreenAwake(bool awake) override;

 private:
  bool quitRequested_ = false;
};

}  // namespace mb
