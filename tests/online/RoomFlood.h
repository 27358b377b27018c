#pragma once
// A server that floods the lobby: it welcomes the client, answers its lobby join with the join
// and then one list of `rooms` rooms at once ("100000", "100001", ...), each 1/2 and open, and
// passes on whatever later updates the test queues. For the room list page's tests and its
// benchmark.

#include <cstddef>
#include <string>
#include <utility>

#include "net/Messages.h"
#include "net/ScriptedTransport.h"

namespace mb::testing {

inline std::string FloodRoomName(std::size_t i) { return std::to_string(100000 + i); }

template <class Message>
wire::Bytes EncodedMessage(const Message& m) {
  wire::Bytes out;
  wire::Encode(out, m);
  return out;
}

class RoomFlood : public ScriptedTransport {
 public:
  explicit RoomFlood(std::size_t rooms) {
    wire::RoomListUpdate list;
    list.ReplaceAll = true;
    list.Rooms.reserve(rooms);
    for (std::size_t i = 0; i < rooms; ++i) list.Rooms.push_back({FloodRoomName(i), 1, 2, true, false});
    list_ = EncodedMessage(list);
  }

  bool Send(const std::uint8_t* data, std::size_t size) override {
    if (size == 0) return true;
    const auto kind = static_cast<wire::MessageKind>(data[0]);
    if (kind == wire::MessageKind::Hello) {
      Incoming.push_back(EncodedMessage(wire::Welcome{wire::kProtocolVersion, 4096, 256, 256, 32, 500, 4000}));
    }
    if (kind == wire::MessageKind::JoinLobby) {
      Incoming.push_back(EncodedMessage(wire::LobbyJoined{"FriendsGame", 0}));
      Incoming.push_back(list_);
    }
    return true;
  }

 private:
  wire::Bytes list_;
};

}  // namespace mb::testing
