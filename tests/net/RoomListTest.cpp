// The client's room list after the server's updates: additions keep the server's order,
// changes update in place, removals close the gap, and a fresh list replaces the old one.

#include <gtest/gtest.h>

#include <memory>

#include "ScriptedTransport.h"
#include "net/RoomClient.h"

namespace mb {
namespace testing {
namespace {

// One update as text: "+name/count" adds or changes, "-name" removes, "*" first replaces all.
wire::Bytes Update(const std::vector<std::string>& entries) {
  // Turns each string into one room entry, in the order given, so the position of a removal
  // relative to an addition inside one message is kept.
  wire::RoomListUpdate m;
  for (const std::string& e : entries) {
    if (e == "*") {
      m.ReplaceAll = true;
      continue;
    }
    wire::RoomListEntry entry;
    const auto slash = e.find('/');
    // The name lies between the sign and the slash: "+a/1" has its slash at index 2, so one
    // character is taken. "-zz" has no slash and yields everything after the sign.
    entry.Name = e.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    entry.Removed = e[0] == '-';
    if (slash != std::string::npos) entry.PlayerCount = static_cast<std::uint8_t>(std::stoi(e.substr(slash + 1)));
    entry.MaxPlayers = 2;
    m.Rooms.push_back(entry);
  }
  wire::Bytes out;
  wire::Encode(out, m);
  return out;
}

// An inner list of Updates becomes one server message. Name ends up in the test's name, so it has
// to be unique and made of letters and digits.
struct ListCase {
  const char* Name;
  std::vector<std::vector<std::string>> Updates;
  std::string Expected;  // "name/count" joined by spaces
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.Name; }

class RoomList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RoomList, FollowsTheServersUpdates) {
  auto transport = std::make_unique<ScriptedTransport>();
  // The client takes ownership of the transport, so this reference is how the test still reaches
  // the queue. It is valid as long as client lives.
  ScriptedTransport& script = *transport;
  RoomClient client(std::move(transport), "127.0.0.1", 7777);
  ASSERT_TRUE(client.Connect("MBT-test"));
  wire::Bytes m;
  wire::Encode(m, wire::Welcome{wire::kProtocolVersion, 4096, 256, 256, 32, 500, 4000});
  script.Incoming.push_back(m);
  m.clear();
  wire::Encode(m, wire::LobbyJoined{"FriendsGame", 0});
  script.Incoming.push_back(m);
  // The updates go behind Welcome and LobbyJoined, because the queue is delivered first in, first
  // out. A single Service() then connects and works through all of them.
  for (const auto& update : GetParam().Updates) script.Incoming.push_back(Update(update));
  client.Service();
  ASSERT_TRUE(client.InLobby());
  std::string shown;
  for (const RoomInfo& room : client.RoomList()) {
    shown += (shown.empty() ? "" : " ") + room.Name + "/" + std::to_string(room.PlayerCount);
  }
  EXPECT_EQ(shown, GetParam().Expected);
}

// A room removed and added again goes to the end, so "a b" with "-a", "+a/2" gives "b/1 a/2". The
// change after a removal checks that "c" is still found once the gap left by "a" has shifted it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomList,
    ::testing::Values(
        ListCase{"AdditionsKeepOrder", {{"*", "+a/1", "+b/1"}, {"+c/2"}}, "a/1 b/1 c/2"},
        ListCase{"ChangeInPlace", {{"*", "+a/1", "+b/1", "+c/1"}, {"+b/2"}}, "a/1 b/2 c/1"},
        ListCase{"RemovalClosesTheGap", {{"*", "+a/1", "+b/1", "+c/1"}, {"-a", "-c"}}, "b/1"},
        ListCase{"RemovedAndAddedAgainInOneMessage", {{"*", "+a/1", "+b/1"}, {"-a", "+a/2"}}, "b/1 a/2"},
        ListCase{"ChangeAfterRemovalInOneMessage", {{"*", "+a/1", "+b/1", "+c/1"}, {"-a", "+c/2", "+d/1"}},
                 "b/1 c/2 d/1"},
        ListCase{"UnknownRemovalIsIgnored", {{"*", "+a/1"}, {"-zz"}}, "a/1"},
        ListCase{"SameRoomTwiceInOneMessage", {{"*", "+a/1", "+a/2"}}, "a/2"},
        ListCase{"ReplaceAllStartsOver", {{"*", "+a/1", "+b/1"}, {"*", "+c/1"}, {"+a/2"}}, "c/1 a/2"}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace testing
}  // namespace mb
