#pragma once
// A headless game scene with the event queue's screen side, and events built the way their
// producers build them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/BoardFixture.h"

namespace mb::test {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kSlack = 1e-3f;

// A timed thing happened in the first frame at or after `expected`.
inline void ExpectFirstFrameAt(float actual, float expected, const std::string& what) {
  EXPECT_GE(actual, expected - kSlack) << what << " came early";
  EXPECT_LT(actual, expected + kStep + kSlack) << what << " came late";
}

// Records what the game reports to the game-services account.
class RecordingServices : public IGameServices {
 public:
  bool IsSignedIn() const override { return true; }
  void SignIn(std::function<void(bool)> completion) override { completion(true); }
  std::string UserName() const override { return "Tester"; }
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> completion) override {
    reports.emplace_back(achievementId, progress);
    completion(true);
  }
  std::vector<std::pair<std::string, double>> reports;
};

class EventScene : public BoardFixture {
 public:
  explicit EventScene(GameVariant variant = GameVariant::SinglePlayer, std::uint64_t seed = 1,
                      float step = 1.0f / 60.0f)
      : BoardFixture(variant, seed, step) {
    AddEventScene();
    engine().SetGameServices(&services);
    runner.Step();  // start everything
  }

  // A run event as the run search hands it over.
  GameEvent RunEvent(const std::vector<FieldObject*>& run, int eventPoints) {
    GameEvent e(kEventRunCleared, 4.0f);
    e.UseSpriteEffect = true;
    for (FieldObject* block : run) {
      e.AddEventObject(block);
    }
    e.BlockType = run.empty() ? 0 : run.back()->ObjectTypeAsInt;
    e.AddEventPoints(eventPoints);
    return e;
  }

  // count blocks of one type standing in row 0 from column 0.
  std::vector<FieldObject*> PlaceRun(int type, int count) {
    std::vector<FieldObject*> run;
    for (int x = 0; x < count; ++x) {
      run.push_back(&CreateBlock(engine(), events->Variant, CellPosition(x, 0), type));
    }
    runner.Step();
    return run;
  }

  static GameEvent Banner(int type, float duration) {
    GameEvent e(type, duration);
    e.UseSpriteEffect = true;
    return e;
  }

  // The banner of the event now at the head of the queue.
  GameObject* HeadBanner() const {
    if (events->GameEvents.empty()) {
      return nullptr;
    }
    auto banner = events->GameEvents.front().EventSpriteObject.lock();
    return banner && !banner->IsDestroyed() ? banner.get() : nullptr;
  }
  std::string HeadBannerText() const {
    GameObject* banner = HeadBanner();
    UIText* line = banner ? banner->GetComponentInChildren<UIText>() : nullptr;
    return line ? line->text : "<no banner>";
  }

  // Steps until the queue has played everything.
  void PlayOut(int maxFrames = 5000) {
    runner.RunUntil([this] { return events->GameEvents.empty(); }, maxFrames);
  }

  std::vector<PlayRecord> Plays(const std::string& path) const { return runner.audio.PlaysOf(path); }

  RecordingServices services;
};

}  // namespace mb::test
