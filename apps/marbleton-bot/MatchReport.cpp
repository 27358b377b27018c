/*
 * Turns the engine's match events into JSON lines for the emit callback. The object listens from
 * construction to destruction, and Watch points it at the current match and clears the turn count
 * and winner. Events then pass through Line, which adds the match and turn numbers, while EndMatch
 * builds the closing line from the points and the stored decision. Watch has to come before the
 * events of a match, or they carry the previous match's numbers.
 */
#include "MatchReport.h"

#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "events/GameEvent.h"
#include "online/MultiplayerHandler.h"
#include "sim/SimMatch.h"

namespace mb {
namespace {
const char* Side(bool local) { return local ? "local" : "opponent"; }
}  // namespace

MatchReport::MatchReport(Engine& engine, std::function<void(nlohmann::json)> emit)
    : engine_(engine), emit_(std::move(emit)) {
  MatchListeners::Of(engine_).Add(*this);
}

MatchReport::~MatchReport() { MatchListeners::Of(engine_).Remove(*this); }

void MatchReport::Watch(GameHandler& board, MultiplayerHandler& match, int matchIndex) {
  board_ = &board;
  match_ = &match;
  matchIndex_ = matchIndex;
  turns_ = 0;
  decided_.reset();
  startTime_ = engine_.Time().time;
}

void MatchReport::Line(nlohmann::json fields) {
  // The common fields go in first and the caller's are copied over them, so a caller's field named
  // match or turn would replace the common one.
  nlohmann::json line = {{"event", fields["event"]}, {"match", matchIndex_}, {"turn", turns_}};
  for (auto& [key, value] : fields.items()) {
    if (key != "event") line[key] = value;
  }
  if (emit_) emit_(line);
}

void MatchReport::OnTurnStarted(bool local, int blockType, float multiplier) {
  // Counted before the line is written, so the first turn is 1 and later events carry the number
  // of the turn they belong to.
  ++turns_;
  Line({{"event", "turn"}, {"player", Side(local)}, {"block", blockType}, {"multiplier", RoundedDecimals(multiplier, 6)}});
}

void MatchReport::OnPush(int slot) { Line({{"event", "push"}, {"slot", slot}}); }

void MatchReport::OnRun(const GameEvent& run, bool local) {
  Line({{"event", "run"}, {"player", Side(local)}, {"type", run.BlockType}, {"length", run.EventObjects.size()},
        {"points", run.EventPoints}});
}

void MatchReport::OnCombo(int count) { Line({{"event", "combo"}, {"count", count}}); }

void MatchReport::OnRefill(const std::array<int, 5>& fill, const std::vector<int>& types) {
  Line({{"event", "refill"}, {"fill", fill}, {"types", types}});
}

void MatchReport::OnSettled() {
  if (!board_ || !match_) return;
  Line({{"event", "settled"}, {"board", board_->BoardCodes()}, {"local", match_->LocalPlayerPoints},
        {"opponent", match_->RemotePlayerPoints}});
}

void MatchReport::EndMatch() {
  if (!match_) return;
  nlohmann::json end = {{"event", "end"}, {"match", matchIndex_}, {"winner", nullptr}, {"local", match_->LocalPlayerPoints},
                        {"opponent", match_->RemotePlayerPoints}, {"turns", turns_},
                        {"game_time", RoundedDecimals(engine_.Time().time - startTime_, 4)}};
  // Without a decision the winner stays null.
  if (decided_) end["winner"] = *decided_ ? "local" : "opponent";
  if (emit_) emit_(end);
}

}  // namespace mb
