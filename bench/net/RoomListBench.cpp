// The client's handling of one room-list update of n rooms (only a hostile server sends one
// so long): linear in n, so a flood costs the frame it arrives in, not seconds. The client
// keeps the first kMaxListedRooms of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "net/ClientTransport.h"
#include "net/Messages.h"
#include "net/RoomClient.h"

namespace mb {
namespace {

// Hands the client a welcome, a lobby, a full list and then a list that removes every
// second room, all in one Service().
class Feed : public IClientTransport {
 public:
  std::vector<wire::Bytes> Messages;
  bool Connect(const std::string&, std::uint16_t, std::uint32_t) override { return true; }
  void Disconnect() override {}
  bool Send(const std::uint8_t*, std::size_t) override { return true; }
  void Poll(ITransportHandler& handler) override {
    if (!connected_) handler.OnTransportConnected();
    connected_ = true;
    for (const auto& m : Messages) handler.OnTransportMessage(m.data(), m.size());
    Messages.clear();
  }
  void Flush() override {}
  LinkStats Link() const override { return {}; }

 private:
  bool connected_ = false;
};

void RoomListUpdate(benchmark::State& state) {
  const auto rooms = static_cast<std::size_t>(state.range(0));
  wire::RoomListUpdate full, half;
  full.ReplaceAll = true;
  for (std::size_t i = 0; i < rooms; ++i) {
    full.Rooms.push_back({"room-" + std::to_string(i), 1, 2, true, false});
    if (i % 2 == 0) half.Rooms.push_back({"room-" + std::to_string(i), 0, 2, true, true});
  }
  wire::Bytes welcome, lobby, fullBytes, halfBytes;
  wire::Encode(welcome, wire::Welcome{wire::kProtocolVersion, 4096, 256, 256, 32, 500, 4000});
  wire::Encode(lobby, wire::LobbyJoined{"FriendsGame", 0});
  wire::Encode(fullBytes, full);
  wire::Encode(halfBytes, half);
  for (auto _ : state) {
    auto feed = std::make_unique<Feed>();
    Feed& f = *feed;
    RoomClient client(std::move(feed), "127.0.0.1", 7777);
    client.Connect("MBT-bench");
    f.Messages = {welcome, lobby, fullBytes, halfBytes};
    client.Service();
    if (client.RoomList().size() != std::min(rooms, kMaxListedRooms) / 2) state.SkipWithError("wrong list");
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(RoomListUpdate)->RangeMultiplier(4)->Range(2500, 40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
