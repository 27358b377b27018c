#pragma once
// A host and a joiner device playing through a server (or proxies in front of it) in this
// process, stepped side by side until both finish, with every settled board kept for comparing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BotDevice.h"
#include "online/NetworkManager.h"

namespace mb {
namespace testing {

class BotPair {
 public:
  // onLine sees every report line of either device (host first), for tests that act on a turn.
  BotPair(BotSettings host, BotSettings joiner,
          std::function<void(bool host, const nlohmann::json&)> onLine = {})
      : onLine_(std::move(onLine)),
        host_(Prepare(std::move(host), true), Keep(hostSettled_, true)),
        joiner_(Prepare(std::move(joiner), false), Keep(joinSettled_, false)) {}

  // Steps both until they finish or the wall-clock limit passes (running between, once a
  // round, whatever the test drives beside them); true when both completed.
  bool Play(std::chrono::seconds limit, const std::function<void()>& between = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!(host_.Finished() && joiner_.Finished()) && std::chrono::steady_clock::now() < deadline) {
      if (between) between();
      host_.Step();
      if (host_.Code()) joiner_.SetJoinCode(*host_.Code());
      joiner_.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return host_.Outcome() == BotOutcome::Completed && joiner_.Outcome() == BotOutcome::Completed;
  }

  // Both completed their matches with the same board at every settled turn and agree on the
  // winner of each match.
  void ExpectAgreement(int matches) {
    EXPECT_EQ(host_.Outcome(), BotOutcome::Completed) << host_.Message();
    EXPECT_EQ(joiner_.Outcome(), BotOutcome::Completed) << joiner_.Message();
    EXPECT_EQ(host_.MatchesPlayed(), matches);
    EXPECT_EQ(joiner_.MatchesPlayed(), matches);
    ASSERT_EQ(hostSettled_.size(), joinSettled_.size());
    for (std::size_t i = 0; i < hostSettled_.size(); ++i) {
      ASSERT_EQ(hostSettled_[i]["board"], joinSettled_[i]["board"]) << "settled turn " << i;
    }
    EXPECT_EQ(host_.LocalWins(), joiner_.OpponentWins());
    EXPECT_EQ(host_.OpponentWins(), joiner_.LocalWins());
    EXPECT_EQ(host_.Network()->DroppedCalls + joiner_.Network()->DroppedCalls, 0);
  }

  BotDevice& Host() { return host_; }
  BotDevice& Joiner() { return joiner_; }
  std::size_t SettledTurns() const { return hostSettled_.size(); }

 private:
  static BotSettings Prepare(BotSettings s, bool host) {
    s.hostRoom = host;
    return s;
  }
  BotEmit Keep(std::vector<nlohmann::json>& to, bool host) {
    return [this, &to, host](const nlohmann::json& line) {
      if (line["event"] == "settled") to.push_back(line);
      if (onLine_) onLine_(host, line);
    };
  }

  std::function<void(bool, const nlohmann::json&)> onLine_;
  std::vector<nlohmann::json> hostSettled_;
  std::vector<nlohmann::json> joinSettled_;
  BotDevice host_;
  BotDevice joiner_;
};

}  // namespace testing
}  // namespace mb
