// The free-text check of the chat: two headless devices in one room of the real server, each
// with its own ChatTest; A on one sends its greeting to both, and each logs it as
// "<name> von <message>". A greeting that is not two texts is refused with a warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "TestClient.h"
#include "TestServer.h"
#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "ui/ChatTest.h"

namespace mb {
namespace testing {
namespace {

struct ChatDevice {
  ChatDevice(std::uint16_t port, std::uint64_t seed) : runner(seed), client(port, "pending") {
    runner.engine().Log().Subscribe([this](LogType type, const std::string& line) {
      (type == LogType::Warning ? warnings : lines).push_back(line);
    });
  }
  void Attach() {
    GameObject& object = runner.engine().World().Create("ChatTest");
    chat = &object.AddComponent<ChatTest>();
    chat->myname = &object.AddComponent<UIText>();
    chat->client = &client.Client();
    runner.Step();
  }
  // Both devices a frame on, with a pause for the loopback to carry what they sent.
  static void StepBoth(ChatDevice& a, ChatDevice& b) {
    a.runner.Step();
    b.runner.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  bool Logged(const std::string& line) const { return std::count(lines.begin(), lines.end(), line) == 1; }

  HeadlessRunner runner;
  TestClient client;
  ChatTest* chat = nullptr;
  std::vector<std::string> lines, warnings;
};

TEST(ChatTestCalls, AGreetingReachesEveryoneInTheRoomTheSenderIncluded) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  ChatDevice anna(server.Port(), 1), bea(server.Port(), 2);
  auto both = std::vector<TestClient*>{&anna.client, &bea.client};
  ASSERT_TRUE(ConnectAll(both));
  ASSERT_TRUE(anna.client->CreateRoom("chattest", RoomOptions{2, true, true}));
  ASSERT_TRUE(Pump(both, [&] { return anna.client->InRoom(); }));
  ASSERT_TRUE(bea.client->JoinRoom("chattest"));
  ASSERT_TRUE(Pump(both, [&] { return bea.client->InRoom() && anna.client->PlayerList().size() == 2; }));
  anna.Attach();
  bea.Attach();

  const std::string name = anna.chat->PlayerName;
  ASSERT_EQ(name.rfind("gast", 0), 0u);
  const int number = std::stoi(name.substr(4));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 999999);
  EXPECT_EQ(anna.chat->myname->text, name);
  EXPECT_NE(name, bea.chat->PlayerName) << "two seeds, two guests";

  anna.runner.input.SetKey(Key::A, true);
  anna.runner.Step();
  anna.runner.input.SetKey(Key::A, false);
  const std::string expected = name + " von huhu huhuh!";
  for (int i = 0; i < 50000 && !(anna.Logged(expected) && bea.Logged(expected)); ++i) ChatDevice::StepBoth(anna, bea);
  EXPECT_TRUE(anna.Logged(expected)) << "sent to all, the sender included";
  EXPECT_TRUE(bea.Logged(expected));

  // A call of that name with other arguments is outside input like any other: refused.
  anna.client->CallOthers(ChatTest::kCallName, {std::int32_t{7}, std::string("huhu")});
  for (int i = 0; i < 50000 && bea.warnings.empty(); ++i) ChatDevice::StepBoth(anna, bea);
  ASSERT_EQ(bea.warnings.size(), 1u);
  EXPECT_EQ(bea.warnings[0].rfind("ChatTest: a Nachricht without two texts from ", 0), 0u);
}

}  // namespace
}  // namespace testing
}  // namespace mb
