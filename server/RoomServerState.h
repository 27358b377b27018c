#pragma once
// The room logic's own records (rooms, lobbies, versions, sessions), shared by the files that
// implement RoomServer and by nothing else.

#include <deque>

#include "RoomServer.h"

namespace mb {

// A message kind as the byte the wire and the refusals carry.
inline std::uint8_t KindByte(wire::MessageKind kind) { return static_cast<std::uint8_t>(kind); }

struct RoomServer::Room {
  std::string Name;
  std::uint8_t MaxPlayers = 2;
  bool Visible = true;
  bool Open = true;
  LobbyKey Lobby;
  // Shown in its lobby's list; a lobby lists a bounded number of rooms, the oldest first.
  bool Listed = false;
  int NextActor = 1;
  // In joining order: the front is the longest-present player and holds the master role.
  std::vector<std::pair<int, Session*>> Members;
};

struct RoomServer::Lobby {
  std::unordered_set<Session*> Members;
  std::vector<Room*> Rooms;  // in creation order
  std::size_t Listed = 0;
  std::size_t Unlisted = 0;  // visible rooms waiting for a place on the list
  std::vector<std::string> Dirty;
  std::unordered_set<std::string> DirtySet;
};

// Everything one game version sees; versions never meet.
struct RoomServer::Realm {
  std::string Version;
  std::map<LobbyKey, Lobby> Lobbies;
  std::unordered_map<std::string, std::unique_ptr<Room>> Rooms;
  // Searching sessions of this instance waiting for a quick-match partner here.
  std::deque<SessionId> QuickQueue;
  int Sessions = 0;
};

struct RoomServer::Session {
  SessionId Id = 0;
  IConnection* Connection = nullptr;
  std::uint32_t ConnectData = 0;
  bool Welcomed = false;
  Realm* InRealm = nullptr;
  std::string Nickname;
  bool InLobby = false;
  LobbyKey Lobby;
  // Leaving a room puts the player back into the lobby it came from.
  bool ReturnToLobby = false;
  LobbyKey HomeLobby;
  Room* InRoom = nullptr;
  int Actor = 0;
  double Tokens = 0;
  std::int64_t LastRefillMs = 0;
  std::uint32_t RateDrops = 0;
  bool RateNotified = false;
  int Strikes = 0;
  bool Overflowed = false;
  // A create or join that waits for the directory's answer; more requests wait behind it.
  enum class Waiting { None, Create, Join, Resume } Pending = Waiting::None;
  wire::CreateRoom PendingCreate;
  bool Searching = false;  // in the quick-match search

  // Taking the session back after its link drops. Counted messages are every message after
  // Welcome in either direction except Welcome, Resumed, SessionToken and Ack.
  std::string Token;
  bool Away = false;  // the link dropped; the place is held until AwayUntilMs
  std::int64_t AwayUntilMs = 0;
  std::uint32_t Received = 0;  // counted messages taken in from the client
  std::uint32_t Sent = 0;      // counted messages sent to the client
  // What the client has not acknowledged yet, kept only while in a room: the counted messages
  // from number RetainedBase on.
  bool Resumable = false;
  std::uint32_t RetainedBase = 0;
  std::deque<wire::Bytes> Retained;
  std::size_t RetainedBytes = 0;
};

}  // namespace mb
