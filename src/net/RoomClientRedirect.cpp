// Following a Redirect: the room asked for lives on another server of the same service. The
// client leaves its server, connects to the named one, rejoins its lobby there and joins the
// room; when that server cannot be reached it goes back home. The game hears one join that
// succeeded or failed, never the reconnects in between.

#include "net/RoomClient.h"

namespace mb {

using wire::MessageKind;

void RoomClient::OnRedirect(wire::Redirect& m) {
  if (resuming_) {
    FollowResumeRedirect(m);
    return;
  }
  if (state_ != ClientState::Joining && state_ != ClientState::JoinedLobby && state_ != ClientState::ConnectedToMaster) {
    return;  // we left for somewhere else meanwhile
  }
  if (FollowingRedirect()) {
    // The server we were sent to sends us on again: the service disagrees with itself.
    RefuseRedirect("room '" + m.Room + "' was sent on from server to server");
    return;
  }
  std::string host;
  std::uint16_t port = 0;
  if (m.Room.empty() || !wire::SplitAddress(m.Address, host, port)) {
    RefuseRedirect("the server sent us on to no usable address");
    return;
  }
  const bool inLobby = state_ == ClientState::JoinedLobby ||
                       (state_ == ClientState::Joining && stateBeforeRequest_ == ClientState::JoinedLobby);
  redirect_ = RedirectState{RedirectStep::Leaving, m.Room, host, port, inLobby, NetError::None, {}};
  state_ = ClientState::Joining;
  ClearRoomList();
  // One deadline for the whole way: leaving, connecting there, its lobby and the join.
  Await("answer from the room's server");
  transport_->Disconnect();
}

void RoomClient::OnMalformedRedirect() {
  if (state_ == ClientState::Joining && reply_.Waiting()) RefuseRedirect("the server sent us on with a redirect that does not decode");
}

// Fails the join where the client stands, in the lobby (or at the master) it was in.
void RoomClient::RefuseRedirect(const std::string& reason) {
  if (!FollowingRedirect()) {
    redirect_.InLobby = state_ == ClientState::JoinedLobby ||
                        (state_ == ClientState::Joining && stateBeforeRequest_ == ClientState::JoinedLobby);
  }
  RedirectFailed(NetError::RoomNotFound, reason);
}

// True when the disconnect was a step of the redirect and is not to be reported.
bool RoomClient::RedirectOnDisconnect() {
  switch (redirect_.Step) {
    case RedirectStep::Leaving:
      if (!redirect_.Late && ConnectTransport(redirect_.Host, redirect_.Port, gameVersion_)) {
        redirect_.Step = RedirectStep::Joining;
        return true;
      }
      RedirectToHome(NetError::RoomUnreachable, redirect_.Late ? LateRoomServer()
                                                            : "cannot reach " + redirect_.Host + ", the server of room '" +
                                                                  redirect_.Room + "'");
      return true;
    case RedirectStep::Joining:
      RedirectToHome(NetError::RoomUnreachable, redirect_.Late ? LateRoomServer()
                                                            : "the server of room '" + redirect_.Room + "' did not answer");
      return true;
    case RedirectStep::Returning: {
      // Home is gone too: the join failed, and then the connection is lost as usual.
      const RedirectState failed = redirect_;
      redirect_ = RedirectState{};
      listener_->OnJoinRoomFailed(failed.Code, failed.Reason);
      return false;
    }
    case RedirectStep::None: break;
  }
  return false;
}

std::string RoomClient::LateRoomServer() const {
  return "the server of room '" + redirect_.Room + "' did not answer in time (" + gaveUp_ + ")";
}

void RoomClient::RedirectToHome(NetError code, const std::string& reason) {
  redirect_.Step = RedirectStep::Returning;
  redirect_.Code = code;
  redirect_.Reason = reason;
  Await("Welcome from the home server");
  if (!ConnectTransport(host_, port_, gameVersion_)) {
    OnTransportDisconnected(0, false);
  }
}

void RoomClient::RedirectWelcomed() {
  if (!redirect_.InLobby) {
    RedirectInLobby();
    return;
  }
  scratch_.clear();
  wire::Encode(scratch_, wire::JoinLobby{lobbyName_, lobbyType_});
  Send(scratch_, false);
}

void RoomClient::RedirectInLobby() {
  stateBeforeRequest_ = redirect_.InLobby ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
  if (redirect_.Step == RedirectStep::Returning) {
    RedirectFailed(redirect_.Code, redirect_.Reason);
    return;
  }
  scratch_.clear();
  wire::Encode(scratch_, wire::JoinRoom{redirect_.Room});
  Send(scratch_, false);
  state_ = ClientState::Joining;
}

// Gives up where we are: still connected, back in the lobby (or at the master) we were in.
void RoomClient::RedirectFailed(NetError code, std::string reason) {  // a copy: redirect_ is reset
  state_ = redirect_.InLobby ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
  redirect_ = RedirectState{};
  reply_.Stop();
  listener_->OnJoinRoomFailed(code, reason);
}

}  // namespace mb
