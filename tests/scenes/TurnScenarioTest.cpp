// Complete turns of a single-player scene with every real component: a push that cascades
// into three runs, a refill that fills exactly the empty cells, and a computer turn that runs
// out of time.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/SP_AITurn.h"
#include "board/GameHandler.h"
#include "board/MatchListener.h"
#include "engine/FileSettingsStore.h"
#include "engine/Input.h"
#include "events/GameEventHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/SinglePlayerScene.h"
#include "sim/ScriptedPlayers.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

struct Log : MatchListener {
  void OnTurnStarted(bool local, int blockType, float) override { turns.push_back({local, blockType}); }
  void OnPush(int slot) override { pushes.push_back(slot); }
  void OnRun(const GameEvent& run, bool local) override {
    runs.push_back({run.BlockType, static_cast<int>(run.EventObjects.size()), run.EventPoints, local});
  }
  void OnCombo(int count) override { combos.push_back(count); }
  void OnRefill(const std::array<int, 5>& fill, const std::vector<int>& types) override {
    refills.push_back({fill, types});
  }
  void OnSettled() override { ++settled; }

  struct Run {
    int type, length, points;
    bool local;
    bool operator==(const Run&) const = default;
  };
  std::vector<std::pair<bool, int>> turns;
  std::vector<int> pushes;
  std::vector<Run> runs;
  std::vector<int> combos;
  std::vector<std::pair<std::array<int, 5>, std::vector<int>>> refills;
  int settled = 0;
};

class TurnScenario : public ::testing::Test {
 protected:
  TurnScenario() : store(folder.Path()), scene(BuildSinglePlayerScene(Settled(runner.engine(), store))) {
    // Rows from the bottom; pushing a Coin in from the left of row 0 makes Coin, Star and
    // Traube runs one after another.
    scene.match->StartingBoard = std::vector<int>{1, 1, 2, 3, 4,   //
                                                  5, 2, 2, 6, 4,   //
                                                  3, 6, 6, 5, 1,   //
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    scene.match->StartingPreview = std::array<int, 3>{1, 4, 5};
    scene.match->HeldMultiplier = 1.0f;
    scene.board->sp_AITurn = &runner.engine().World().Create("Idle").AddComponent<ScriptedOpponent>();
    MatchListeners::Of(runner.engine()).Add(log);
    runner.Step();
    scene.match->SetDiffuculty(0.5f);
  }

  void PressSlot(int slot) {
    const Vector3 screen = scene.camera->WorldToScreenPoint(SlotPosition(slot));
    runner.input.PressNextFrame({screen.x, screen.y});
    runner.Step();
  }

  bool TimerRuns() const { return std::isfinite(scene.match->TurnOverTime); }

  static Engine& Settled(Engine& engine, ISettingsStore& settings) {
    engine.SetSettings(settings);
    return engine;
  }

  HeadlessRunner runner{5};
  test::TempFolder folder;
  FileSettingsStore store;  // a real settings file: the audio switches live there
  SinglePlayerScene scene;
  Log log;
};

TEST_F(TurnScenario, CascadeRefillAndTimeOut) {
  SP_SingleplayerHandler& match = *scene.match;
  SP_GameHandler& board = *scene.board;
  ASSERT_EQ(log.turns.size(), 1u);
  EXPECT_EQ(log.turns[0], (std::pair<bool, int>{true, 1}));

  // The turn banner plays for 2.75 s: presses meanwhile change nothing.
  runner.RunFor(0.5f);
  PressSlot(0);
  EXPECT_EQ(board.ActiveSelection, 7);
  EXPECT_FALSE(TimerRuns());
  ASSERT_TRUE(runner.RunUntil([&] { return TimerRuns(); }, 300));
  EXPECT_NEAR(runner.engine().Time().time, 2.75f, 0.05f);

  PressSlot(0);
  EXPECT_EQ(board.ActiveSelection, 0);
  runner.RunFor(0.25f);
  PressSlot(0);
  ASSERT_EQ(log.pushes, std::vector<int>{0});

  // Three runs in one turn, best first each time, with combos 2 and 3; one settled board.
  ASSERT_TRUE(runner.RunUntil([&] { return log.settled > 0; }, 60 * 30));
  EXPECT_EQ(log.runs, (std::vector<Log::Run>{{1, 3, 100, true}, {2, 3, 70, true}, {6, 3, 10, true}}));
  EXPECT_EQ(log.combos, (std::vector<int>{2, 3}));
  EXPECT_EQ(log.settled, 1);
  EXPECT_EQ(match.LocalPlayerPoints, 180);
  EXPECT_EQ(board.BoardCodes(), (std::array<int, 25>{5, -1, -1, 5, 3,  //
                                                     3, -1, -1, -1, 4,  //
                                                     -1, -1, -1, -1, 1, //
                                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));

  // 19 empty cells: the refill comes, fills exactly them, and then the computer's turn begins.
  ASSERT_TRUE(runner.RunUntil([&] { return log.turns.size() == 2; }, 60 * 30));
  ASSERT_EQ(log.refills.size(), 1u);
  EXPECT_EQ(log.refills[0].first, (std::array<int, 5>{3, 5, 5, 4, 2}));
  EXPECT_EQ(log.refills[0].second.size(), 19u);
  const auto full = board.BoardCodes();
  EXPECT_EQ(std::count(full.begin(), full.end(), -1), 0) << "every empty cell filled";
  EXPECT_FALSE(log.turns[1].first);
  EXPECT_EQ(log.turns[1].second, 4) << "the next block of the queue";

  // The computer (scripted to do nothing) runs out of time: pushed in at slot 7 after 10 s,
  // with three warning beeps.
  const std::size_t beepsBefore = runner.audio.PlaysOf("SFX/Beep1").size();
  ASSERT_TRUE(runner.RunUntil([&] { return TimerRuns(); }, 300));
  const float timerStart = runner.engine().Time().time;
  ASSERT_TRUE(runner.RunUntil([&] { return log.pushes.size() == 2; }, 60 * 11));
  EXPECT_NEAR(runner.engine().Time().time - timerStart, 10.0f, 0.05f);
  EXPECT_EQ(log.pushes[1], 7);
  EXPECT_EQ(runner.audio.PlaysOf("SFX/Beep1").size() - beepsBefore, 3u);
  EXPECT_FALSE(match.GameDone);

  // The sound switches were stored on first use, and sounds played because they are on.
  FileSettingsStore reread(folder.Path());
  EXPECT_EQ(reread.GetInt("Marbleton_SFXKey", -1), 1);
  EXPECT_EQ(reread.GetInt("Marbleton_BGMKey", -1), 1);
  EXPECT_FALSE(runner.audio.PlaysOf("SFX/Voices/coins").empty() && runner.audio.PlaysOf("SFX/Voices/greeeat").empty() &&
               runner.audio.PlaysOf("SFX/Voices/belissimo_koestlich").empty())
      << "the Coin run's voice";
  EXPECT_FALSE(runner.audio.PlaysOf("SFX/Voices/double_combo").empty());
  EXPECT_FALSE(runner.audio.PlaysOf("SFX/Voices/triple_combo").empty());
}

}  // namespace
}  // namespace mb
