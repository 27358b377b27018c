// Fuzz target: the client's room logic, fed what a server might send through a fake transport.
// The input is a list of steps: a server message delivered and serviced, or one of the game's
// requests (join a lobby, create or join a room, leave, call, rename), or the link dropping.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "net/RoomClient.h"

namespace {

using namespace mb;

class FakeTransport : public IClientTransport {
 public:
  bool Connect(const std::string&, std::uint16_t, std::uint32_t) override {
    connecting_ = true;
    return true;
  }
  void Disconnect() override { dropping_ = true; }
  bool Send(const std::uint8_t*, std::size_t) override { return linked_; }
  void Poll(ITransportHandler& handler) override {
    if (connecting_) {
      connecting_ = false;
      linked_ = true;
      handler.OnTransportConnected();
    }
    while (linked_ && !inbox.empty()) {
      const std::vector<std::uint8_t> message = std::move(inbox.front());
      inbox.pop_front();
      handler.OnTransportMessage(message.data(), message.size());
    }
    if (dropping_ && linked_) {
      linked_ = false;
      handler.OnTransportDisconnected(dropReason, true);
    }
    dropping_ = false;
  }
  void Flush() override {}
  LinkStats Link() const override { return {}; }

  std::deque<std::vector<std::uint8_t>> inbox;
  std::uint32_t dropReason = 0;

 private:
  bool connecting_ = false;
  bool linked_ = false;
  bool dropping_ = false;
};

void Request(RoomClient& client, std::uint8_t which) {
  switch (which % 8) {
    case 0: client.JoinLobby("FriendsGame"); break;
    case 1: client.CreateRoom("room", RoomOptions{4, true, true}); break;
    case 2: client.JoinRoom("room"); break;
    case 3: client.LeaveRoom(); break;
    case 4: client.LeaveLobby(); break;
    case 5: client.SendCall("Push", which & 0x10 ? wire::CallTarget::Actor : wire::CallTarget::Others, which >> 5, {7, 1.5f, true}); break;
    case 6: client.SetNickName("renamed"); break;
    default: client.Connect("fuzz-1"); break;
  }
  // What the game reads every frame.
  (void)client.PlayerList();
  (void)client.MasterClient();
  (void)client.RoomList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto owned = std::make_unique<FakeTransport>();
  FakeTransport& transport = *owned;
  RoomClient client(std::move(owned), "127.0.0.1", 7777);
  client.Connect("fuzz-1");
  client.Service();

  fuzz::StepReader steps(data, size);
  while (!steps.Done()) {
    const std::uint8_t tag = steps.Tag();
    if (tag < 0x80) {
      const fuzz::Step message = steps.Bytes(tag);
      transport.inbox.emplace_back(message.data, message.data + message.size);
    } else if (tag < 0xF0) {
      Request(client, static_cast<std::uint8_t>(tag - 0x80));
    } else {
      transport.dropReason = tag - 0xF0u;
      client.Disconnect();
    }
    client.Service();
  }
  return 0;
}
