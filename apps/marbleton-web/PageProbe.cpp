/*
 * Gathers frame times and match events as they happen and turns them into JSON on demand. The
 * constructor registers the probe with the engine's match listeners and the destructor takes it
 * off again, so the engine must outlive the probe. AfterFrame supplies the letterbox that Report
 * uses to place buttons and slots, so those positions fit the last frame passed in.
 */
#include "PageProbe.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "platform/sdl/SceneRenderer.h"
#include "profile/GameStatistics.h"

namespace mb {

namespace {
constexpr std::size_t kFrameWindow = 600;  // ten seconds at 60 frames a second
}

PageProbe::PageProbe(Engine& engine) : engine_(engine) { MatchListeners::Of(engine).Add(*this); }

PageProbe::~PageProbe() { MatchListeners::Of(engine_).Remove(*this); }

// Drops the oldest time once the window is full, so the median and maximum cover at most 600
// frames while frames_ counts on.
void PageProbe::AfterFrame(double workMs, const Letterbox& box) {
  ++frames_;
  box_ = box;
  if (workMs_.size() == kFrameWindow) {
    workMs_.pop_front();
  }
  workMs_.push_back(workMs);
}

bool PageProbe::TextFieldFocused() const {
  for (const auto& object : engine_.World().Objects()) {
    if (const auto* field = object->GetComponent<UIInputField>(); field && field->focused && !object->IsDestroyed()) {
      return true;
    }
  }
  return false;
}

// Empties the lists that describe one match. decided_ is kept, so it gathers results across
// matches.
void PageProbe::OnMatchSetUp() {
  ++matches_;
  selections_.clear();
  pushes_.clear();
  settled_.clear();
}

// Copies the codes into a new entry, so later changes to the board leave the recorded ones alone.
void PageProbe::OnSettled() {
  if (const auto* board = engine_.World().FindObjectOfType<GameHandler>()) {
    const auto& codes = board->BoardCodes();
    settled_.emplace_back(codes.begin(), codes.end());
  }
}

nlohmann::json PageProbe::Controls() const {
  // The buttons and text fields a player can press now, by object name, centred in canvas pixels,
  // and the fields' texts.
  nlohmann::json controls = nlohmann::json::object();
  // Both objects are keyed by name: when two usable objects share one, the later replaces the
  // earlier.
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& object : engine_.World().Objects()) {
    const auto* button = object->GetComponent<UIButton>();
    const auto* field = object->GetComponent<UIInputField>();
    const bool usable = (button && button->enabled && button->interactable) || (field && field->enabled && field->interactable);
    if (!usable || object->IsDestroyed() || !object->ActiveInHierarchy()) {
      continue;
    }
    const Vector2 at = box_.ToDrawable(SceneRenderer::BoxOf(*object).centre);
    controls[object->name] = {at.x, at.y};
    if (field) {
      fields[object->name] = field->text;
    }
  }
  return {{"controls", controls}, {"fields", fields}};
}

std::string PageProbe::Report() const {
  nlohmann::json report;
  report["frames"] = frames_;
  // Sorts a copy, because workMs_ has to stay in order of arrival for AfterFrame to drop the
  // oldest.
  std::vector<double> sorted(workMs_.begin(), workMs_.end());
  std::sort(sorted.begin(), sorted.end());
  // With an even count this takes the upper of the two middle values: for 4, 5, 7 and 9 it is
  // index 2, so 7. Before the first frame both figures are 0.
  report["frameMsMedian"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  report["frameMsMax"] = sorted.empty() ? 0.0 : sorted.back();
  report["scene"] = engine_.Scenes().ActiveSceneIndex();
  report["textFocused"] = TextFieldFocused();
  report["matches"] = matches_;
  report["selections"] = selections_;
  report["pushes"] = pushes_;
  report["settled"] = settled_;
  report["decided"] = decided_;
  report["playerName"] = engine_.Settings().GetString(kPlayerNameKey, "");
  const nlohmann::json shown = Controls();
  report["controls"] = shown["controls"];
  report["fields"] = shown["fields"];
  // The keys from here on depend on what exists: no board, no activeSelection; no camera, no
  // slots; no match controller, no turn or points. Readers must allow for missing keys.
  if (const auto* board = engine_.World().FindObjectOfType<GameHandler>()) {
    report["activeSelection"] = board->ActiveSelection;
    // Each slot's centre in canvas pixels, where a tap selects it.
    if (board->SceneCamera) {
      nlohmann::json slots = nlohmann::json::array();
      for (const Vector3& slot : board->InsertSlots) {
        const Vector3 screen = board->SceneCamera->WorldToScreenPoint(slot);
        const Vector2 at = box_.ToDrawable({screen.x, screen.y});
        slots.push_back({at.x, at.y});
      }
      report["slots"] = slots;
    }
    if (const MatchController* match = board->multiplayerHandler) {
      report["myTurn"] = match->MyTurn;
      report["gameDone"] = match->GameDone;
      report["points"] = {match->LocalPlayerPoints, match->RemotePlayerPoints};
    }
  }
  return report.dump();
}

}  // namespace mb
