#pragma once
// A real multiplayer client for tests: it records every report as a short text and keeps the
// remote calls it received, and Pump() services a group of clients until something holds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/EnetClientTransport.h"
#include "net/RoomClient.h"

namespace mb {
namespace testing {

constexpr const char* kVersion = "MBT-test";

class TestClient : public IMultiplayerListener {
 public:
  // host/port: the server, or a proxy in front of it.
  TestClient(std::uint16_t port, std::string nickname, std::string host = "127.0.0.1", EnetTransportSettings link = {});
  // Over another link (a WebSocket one); Enet() is not for these.
  TestClient(std::unique_ptr<IClientTransport> transport, std::uint16_t port, std::string nickname);

  RoomClient& Client() { return *client_; }
  RoomClient* operator->() { return client_.get(); }
  EnetClientTransport& Enet() { return *transport_; }

  // Reports so far, one text each ("JoinedRoom", "PlayerLeft:#2 'Bea'", ...).
  std::vector<std::string> Events;
  std::vector<RemoteCall> Calls;
  std::vector<RoomInfo> LastRoomList;

  bool Saw(const std::string& event) const;
  int Count(const std::string& event) const;
  // Drops what was recorded so far.
  void Clear();

  // Gone is set when the test dropped the link on purpose; Pump skips it then.
  bool Gone = false;

  void OnConnectedToMaster() override { Events.push_back("ConnectedToMaster"); }
  void OnDisconnected(DisconnectCause cause) override {
    Events.push_back(std::string("Disconnected:") + DisconnectCauseName(cause));
  }
  void OnJoinedLobby() override { Events.push_back("JoinedLobby"); }
  void OnLeftLobby() override { Events.push_back("LeftLobby"); }
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
    LastRoomList = rooms;
    Events.push_back("RoomList");
  }
  void OnCreatedRoom() override { Events.push_back("CreatedRoom"); }
  void OnCreateRoomFailed(NetError code, const std::string&) override {
    Events.push_back(std::string("CreateRoomFailed:") + wire::ErrorCodeName(code));
  }
  void OnJoinedRoom() override { Events.push_back("JoinedRoom"); }
  void OnJoinRoomFailed(NetError code, const std::string&) override {
    Events.push_back(std::string("JoinRoomFailed:") + wire::ErrorCodeName(code));
  }
  void OnLeftRoom() override { Events.push_back("LeftRoom"); }
  void OnPlayerEnteredRoom(const PlayerHandle& p) override { Events.push_back("PlayerEntered:" + p.ToString()); }
  void OnPlayerLeftRoom(const PlayerHandle& p) override { Events.push_back("PlayerLeft:" + p.ToString()); }
  void OnMasterClientSwitched(const PlayerHandle& p) override { Events.push_back("MasterSwitched:" + p.ToString()); }
  void OnPlayerNicknameChanged(const PlayerHandle& p) override { Events.push_back("Nickname:" + p.ToString()); }
  void OnRemoteCall(const RemoteCall& call) override { Calls.push_back(call); }
  void OnPlayerAway(const PlayerHandle& p, std::uint32_t) override { Events.push_back("PlayerAway:" + p.ToString()); }
  void OnPlayerBack(const PlayerHandle& p) override { Events.push_back("PlayerBack:" + p.ToString()); }
  void OnConnectionInterrupted() override { Events.push_back("Interrupted"); }
  void OnConnectionRestored() override { Events.push_back("Restored"); }
  void OnOperationFailed(std::uint8_t op, NetError code, const std::string&) override {
    Events.push_back(std::string("Failed:") + wire::MessageKindName(op) + ":" + wire::ErrorCodeName(code));
  }

 private:
  EnetClientTransport* transport_ = nullptr;
  std::unique_ptr<RoomClient> client_;
};

// Services every client (and runs extra, e.g. a proxy) until done() holds or about ten
// seconds of waiting have passed. The wait only guards against a hang; no test measures it.
bool Pump(const std::vector<TestClient*>& clients, const std::function<bool()>& done,
          const std::function<void()>& extra = {}, int maxMs = 10000);
// Services the clients for a while, to let anything that should not happen show up.
void PumpFor(const std::vector<TestClient*>& clients, int ms, const std::function<void()>& extra = {});

// Connects and waits for the welcome.
bool ConnectAll(const std::vector<TestClient*>& clients, const std::string& version = kVersion);

}  // namespace testing
}  // namespace mb
