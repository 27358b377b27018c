// What the server does with messages a well-behaved client never sends: each gets its reason
// or a disconnect, and players in other rooms notice nothing.

#include <gtest/gtest.h>

#include <functional>

#include "TestServer.h"
#include "RawPeer.h"
#include "TestClient.h"
#include "net/Messages.h"

namespace mb {
namespace testing {
namespace {

using wire::Bytes;

// The defaults make the hello that the server welcomes. Hello(99) keeps the version right, so the
// protocol number is all that differs.
Bytes Hello(std::uint16_t protocol = wire::kProtocolVersion, const std::string& version = kVersion) {
  Bytes out;
  wire::Encode(out, wire::Hello{protocol, version, "raw"});
  return out;
}

// Actor 0 addresses the others in the room, any other number that one actor. With 99 the call
// names an actor that a probe room with its single player does not have.
Bytes CallWith(CallArgs args, std::int32_t targetActor = 0, const std::string& name = "Probe") {
  Bytes out;
  wire::Encode(out, wire::Call{targetActor ? wire::CallTarget::Actor : wire::CallTarget::Others, targetActor, name,
                               std::move(args)});
  return out;
}

// Joins the copies in one buffer, so a single Send carries them all as one packet rather than as
// separate messages.
Bytes Repeat(const Bytes& message, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), message.begin(), message.end());
  return out;
}

// ExpectedReply chooses how a case is judged. With a text, the first refusal must match it and
// ExpectedDisconnect is not read; when it is empty, the server must disconnect for
// ExpectedDisconnect.
struct Case {
  const char* Name;
  std::uint32_t ConnectHash;        // what the connect word claims
  Bytes HelloMessage;               // empty: send none
  std::vector<Bytes> Messages;      // sent once in a room (or straight away without a hello)
  std::string ExpectedReply;        // "Kind:Error", or empty when a disconnect is expected
  wire::DisconnectReason ExpectedDisconnect;
};

std::uint32_t Hash(const std::string& v) { return wire::GameVersionHash(v.data(), v.size()); }

std::vector<Case> Cases() {
  const std::uint32_t good = Hash(kVersion);
  const Bytes hello = Hello();
  Bytes truncated = CallWith({std::int32_t{1}, std::string("cut short")});
  truncated.resize(truncated.size() - 3);
  Bytes badBool = CallWith({true});
  // The only argument is the bool, whose value is the last byte of the message.
  badBool.back() = 7;
  std::vector<Bytes> flood(1000, [] {
    Bytes m;
    wire::Encode(m, wire::SetNickname{"again"});
    return m;
  }());
  // The same unknown kind sent once earns only a refusal in the table below; twelve in a row must
  // end in a disconnect.
  std::vector<Bytes> garbage(12, Bytes{0x55, 1, 2, 3});
  using R = wire::DisconnectReason;
  // The sizes pick which limit answers: 5000 characters are refused for the whole message, while
  // 300 pass that check and are refused for the string alone.
  return {
      {"oversized message", good, hello, {CallWith({std::string(5000, 'x')})}, "Call:MessageTooLarge", R::None},
      {"long string argument", good, hello, {CallWith({std::string(300, 's')})}, "Call:StringTooLong", R::None},
      {"long call name", good, hello, {CallWith({}, 0, std::string(300, 'n'))}, "Call:StringTooLong", R::None},
      {"long int array", good, hello, {CallWith({std::vector<std::int32_t>(300, 1)})}, "Call:ArrayTooLong", R::None},
      {"too many arguments", good, hello, {CallWith(CallArgs(33, CallArg{std::int32_t{1}}))},
       "Call:TooManyArguments", R::None},
      {"unknown target actor", good, hello, {CallWith({std::int32_t{1}}, 99)}, "Call:UnknownActor", R::None},
      {"truncated call", good, hello, {truncated}, "Call:Malformed", R::None},
      {"bool that is not 0 or 1", good, hello, {badBool}, "Call:Malformed", R::None},
      {"unknown message kind", good, hello, {Bytes{0x55}}, "Unknown:Malformed", R::None},
      {"two messages in one packet", good, hello, {Repeat(CallWith({}), 2)}, "Call:Malformed", R::None},
      {"call before hello", good, {}, {CallWith({})}, "Call:NotReady", R::None},
      {"garbage that keeps coming", good, hello, garbage, "", R::Malformed},
      {"ten times the allowed rate", good, hello, flood, "", R::RateLimited},
      {"version hash that does not match", Hash("MBT-other"), hello, {}, "", R::VersionMismatch},
      {"unknown protocol version", good, Hello(99), {}, "", R::ProtocolMismatch},
  };
}

TEST(Malformed, EachGetsItsReasonAndOtherRoomsCarryOn) {
  // A low rate makes "ten times the rate" a thousand messages.
  TestServer server({"--max-msg-rate", "100", "--msg-burst", "200"});
  ASSERT_TRUE(server.Running());
  TestClient xena(server.Port(), "Xena"), yuri(server.Port(), "Yuri");
  ASSERT_TRUE(ConnectAll({&xena, &yuri}));
  ASSERT_TRUE(xena->CreateRoom("bystanders", RoomOptions{}));
  ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return xena->InRoom(); }));
  ASSERT_TRUE(yuri->JoinRoom("bystanders"));
  ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return yuri->InRoom(); }));

  // Numbers the probe rooms, so a new case never asks for a name that an earlier peer's room may
  // still hold.
  int room = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    RawPeer peer;
    ASSERT_TRUE(peer.Link.Connect("127.0.0.1", server.Port(), c.ConnectHash));
    auto service = [&] { peer.Service(); };
    // A disconnect ends this wait too, since a wrong version hash may be refused before any hello
    // is read.
    ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return peer.Connected || peer.Disconnected; }, service));
    if (!c.HelloMessage.empty()) {
      peer.Send(c.HelloMessage);
      ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return peer.Welcomed || peer.Disconnected; }, service));
    }
    // Calls need a room to be judged by their content. The case without a hello is never welcomed,
    // skips this and sends its call straight away.
    if (peer.Welcomed) {
      Bytes create;
      wire::Encode(create, wire::CreateRoom{"probe" + std::to_string(room++), 2, true, true, "", 0});
      peer.Send(create);
      ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return peer.InRoom; }, service));
    }
    // No service runs between the sends, so the flood goes out as one burst: 1000 messages against
    // an allowance of 200.
    for (const Bytes& m : c.Messages) peer.Send(m);

    if (!c.ExpectedReply.empty()) {
      // Waiting for a disconnect as well makes an unexpected one fail at the checks below instead
      // of running into the time limit.
      ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return !peer.Replies.empty() || peer.Disconnected; }, service));
      ASSERT_FALSE(peer.Replies.empty());
      EXPECT_EQ(peer.Replies.front(), c.ExpectedReply);
      EXPECT_FALSE(peer.Disconnected);
    } else {
      ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return peer.Disconnected; }, service));
      EXPECT_EQ(wire::DisconnectReasonName(static_cast<wire::DisconnectReason>(peer.DisconnectReason)),
                std::string(wire::DisconnectReasonName(c.ExpectedDisconnect)));
    }

    // The bystanders' room works as before.
    xena.Calls.clear();
    // With both lists empty, a size of one below can only mean this round's call.
    yuri.Calls.clear();
    ASSERT_TRUE(xena->CallOthers("Ping", {std::int32_t{room}}));
    ASSERT_TRUE(yuri->CallOthers("Pong", {std::int32_t{room}}));
    ASSERT_TRUE(Pump({&xena, &yuri}, [&] { return xena.Calls.size() == 1 && yuri.Calls.size() == 1; }, service));
    EXPECT_EQ(yuri.Calls.front().Name, "Ping");
    EXPECT_TRUE(xena->InRoom() && yuri->InRoom());
  }
}

}  // namespace
}  // namespace testing
}  // namespace mb
