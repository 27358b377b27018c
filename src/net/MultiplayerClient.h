#pragma once
// The multiplayer service as the game sees it: connect with a game version, a lobby with its
// room list, rooms by name, the master role, player handles, remote calls and traffic figures.
// Everything the service reports arrives through the listener, on the thread that calls
// Service(), in the order the server sent it. Nothing here blocks or starts a thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/CallArgs.h"
#include "net/Protocol.h"
#include "net/TrafficStats.h"

namespace mb {

using NetError = wire::ErrorCode;
using CallTarget = wire::CallTarget;

// The detailed connection state; its name is what a status label shows.
enum class ClientState {
  Disconnected,
  Connecting,
  Authenticating,
  ConnectedToMaster,
  JoiningLobby,
  JoinedLobby,
  Joining,
  Joined,
  Leaving,
  Disconnecting,
};
const char* ClientStateName(ClientState state);

enum class DisconnectCause {
  None,
  ClientDisconnect,  // this client asked to leave
  ConnectFailed,     // no answer from the server address
  ConnectionLost,    // the server stopped answering
  ServerFull,        // the server refuses more concurrent users
  VersionMismatch,
  ProtocolMismatch,
  Malformed,         // the server closed us for sending broken messages
  RateLimited,
  Backlog,           // we fell too far behind reading what the server sent
  ServerShutdown,
  HelloTimeout,
  NoReply,           // the server left a request of ours unanswered past its deadline
};
const char* DisconnectCauseName(DisconnectCause cause);

// The service's record of one player in a room.
struct PlayerHandle {
  int ActorNumber = 0;
  std::string NickName;
  bool IsLocal = false;
  bool IsMasterClient = false;

  // "#2 'Anna'", for log lines.
  std::string ToString() const;
  bool IsValid() const { return ActorNumber > 0; }
};

// The most rooms a client keeps listed: the service lists no more across all its instances,
// so a longer list comes from a faulty or hostile directory; the rooms past it are dropped.
inline constexpr std::size_t kMaxListedRooms = 2000;

struct RoomInfo {
  std::string Name;
  int PlayerCount = 0;
  int MaxPlayers = 0;
  bool IsOpen = true;
};

struct RoomOptions {
  int MaxPlayers = 2;
  bool IsVisible = true;
  bool IsOpen = true;
};

enum class LobbyType : std::uint8_t { Default = 0 };

struct RemoteCall {
  PlayerHandle Sender;
  std::string Name;
  CallArgs Args;
};

// Empty defaults: a listener overrides what it cares about.
class IMultiplayerListener {
 public:
  virtual ~IMultiplayerListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(NetError /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(NetError /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const PlayerHandle& /*player*/) {}
  virtual void OnPlayerLeftRoom(const PlayerHandle& /*player*/) {}
  virtual void OnMasterClientSwitched(const PlayerHandle& /*newMaster*/) {}
  virtual void OnPlayerNicknameChanged(const PlayerHandle& /*player*/) {}
  virtual void OnRemoteCall(const RemoteCall& /*call*/) {}
  // Any other refused request (a call to an actor not in the room, a lobby refused ...).
  virtual void OnOperationFailed(std::uint8_t /*operation*/, NetError /*code*/, const std::string& /*message*/) {}
  // Another player's link dropped; the room holds its place for graceMs. It came back.
  virtual void OnPlayerAway(const PlayerHandle& /*player*/, std::uint32_t /*graceMs*/) {}
  virtual void OnPlayerBack(const PlayerHandle& /*player*/) {}
  // Our own link dropped in a room and the client is taking the session back on its own; it
  // has, and nothing sent either way was lost. If it cannot, OnDisconnected follows instead.
  virtual void OnConnectionInterrupted() {}
  virtual void OnConnectionRestored() {}
};

class IMultiplayerClient {
 public:
  virtual ~IMultiplayerClient() = default;

  virtual void SetListener(IMultiplayerListener* listener) = 0;
  // Once per frame: reads the network, reports to the listener, sends what was queued.
  virtual void Service() = 0;

  // Requests return false when the client is in no state to make them; the outcome of an
  // accepted request arrives through the listener.
  virtual bool Connect(const std::string& gameVersion) = 0;
  virtual void Disconnect() = 0;
  virtual ClientState State() const = 0;
  const char* StateName() const { return ClientStateName(State()); }
  virtual bool IsConnected() const = 0;
  virtual bool IsConnectedAndReady() const = 0;
  virtual DisconnectCause LastDisconnectCause() const = 0;

  virtual bool JoinLobby(const std::string& name, LobbyType type = LobbyType::Default) = 0;
  virtual bool LeaveLobby() = 0;
  virtual bool InLobby() const = 0;
  virtual const std::vector<RoomInfo>& RoomList() const = 0;

  // The room is listed in the lobby the client is in (the default lobby when it is in none).
  virtual bool CreateRoom(const std::string& name, const RoomOptions& options) = 0;
  virtual bool JoinRoom(const std::string& name) = 0;
  virtual bool LeaveRoom() = 0;
  // Starts or ends this player's quick-match search in its lobby. The server pairs two
  // searchers into one room, which arrives as a joined room; false when not supported.
  virtual bool QuickMatch(bool /*search*/) { return false; }
  virtual bool InRoom() const = 0;
  virtual const std::string& RoomName() const = 0;
  virtual int RoomMaxPlayers() const = 0;
  virtual bool IsMasterClient() const = 0;

  virtual PlayerHandle LocalPlayer() const = 0;
  virtual std::vector<PlayerHandle> OtherPlayers() const = 0;
  virtual std::vector<PlayerHandle> PlayerList() const = 0;
  virtual PlayerHandle MasterClient() const = 0;
  virtual void SetNickName(const std::string& nickname) = 0;
  virtual const std::string& NickName() const = 0;

  // Reliable and in sending order. Arguments past the server's limits are refused here.
  virtual bool SendCall(const std::string& name, CallTarget target, int targetActor, const CallArgs& args) = 0;
  bool CallPlayer(const std::string& name, const PlayerHandle& target, const CallArgs& args) {
    return SendCall(name, CallTarget::Actor, target.ActorNumber, args);
  }
  bool CallOthers(const std::string& name, const CallArgs& args) { return SendCall(name, CallTarget::Others, 0, args); }
  bool CallAll(const std::string& name, const CallArgs& args) { return SendCall(name, CallTarget::All, 0, args); }

  virtual void SetTrafficStatsEnabled(bool enabled) = 0;
  virtual bool TrafficStatsEnabled() const = 0;
  virtual void ResetTrafficStats() = 0;
  virtual TrafficStats GetTrafficStats() const = 0;
};

}  // namespace mb
