#pragma once
// One headless online device: its own engine and service client, a start-up scene with the
// network manager, a main menu whose friends-game menu the bot works like a player, and the
// online game scene. Several devices step side by side in one process.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "online/OnlineMatchHooks.h"
#include "platform/headless/Headless.h"

namespace mb {

class IMultiplayerClient;
class RoomClient;
class MatchReport;
class NetworkManager;

struct BotSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 7777;
  bool hostRoom = false;  // create a friend room; otherwise join joinCode
  bool quickMatch = false;  // search for any opponent instead
  std::string joinCode;   // may be set later, once a host has printed its code
  int matches = 1;
  float autopilot = 0.5f;
  std::string name = "Bot";
  std::uint64_t seed = 0;
  // Silence after which the server counts as gone (0: the client library's own default).
  std::uint32_t peerTimeoutMs = 0;
  // How long a request waits for the server's answer (0: the client library's own default).
  std::uint32_t replyTimeoutMs = 0;
  // Reach the server over WebSocket (its --ws-port) instead of ENet.
  bool webSocket = false;
  // Cuts of this device's link, each once, when its first match reaches the turn: silent
  // stops the device (no frame, no packet, so the server sees a real timeout); otherwise the
  // link is dropped at once and the device plays on until it is let back after the seconds.
  struct LinkCut {
    int turn = 0;
    double seconds = 0;
    bool silent = false;
  };
  std::vector<LinkCut> cuts;
};

// How a device ended; the values are the program's exit statuses.
enum class BotOutcome {
  Running = -1,
  Completed = 0,
  Unreachable = 1,
  NoSuchRoom = 3,
  OpponentLeft = 4,
  ConnectionLost = 5,
  ServerFull = 6,
  NoReply = 8,  // the server left a request unanswered past its deadline
};

using BotEmit = std::function<void(const nlohmann::json&)>;

class BotDevice : private OnlineNoticeHooks {
 public:
  BotDevice(BotSettings settings, BotEmit emit);
  ~BotDevice() override;
  BotDevice(const BotDevice&) = delete;
  BotDevice& operator=(const BotDevice&) = delete;

  // One frame of this device's engine.
  void Step();

  BotOutcome Outcome() const { return outcome_; }
  bool Finished() const { return outcome_ != BotOutcome::Running; }
  // One line for a person: why the device stopped.
  const std::string& Message() const { return message_; }
  // The friend code, once this device's room exists.
  const std::optional<std::string>& Code() const { return code_; }
  void SetJoinCode(const std::string& code) { settings_.joinCode = code; }
  const BotSettings& Settings() const { return settings_; }
  int MatchesPlayed() const { return matchesPlayed_; }
  std::uint64_t Frames() const { return runner_->engine().Time().frameCount; }
  double GameTime() const { return runner_->engine().Time().time; }

  HeadlessRunner& Runner() { return *runner_; }
  Engine& engine() { return runner_->engine(); }
  NetworkManager* Network();
  IMultiplayerClient& Client() { return *client_; }

  // Reports from the scenes.
  void OnRoomCreated(const std::string& code);
  void OnMatchSceneStarted() { everPaired_ = true; }
  bool EverPaired() const { return everPaired_; }
  void OnMatchFinished();
  int LocalWins() const { return localWins_; }
  int OpponentWins() const { return opponentWins_; }
  void OnOpponentLeft();
  void Emit(nlohmann::json line);

 private:
  void ShowNotice(const std::string& message) override;
  void ShowConnectionWarning() override;
  void Finish(BotOutcome outcome, std::string message);
  void RegisterScenes();
  void CutLinkAt(int turn);

  BotSettings settings_;
  BotEmit emit_;
  std::shared_ptr<IMultiplayerClient> client_;
  RoomClient* room_ = nullptr;  // client_ itself, for what only the room client tells
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<MatchReport> report_;
  BotOutcome outcome_ = BotOutcome::Running;
  std::string message_;
  std::optional<std::string> code_;
  int matchesPlayed_ = 0;
  int localWins_ = 0;
  int opponentWins_ = 0;
  bool opponentLeft_ = false;
  bool everPaired_ = false;
  std::vector<bool> cutsDone_;
  int resumesSeen_ = 0;
  std::chrono::steady_clock::time_point silentUntil_{};
};

}  // namespace mb
