#pragma once
// One link of a player that writes the protocol itself: a Hello, or a Resume with a token, the
// count of what the last link had received and its room. It counts what it receives as the
// server does, and keeps what a test asks about.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/EnetClientTransport.h"
#include "net/Messages.h"

namespace mb {
namespace testing {

inline constexpr const char* kSessionPeerVersion = "MBT-test";

// One link of a player that writes the protocol itself: a Hello, or a Resume with a token and
// the count of what the last link had received. It counts what it receives as the server does.
class SessionPeer : public ITransportHandler {
 public:
  struct Taken {
    std::string Token;
    std::uint32_t Received = 0;
    std::string Room;
  };

  SessionPeer(std::uint16_t port, std::string nickname, std::optional<Taken> resume = std::nullopt,
              const char* version = kSessionPeerVersion)
      : nickname_(std::move(nickname)), resume_(std::move(resume)), version_(version) {
    link_.Connect("127.0.0.1", port, wire::GameVersionHash(version, std::char_traits<char>::length(version)));
  }

  void Service() {
    if (dropped_) return;
    link_.Poll(*this);
    link_.Flush();
  }
  // The link dies without a goodbye, as a phone's does when it changes networks.
  void Drop() {
    link_.Abandon();
    dropped_ = true;
  }
  Taken TakeAway() const { return Taken{Token, Received, RoomName}; }

  void Send(const wire::Bytes& bytes) {
    link_.Send(bytes.data(), bytes.size());
    ++Sent;
  }
  template <class Message>
  void SendMessage(const Message& m) {
    wire::Bytes out;
    wire::Encode(out, m);
    Send(out);
  }
  void CallTo(int actor, const std::string& name) {
    SendMessage(wire::Call{wire::CallTarget::Actor, actor, name, CallArgs{}});
  }

  void OnTransportConnected() override {
    wire::Bytes out;
    if (resume_) {
      wire::Encode(out, wire::Resume{wire::kProtocolVersion, version_, nickname_, resume_->Token, resume_->Received,
                                     resume_->Room});
    } else {
      wire::Encode(out, wire::Hello{wire::kProtocolVersion, version_, nickname_});
    }
    link_.Send(out.data(), out.size());
  }
  void OnTransportMessage(const std::uint8_t* data, std::size_t size) override {
    const auto kind = static_cast<wire::MessageKind>(data[0]);
    wire::ByteReader in(data + 1, size - 1);
    const wire::Limits any = wire::Limits::Unbounded();
    switch (kind) {
      case wire::MessageKind::Welcome: Welcomed = true; return;
      case wire::MessageKind::SessionToken: {
        wire::SessionToken m;
        if (wire::Decode(in, m, any)) Token = m.Token;
        return;
      }
      case wire::MessageKind::Resumed: {
        wire::Resumed m;
        if (wire::Decode(in, m, any)) ServerHad = m.Received;
        Welcomed = ResumedOk = true;
        return;
      }
      default: break;
    }
    ++Received;
    switch (kind) {
      case wire::MessageKind::RoomJoined: {
        wire::RoomJoined m;
        if (wire::Decode(in, m, any)) {
          Actor = m.LocalActor;
          Master = m.MasterActor;
          RoomName = m.Name;
        }
        break;
      }
      case wire::MessageKind::CallDelivered: {
        wire::CallDelivered m;
        if (wire::Decode(in, m, any)) Calls.push_back(m.Name);
        break;
      }
      case wire::MessageKind::PlayerAway: {
        wire::PlayerAway m;
        if (wire::Decode(in, m, any)) Events.push_back("Away:" + std::to_string(m.Actor));
        break;
      }
      case wire::MessageKind::PlayerBack: {
        wire::PlayerBack m;
        if (wire::Decode(in, m, any)) Events.push_back("Back:" + std::to_string(m.Actor));
        break;
      }
      case wire::MessageKind::PlayerLeft: {
        wire::PlayerLeft m;
        if (wire::Decode(in, m, any)) Events.push_back("Left:" + std::to_string(m.Actor));
        break;
      }
      case wire::MessageKind::Redirect: {
        wire::Redirect m;
        if (wire::Decode(in, m, any)) RedirectedTo = m.Address;
        break;
      }
      case wire::MessageKind::OperationFailed: {
        wire::OperationFailed m;
        if (wire::Decode(in, m, any)) {
          Refusals.push_back(std::string(wire::MessageKindName(m.Operation)) + ":" + wire::ErrorCodeName(m.Error) +
                             ":" + m.Message);
        }
        break;
      }
      default: break;
    }
  }
  void OnTransportDisconnected(std::uint32_t reason, bool) override {
    Disconnected = true;
    DisconnectReason = reason;
  }

  bool Saw(const std::string& event) const {
    return std::find(Events.begin(), Events.end(), event) != Events.end();
  }

  bool Welcomed = false;
  bool ResumedOk = false;
  bool Disconnected = false;
  std::uint32_t DisconnectReason = 0;
  std::string Token;
  std::uint32_t Received = 0;   // counted messages from the server
  std::uint32_t Sent = 0;       // counted messages to the server
  std::uint32_t ServerHad = 0;  // what Resumed said the server had of ours
  int Actor = 0;
  int Master = 0;
  std::string RoomName;
  std::string RedirectedTo;  // where a Redirect sent this link
  std::vector<std::string> Calls;
  std::vector<std::string> Events;
  std::vector<std::string> Refusals;

 private:
  EnetClientTransport link_;
  std::string nickname_;
  std::optional<Taken> resume_;
  const char* version_;
  bool dropped_ = false;
};

inline bool PumpUntil(const std::vector<SessionPeer*>& peers, const std::function<bool()>& done, int maxMs = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (std::chrono::steady_clock::now() < until) {
    for (SessionPeer* p : peers) p->Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace testing
}  // namespace mb
