#pragma once
// The multiplayer client's room logic over any transport: it speaks the wire protocol, keeps
// the lobby's room list and the room's players, and reports to the listener from Service().

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/ClientTransport.h"
#include "net/Deadline.h"
#include "net/Messages.h"
#include "net/MultiplayerClient.h"
#include "net/SessionKeeper.h"

namespace mb {

class RoomClient : public IMultiplayerClient, private ITransportHandler {
 public:
  RoomClient(std::unique_ptr<IClientTransport> transport, std::string host, std::uint16_t port);

  void SetListener(IMultiplayerListener* listener) override { listener_ = listener ? listener : &silent_; }
  void Service() override;

  bool Connect(const std::string& gameVersion) override;
  void Disconnect() override;
  ClientState State() const override { return state_; }
  bool IsConnected() const override;
  bool IsConnectedAndReady() const override;
  DisconnectCause LastDisconnectCause() const override { return lastCause_; }

  bool JoinLobby(const std::string& name, LobbyType type = LobbyType::Default) override;
  bool LeaveLobby() override;
  bool InLobby() const override { return state_ == ClientState::JoinedLobby; }
  const std::vector<RoomInfo>& RoomList() const override { return roomList_; }

  bool CreateRoom(const std::string& name, const RoomOptions& options) override;
  bool JoinRoom(const std::string& name) override;
  bool LeaveRoom() override;
  bool QuickMatch(bool search) override;
  bool InRoom() const override { return state_ == ClientState::Joined || state_ == ClientState::Leaving; }
  const std::string& RoomName() const override { return roomName_; }
  int RoomMaxPlayers() const override { return roomMaxPlayers_; }
  bool IsMasterClient() const override { return InRoom() && masterActor_ == localActor_; }

  PlayerHandle LocalPlayer() const override;
  std::vector<PlayerHandle> OtherPlayers() const override;
  std::vector<PlayerHandle> PlayerList() const override;
  PlayerHandle MasterClient() const override;
  void SetNickName(const std::string& nickname) override;
  const std::string& NickName() const override { return nickname_; }

  bool SendCall(const std::string& name, CallTarget target, int targetActor, const CallArgs& args) override;

  void SetTrafficStatsEnabled(bool enabled) override;
  bool TrafficStatsEnabled() const override { return counter_.Enabled(); }
  void ResetTrafficStats() override;
  TrafficStats GetTrafficStats() const override;

  // The server's limits once welcomed (a conservative default before).
  const wire::Limits& ServerLimits() const { return limits_; }
  // The message rate the server allows each client, and its burst; 0 before the welcome.
  std::uint32_t ServerMessagesPerSecond() const { return messagesPerSecond_; }
  std::uint32_t ServerMessageBurst() const { return messageBurst_; }
  IClientTransport& Transport() { return *transport_; }

  // How long a request waits for its answer (Welcome, LobbyJoined, the room, a redirect's new
  // server, the first call once another player is in the room) before the client gives up: a
  // redirect goes home, anything else drops the connection with DisconnectCause::NoReply.
  static constexpr std::uint32_t kDefaultReplyTimeoutMs = 10000;
  void SetReplyTimeoutMs(std::uint32_t ms) { replyTimeoutUs_ = static_cast<std::int64_t>(ms) * 1000; }
  // What the client last gave up waiting for ("no Welcome within 10000 ms"); empty if nothing.
  const std::string& GaveUp() const { return gaveUp_; }

  // The link dropped in a room and the session is being taken back (the listener heard
  // OnConnectionInterrupted); calls sent meanwhile wait for the new link.
  bool Resuming() const { return resuming_; }
  // Drops the link now, without a goodbye, and stays off for downMs before taking the
  // session back: how the bot and the tests cut a player off.
  void DropLink(std::uint32_t downMs);
  // Sessions taken back so far, and how long the last took from its first attempt at a new
  // link (the moment the network could be reached again) to the server's Resumed.
  int Resumes() const { return resumes_; }
  double LastResumeMs() const { return lastResumeMs_; }
  // A client not serviced for this long (a process stopped, a phone asleep) takes it that the
  // server has let its link go, and takes the session back over a new one at once.
  static constexpr std::int64_t kStaleLinkUs = 3 * 1000 * 1000;

 private:
  void OnTransportConnected() override;
  void OnTransportMessage(const std::uint8_t* data, std::size_t size) override;
  void OnTransportDisconnected(std::uint32_t reason, bool wasConnected) override;

  bool Send(const wire::Bytes& message, bool isCall);
  bool Ready() const { return IsConnectedAndReady(); }
  void Await(const char* what) { reply_.Start(what, NowUs(), replyTimeoutUs_); }
  void GiveUpWhenLate();
  // Applies one server message and reports it; false when it does not decode.
  bool Handle(std::uint8_t kind, wire::ByteReader& in);
  void OnWelcome(wire::Welcome& m);
  void OnLobbyJoined(wire::LobbyJoined& m);
  void OnLobbyLeft();
  void OnRoomList(wire::RoomListUpdate& update);
  void OnRoomJoined(wire::RoomJoined& m);
  void OnRoomLeft();
  void OnFailure(wire::OperationFailed& failed);
  void OnPlayerEntered(wire::PlayerEntered& m);
  void OnPlayerLeft(wire::PlayerLeft& m);
  void OnMasterChanged(wire::MasterChanged& m);
  void OnNicknameChanged(wire::NicknameChanged& m);
  void OnCallDelivered(wire::CallDelivered& m);
  // Sessions that outlive a link (RoomClientResume.cpp).
  void OnSessionToken(wire::SessionToken& m) { session_.Issued(m); }
  void OnAcked(wire::Acked& m) { session_.Acknowledged(m.Received); }
  void OnResumed(wire::Resumed& m);
  void OnPlayerAway(wire::PlayerAway& m);
  void OnPlayerBack(wire::PlayerBack& m);
  bool ResumesAfter(std::uint32_t reason) const;
  void LinkLostInRoom(bool wasConnected);
  void KeepSession(std::int64_t nowUs);
  void StopResuming(const std::string& why);
  // Another server of the service sent the returning session to the one that holds it.
  void FollowResumeRedirect(const wire::Redirect& m);
  void AwaitFirstCall();
  // Following a Redirect: leave this server, join the room on the one that holds it, and
  // come home when that one cannot be reached. The listener hears only the final outcome.
  void OnRedirect(wire::Redirect& m);
  // A Redirect that does not decode answers the join all the same: it fails at once.
  void OnMalformedRedirect();
  void RefuseRedirect(const std::string& reason);
  bool FollowingRedirect() const { return redirect_.Step != RedirectStep::None; }
  bool RedirectOnDisconnect();
  void RedirectWelcomed();
  void RedirectInLobby();
  void RedirectToHome(NetError code, const std::string& reason);
  std::string LateRoomServer() const;
  void RedirectFailed(NetError code, std::string reason);
  bool ConnectTransport(const std::string& host, std::uint16_t port, const std::string& gameVersion);
  void ClearRoomList();
  void LeaveRoomState();
  PlayerHandle Handle(const wire::PlayerEntry& entry) const;
  const wire::PlayerEntry* FindPlayer(int actor) const;
  static std::int64_t NowUs();

  std::unique_ptr<IClientTransport> transport_;
  std::string host_;
  std::uint16_t port_;
  IMultiplayerListener silent_;
  IMultiplayerListener* listener_ = &silent_;

  ClientState state_ = ClientState::Disconnected;
  ClientState stateBeforeRequest_ = ClientState::ConnectedToMaster;
  DisconnectCause lastCause_ = DisconnectCause::None;
  bool goodbyeRequested_ = false;
  std::string gameVersion_;
  std::string nickname_;
  wire::Limits limits_;
  std::uint32_t messagesPerSecond_ = 0;
  std::uint32_t messageBurst_ = 0;
  int malformedInARow_ = 0;
  // The one request awaiting its answer; the state machine allows no second one meanwhile.
  Deadline reply_;
  std::int64_t replyTimeoutUs_ = std::int64_t{kDefaultReplyTimeoutMs} * 1000;
  std::string gaveUp_;
  bool givingUp_ = false;
  bool heardCall_ = false;  // a call has come from another player since the room was joined

  std::string lobbyName_;
  std::uint8_t lobbyType_ = 0;
  std::vector<RoomInfo> roomList_;
  std::unordered_map<std::string, std::size_t> roomIndex_;  // name -> position in roomList_

  std::string roomName_;
  int roomMaxPlayers_ = 0;
  int localActor_ = 0;
  int masterActor_ = 0;
  std::vector<wire::PlayerEntry> players_;  // in joining order, the local player included

  enum class RedirectStep { None, Leaving, Joining, Returning };
  struct RedirectState {
    RedirectStep Step = RedirectStep::None;
    std::string Room;
    std::string Host;
    std::uint16_t Port = 0;
    bool InLobby = false;  // rejoin the lobby first, so leaving the room lands there again
    NetError Code = NetError::None;
    std::string Reason;
    bool Late = false;  // the room's server did not answer in time
  };
  RedirectState redirect_;

  SessionKeeper session_;
  bool resuming_ = false;
  bool linkUp_ = false;      // the transport is connected, or connecting while resuming
  std::int64_t resumeUntilUs_ = 0;
  std::int64_t retryAtUs_ = 0;
  std::int64_t lastServiceUs_ = 0;
  std::int64_t firstAttemptUs_ = 0;  // of this resume; 0 before it
  int resumes_ = 0;
  int resumeRedirects_ = 0;  // of this resume
  double lastResumeMs_ = 0;
  // Where the link last went: a resume goes back to the server that holds the room.
  std::string linkHost_;
  std::uint16_t linkPort_ = 0;

  TrafficCounter counter_;
  wire::Bytes scratch_;
};

}  // namespace mb
