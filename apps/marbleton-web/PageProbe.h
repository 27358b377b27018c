#pragma once
// What the page tells its tests and its own script about the running game, as one JSON text:
// frames drawn and their times, the scene, whether a text field wants the keyboard, and the
// match as it goes (selections, pushes, each settled board's 25 codes, the decided matches).

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/MatchListener.h"
#include "platform/sdl/Letterbox.h"

namespace mb {

class Engine;

class PageProbe : public MatchListener {
 public:
  explicit PageProbe(Engine& engine);
  ~PageProbe() override;
  PageProbe(const PageProbe&) = delete;
  PageProbe& operator=(const PageProbe&) = delete;

  // After each frame: how long its work took (milliseconds), and the fit of the game screen
  // in the canvas, where the insert slots are shown.
  void AfterFrame(double workMs, const Letterbox& box);
  // Looked up when asked (the page asks after a touch), not every frame.
  bool TextFieldFocused() const;
  long Frames() const { return frames_; }
  std::string Report() const;

  void OnMatchSetUp() override;
  void OnSlotSelected(int slot) override { selections_.push_back(slot); }
  void OnPush(int slot) override { pushes_.push_back(slot); }
  void OnSettled() override;
  void OnMatchDecided(bool localWon) override { decided_.push_back(localWon); }

 private:
  nlohmann::json Controls() const;

  Engine& engine_;
  long frames_ = 0;
  std::deque<double> workMs_;  // the last frames' times, for the median
  Letterbox box_;
  int matches_ = 0;
  std::vector<int> selections_;
  std::vector<int> pushes_;
  std::vector<std::vector<int>> settled_;
  std::vector<bool> decided_;
};

}  // namespace mb
