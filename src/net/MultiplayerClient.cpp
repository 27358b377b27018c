/*
 * Supplies display text for the client's state, its disconnect cause and a player handle. The name
 * functions return string literals, which stay valid for the whole run and must not be freed,
 * while the handle's text is built anew on each call.
 */
#include "net/MultiplayerClient.h"

namespace mb {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new state with no name here. A value outside the enum falls through to "Unknown".
const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Authenticating: return "Authenticating";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::JoiningLobby: return "JoiningLobby";
    case ClientState::JoinedLobby: return "JoinedLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
  }
  return "Unknown";
}

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientDisconnect: return "ClientDisconnect";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::ConnectionLost: return "ConnectionLost";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::VersionMismatch: return "VersionMismatch";
    case DisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
    case DisconnectCause::Malformed: return "Malformed";
    case DisconnectCause::RateLimited: return "RateLimited";
    case DisconnectCause::Backlog: return "Backlog";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::HelloTimeout: return "HelloTimeout";
    case DisconnectCause::NoReply: return "NoReply";
  }
  return "Unknown";
}

// Works on an unset handle too: a default one gives "#0 ''".
std::string PlayerHandle::ToString() const {
  return "#" + std::to_string(ActorNumber) + " '" + NickName + "'";
}

}  // namespace mb
