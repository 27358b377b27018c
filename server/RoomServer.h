#pragma once
// The room logic of the server: versions kept apart, lobbies with their room lists, rooms with
// actors and the master role, and the relay of remote calls. It knows connections only through
// IConnection and runs on one thread; a transport hands it what arrives.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Connection.h"
#include "DirectoryChannel.h"
#include "ServerConfig.h"
#include "ServerLog.h"
#include "ServerMetrics.h"
#include "net/Messages.h"

namespace mb {

using SessionId = std::uint64_t;

class RoomServer {
 public:
  RoomServer(const ServerConfig& config, ServerLog& log);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // A new connection; connectData is the hash of the version it will present. Past the user
  // cap the connection is closed with ServerFull and 0 is returned.
  SessionId Open(IConnection& connection, std::uint32_t connectData, std::int64_t nowMs);
  void Receive(SessionId id, const std::uint8_t* data, std::size_t size, std::int64_t nowMs);
  // The transport lost the connection (goodbye or timeout).
  void Lost(SessionId id);
  // Enforces the hello deadline and sends the lobbies' batched room list changes.
  void Tick(std::int64_t nowMs);
  void CloseAll(wire::DisconnectReason reason);

  std::size_t SessionCount() const { return sessions_.size(); }
  std::size_t RoomCount() const;
  // The running figures, readable from any thread.
  ServerMetrics& Metrics() { return metrics_; }

  // Joins this server to a service of several through a shared directory (which runs on its
  // own thread and answers through channel). instanceId names this server there; clients of
  // other instances are sent to publicAddress. Without it the server stands alone.
  void UseDirectory(DirectoryChannel* channel, std::string instanceId, std::string publicAddress);

 private:
  using LobbyKey = std::pair<std::string, std::uint8_t>;
  struct Room;
  struct Realm;
  struct Lobby;
  struct Session;

  Session* Find(SessionId id);
  void Dispatch(Session& s, std::uint8_t kind, wire::ByteReader& in, const std::uint8_t* data, std::size_t size);
  bool AllowByRate(Session& s, std::int64_t nowMs);
  void Strike(Session& s, std::uint8_t kind, const wire::DecodeError& error);
  void Refuse(Session& s, std::uint8_t kind, wire::ErrorCode code, const std::string& message);
  void Close(Session& s, wire::DisconnectReason reason);
  void Forget(Session& s);
  void SendTo(Session& s, const wire::Bytes& message);
  // Hands a message to the session's link as it is: not counted, not kept for a resume.
  void Transmit(Session& s, const wire::Bytes& message);
  template <class Message>
  void ReplyUncounted(Session& s, const Message& message) {
    out_.clear();
    wire::Encode(out_, message);
    Transmit(s, out_);
  }
  // Encodes one message into the scratch buffer and sends it to a single session.
  template <class Message>
  void Reply(Session& s, const Message& message) {
    out_.clear();
    wire::Encode(out_, message);
    SendTo(s, out_);
  }
  void ReplyEmpty(Session& s, wire::MessageKind kind) {
    out_.clear();
    wire::EncodeEmpty(out_, kind);
    SendTo(s, out_);
  }
  void CloseOverflowed();

  void OnHello(Session& s, wire::ByteReader& in);
  void OnJoinLobby(Session& s, wire::ByteReader& in);
  void OnLeaveLobby(Session& s, wire::ByteReader& in);
  void OnCreateRoom(Session& s, wire::ByteReader& in);
  void OnJoinRoom(Session& s, wire::ByteReader& in);
  void OnLeaveRoom(Session& s, wire::ByteReader& in);
  void OnSetNickname(Session& s, wire::ByteReader& in);
  void OnCall(Session& s, wire::ByteReader& in, const std::uint8_t* data, std::size_t size);
  void OnQuickMatch(Session& s, wire::ByteReader& in);
  // Shared by Hello and Resume: false when the session was struck or closed over them.
  bool AcceptHead(Session& s, std::uint8_t kind, wire::ByteReader& in, std::uint16_t& protocol);
  bool AcceptVersion(Session& s, const std::string& version);

  // Sessions that outlive their link (RoomServerResume.cpp).
  void OnResume(Session& s, wire::ByteReader& in);
  void OnAck(Session& s, wire::ByteReader& in);
  void IssueToken(Session& s);
  void Retire(const std::string& token, const char* reason);
  const char* ResumeRefusal(const wire::Resume& m, Session*& held) const;
  void TakeBack(Session& fresh, Session& held, std::uint32_t received);
  // The directory's answer for a Resume whose token this server never issued.
  void OnResumeLocated(Session& s, const DirectoryResult& r, bool found);
  bool CanHold(const Session& s) const;
  void Hold(Session& s);
  void ExpireHeld(std::int64_t nowMs);
  void StartRetaining(Session& s);
  static void StopRetaining(Session& s);
  void Retain(Session& s, const wire::Bytes& message);

  // Rooms made here, with or without the directory.
  Room& AddRoom(Realm& realm, const std::string& name, std::uint8_t maxPlayers, bool visible, bool open,
                const LobbyKey& lobby);
  void CreateHere(Session& s, const wire::CreateRoom& m);
  void JoinHere(Session& s, Room& room);
  void RemoveRoom(Realm& realm, Room& room);

  // The shared directory (RoomServerDirectory.cpp).
  bool Pending(Session& s, std::uint8_t kind);
  RoomRecord Record(const Realm& realm, const Room& room) const;
  void Publish(const Realm& realm, const Room& room);
  void ApplyDirectory();
  void OnClaimed(const DirectoryResult& r, bool claimed);
  void OnLocated(const DirectoryResult& r, bool found);
  void OnRemoteRooms(const DirectoryResult& r);
  void OnNameLost(const DirectoryResult& r);
  void SendRedirect(Session& s, std::uint8_t operation, const std::string& room, const std::string& address);
  void MarkDirtyName(Realm& realm, const LobbyKey& lobby, const std::string& name);

  // Quick match (RoomServerQuickMatch.cpp).
  std::string Ticket(SessionId id) const;
  void StartSearch(Session& s);
  void StopSearch(Session& s);
  void SearchHere(Session& s);
  void PairHere(Session& first, Session& second);
  Room& OpenQuickRoom(Session& host);
  static bool StillSearching(const Session* s);
  static bool CanPair(const Session* other, const Session& s);
  void OnPaired(const DirectoryResult& r);
  void OnMatched(const DirectoryResult& r);
  void OnSearchLocal(const DirectoryResult& r);
  void OnDirectoryHealth(bool up);

  void EnterLobby(Session& s, const LobbyKey& key);
  void ExitLobby(Session& s);
  void EnterRoom(Session& s, Room& room, bool created);
  void ExitRoom(Session& s);
  void LeaveRoom(Session& s);  // out of the room with RoomLeft, and back to its lobby
  void MarkDirty(Realm& realm, Room& room);
  void Unlist(Realm& realm, Lobby& lobby, Room& room);
  void SendRoomList(Realm& realm, const LobbyKey& key, const std::vector<Session*>& to, bool replaceAll,
                    const std::vector<std::string>& names);
  void FlushLobbies();
  Lobby& LobbyOf(Realm& realm, const LobbyKey& key);
  void DropIfUnused(Realm& realm, const LobbyKey& key);
  void DropIfUnused(const std::string& version);

  ServerConfig config_;
  ServerLog& log_;
  ServerMetrics metrics_;
  SessionId nextId_ = 1;
  std::unordered_map<SessionId, std::unique_ptr<Session>> sessions_;
  std::unordered_map<std::string, std::unique_ptr<Realm>> realms_;
  std::vector<SessionId> overflowed_;
  std::vector<std::pair<SessionId, std::int64_t>> awaitingHello_;  // in opening order
  std::vector<std::pair<std::string, LobbyKey>> dirtyLobbies_;
  wire::Bytes out_;
  std::int64_t nowMs_ = 0;
  bool stopping_ = false;
  // Resume tokens of live sessions, and why recent ones are no longer good.
  std::unordered_map<std::string, SessionId> tokens_;
  std::unordered_map<std::string, const char*> retired_;
  std::deque<std::pair<std::string, std::int64_t>> retiredOrder_;
  std::vector<SessionId> held_;  // sessions whose link dropped, in the order they dropped
  DirectoryChannel* directory_ = nullptr;
  std::string instanceId_ = "local";
  std::string publicAddress_;
  std::vector<DirectoryResult> results_;
  // Listed rooms of the service's other instances, by version and name, as last seen.
  using RemoteRooms = std::unordered_map<std::string, RoomRecord>;
  std::unordered_map<std::string, RemoteRooms> remoteRooms_;
  const RoomRecord* FindRemote(const std::string& version, const std::string& name) const;
};

}  // namespace mb
