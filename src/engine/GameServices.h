#pragma once
// The game-services account as the game sees it: sign-in, the signed-in user's name and
// achievement progress. Answers arrive through completions, on the frame thread.

#include <functional>
#include <string>

namespace mb {

class IGameServices {
 public:
  virtual ~IGameServices() = default;
  virtual bool IsSignedIn() const = 0;
  virtual void SignIn(std::function<void(bool success)> completion) = 0;
  virtual std::string UserName() const = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool success)> completion) = 0;
};

}  // namespace mb
