/*
 * Plays one single-player match to its end without a window and hands back its result together
 * with a record that can be replayed. RunSimMatch seeds the runner and the block draws, builds the
 * scene, attaches either scripted sides or an autopilot, and then steps frames until the match is
 * done, the script runs out or the frame limit is reached. Meanwhile a Recorder, registered as a
 * match listener, turns callbacks into JSON lines and fills a Scenario. Setup order matters: draws
 * are prepared before the scene is built, and the Recorder is listening before the first step.
 */
#include "sim/SimMatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ai/Autopilot.h"
#include "ai/SP_AITurn.h"
#include "board/BlockDraws.h"
#include "board/GameHandler.h"
#include "board/MatchListener.h"
#include "events/GameEvent.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/SinglePlayerScene.h"
#include "sim/ScriptedPlayers.h"

namespace mb {

namespace {

using nlohmann::json;


// Writes the report lines and records the match for replay.
class Recorder : public MatchListener {
 public:
  Recorder(const SimSettings& settings, const EmitLine& emit, HeadlessRunner& runner, SinglePlayerScene& scene)
      : settings_(settings), emit_(emit), runner_(runner), scene_(scene) {}

  // Notes how many draws were made by now, so that Finish can leave them out; the opening board
  // and preview are recorded directly instead. Both copies stop at the shorter side, and an empty
  // preview place is stored as 0.
  void OnMatchSetUp() override {
    setupDraws_ = BlockDraws::Of(runner_.engine()).Drawn.size();
    const auto& codes = scene_.match->FieldCubeTypeList;
    for (std::size_t i = 0; i < record.board.size() && i < codes.size(); ++i) {
      record.board[i] = codes[i];
    }
    const auto& queue = scene_.match->PreviewBlocks;
    for (std::size_t i = 0; i < record.preview.size() && i < queue.size(); ++i) {
      record.preview[i] = queue[i] ? queue[i]->ObjectTypeAsInt : 0;
    }
  }

  void OnTurnStarted(bool local, int blockType, float multiplier) override {
    // With three listed turns, the fourth start finds turns == 3: it is neither counted nor
    // reported, and the flag ends the loop in RunSimMatch.
    if (settings_.scenario && turns >= static_cast<int>(settings_.scenario->turns.size())) {
      outOfTurns = true;  // the listed turns are used up
      return;
    }
    if (turns == 0) {
      // MovesOf later needs this to tell which side owns the even entries of the turn list.
      record.opponentFirst = !local;
    }
    ++turns;
    localTurn_ = local;
    timerStart_.reset();
    selectFrame_ = -1;
    // The float is widened to double for JSON, so 1.1f would print as 1.10000002384; six decimals
    // bring it back to 1.1.
    Line({{"event", "turn"}, {"player", Side(local)}, {"block", blockType}, {"multiplier", RoundedDecimals(multiplier, 6)}});
  }

  void OnSlotSelected(int /*slot*/) override { selectFrame_ = static_cast<long long>(Frame()); }

  // Stores frames relative to the timer start, as ScriptedMoves expects them: timer at 120,
  // selection at 150 and push at 180 give {30, 60}. A turn without a selection has -1 first, one
  // that ran out of time has -1 second. Slot and timing are appended together, so equal indexes
  // mean the same turn.
  void OnPush(int slot) override {
    const bool timedOut = scene_.match->TurnOver;
    const long long start = timerStart_ ? static_cast<long long>(*timerStart_) : static_cast<long long>(Frame());
    const int select = selectFrame_ >= 0 ? static_cast<int>(selectFrame_ - start) : -1;
    const int push = timedOut ? -1 : static_cast<int>(static_cast<long long>(Frame()) - start);
    record.turns.push_back(slot);
    record.timing.push_back({select, push});
    Line({{"event", "push"}, {"slot", slot}});
  }

  void OnRun(const GameEvent& run, bool local) override {
    Line({{"event", "run"}, {"player", Side(local)}, {"type", run.BlockType},
          {"length", run.EventObjects.size()}, {"points", run.EventPoints}});
  }

  void OnCombo(int count) override { Line({{"event", "combo"}, {"count", count}}); }

  void OnRefill(const std::array<int, 5>& fill, const std::vector<int>& types) override {
    Line({{"event", "refill"}, {"fill", fill}, {"types", types}});
  }

  void OnSettled() override {
    Line({{"event", "settled"}, {"board", scene_.board->BoardCodes()}, {"local", scene_.match->LocalPlayerPoints},
          {"opponent", scene_.match->RemotePlayerPoints}});
  }

  void OnMatchDecided(bool localWon) override { decided = localWon; }

  // Called after every frame: the moment this turn's timer started.
  void AfterFrame() {
    // Only the first frame with a finite TurnOverTime counts; the value then stays until
    // OnTurnStarted clears it.
    if (!timerStart_ && std::isfinite(scene_.match->TurnOverTime)) {
      timerStart_ = Frame();
    }
  }

  void Finish() {
    const auto& drawn = BlockDraws::Of(runner_.engine()).Drawn;
    // If 40 blocks were drawn by setup and 52 by the end, the last 12 are kept. The min keeps the
    // start iterator within the list should it be shorter than the noted count.
    record.draws.assign(drawn.begin() + static_cast<std::ptrdiff_t>(std::min(setupDraws_, drawn.size())), drawn.end());
  }

  Scenario record;
  int turns = 0;
  bool outOfTurns = false;
  std::optional<bool> decided;

 private:
  static const char* Side(bool local) { return local ? "local" : "opponent"; }
  std::uint64_t Frame() const { return runner_.engine().Time().frameCount; }

  // Puts the event name, match index and turn count on the line, then copies the remaining fields.
  // A field named "match" or "turn" would replace the common value.
  void Line(json fields) {
    json line = {{"event", fields["event"]}, {"match", settings_.match}, {"turn", turns}};
    for (auto& [key, value] : fields.items()) {
      if (key != "event") {
        line[key] = value;
      }
    }
    emit_(line);
  }

  const SimSettings& settings_;
  const EmitLine& emit_;
  HeadlessRunner& runner_;
  SinglePlayerScene& scene_;
  std::size_t setupDraws_ = 0;
  bool localTurn_ = true;
  std::optional<std::uint64_t> timerStart_;
  long long selectFrame_ = -1;
};

// Picks one side's turns out of the alternating list. With opponentFirst false the local side
// takes entries 0, 2, 4 and the opponent 1, 3, 5; with true they swap. Timing may be shorter than
// the slots when the scenario lists fewer frames than turns.
ScriptedMoves MovesOf(const Scenario& s, bool local) {
  ScriptedMoves moves;
  const std::size_t first = (local != s.opponentFirst) ? 0 : 1;
  for (std::size_t i = first; i < s.turns.size(); i += 2) {
    moves.slots.push_back(s.turns[i]);
    if (i < s.timing.size()) {
      moves.timing.push_back(s.timing[i]);
    }
  }
  return moves;
}

}  // namespace

double RoundedDecimals(double value, int decimals) {
  // Printing and reading back gives the double a reader expects: 674.896, not 674.8960000000001.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::strtod(text, nullptr);
}

std::uint64_t MatchSeed(std::uint64_t runSeed, int match) {
  // splitmix64 of the pair: neighbouring runs and matches get unrelated streams.
  std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(match) + 1;
  // These steps can be undone one by one, so different inputs give different seeds and two matches
  // of one run never share one. The + 1 above matters because an input of zero would come out as
  // zero.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

SimOutcome RunSimMatch(const SimSettings& settings, const EmitLine& emit) {
  const Scenario* scenario = settings.scenario;
  // A scenario already holds the final match seed, as recorded below, so it must not be mixed
  // again.
  const std::uint64_t seed = scenario ? scenario->seed : MatchSeed(settings.seed, settings.match);
  const bool dummy = scenario ? scenario->dummy : settings.dummy;
  HeadlessRunner runner(seed);
  runner.platform.showsScene = settings.showsScene;
  Engine& engine = runner.engine();

  BlockDraws& draws = BlockDraws::Of(engine);
  // The draws get a generator of their own, with a seed that differs from the runner's yet follows
  // from it, so the same match seed repeats them.
  draws.Own.emplace(seed ^ 0xB10CD4A5ull);
  if (scenario) {
    draws.Scripted.assign(scenario->draws.begin(), scenario->draws.end());
  }

  SinglePlayerScene scene = BuildSinglePlayerScene(engine);
  SP_SingleplayerHandler& match = *scene.match;
  match.IsDummyClient = dummy;
  // Holds the runner by reference, so it may only be called while this function's runner lives.
  auto press = [&runner](Vector2 screen) { runner.input.PressNextFrame(screen); };
  if (scenario) {
    match.StartingBoard = std::vector<int>(scenario->board.begin(), scenario->board.end());
    match.StartingPreview = scenario->preview;
    match.OpponentStarts = scenario->opponentFirst;
    match.HeldMultiplier = scenario->multiplier;
    auto& players = engine.World().Create("ScriptedPlayers");
    players.AddComponent<ScriptedSide>(true, MovesOf(*scenario, true)).Press = press;
    players.AddComponent<ScriptedSide>(false, MovesOf(*scenario, false));
    scene.board->sp_AITurn = &players.AddComponent<ScriptedOpponent>();
  } else {
    auto& pilot = engine.World().Create("Autopilot").AddComponent<Autopilot>();
    pilot.Press = press;
    pilot.DifficultyFactor = settings.autopilot;
  }

  Recorder recorder(settings, emit, runner, scene);
  MatchListeners::Of(engine).Add(recorder);
  recorder.record.seed = seed;
  recorder.record.dummy = dummy;
  if (scenario) {
    recorder.record.multiplier = scenario->multiplier;
  }

  runner.Step();
  if (!dummy) {
    match.SetDiffuculty(settings.difficulty);
  }
  // The default limit of 14400 seconds would be about 864000 frames at a step of 1/60 second. The
  // step before the loop counts towards it too.
  const auto maxFrames = static_cast<std::uint64_t>(settings.maxGameSeconds / runner.StepSeconds());
  while (!match.GameDone && !recorder.outOfTurns && engine.Time().frameCount < maxFrames) {
    runner.Step();
    recorder.AfterFrame();
  }
  recorder.Finish();
  MatchListeners::Of(engine).Remove(recorder);

  SimOutcome outcome;
  // Stays empty when the loop ended on the frame limit or on used-up turns, which leaves "winner"
  // null in the end line.
  outcome.localWon = match.GameDone ? recorder.decided : std::nullopt;
  outcome.local = scene.match->LocalPlayerPoints;
  outcome.opponent = scene.match->RemotePlayerPoints;
  outcome.turns = recorder.turns;
  outcome.gameTime = engine.Time().time;
  outcome.frames = engine.Time().frameCount;
  // Moved out only after Finish has added the draws; the recorder's record must not be read after
  // this.
  outcome.record = std::move(recorder.record);
  json end = {{"event", "end"}, {"match", settings.match}, {"winner", nullptr}, {"local", outcome.local},
              {"opponent", outcome.opponent}, {"turns", outcome.turns}, {"game_time", RoundedDecimals(outcome.gameTime, 4)}};
  if (outcome.localWon) {
    end["winner"] = *outcome.localWon ? "local" : "opponent";
  }
  emit(end);
  return outcome;
}

}  // namespace mb
