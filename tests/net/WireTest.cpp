// The codec: every message survives a round trip, and no cut, padded or random input gets
// past a decoder or crashes it.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "net/Messages.h"

namespace mb {
namespace wire {
namespace {

// One encoded sample of every message with the decoder that reads it back.
struct Sample {
  const char* Name;
  // Holds the whole message. The decoders want the body alone, so tests that read it start one
  // byte in.
  Bytes Encoded;
  // False means either that the decoder refused the input or that a compared field differs. Tests
  // that need to tell these apart look at the reader's error.
  std::function<bool(ByteReader&)> DecodeAndCompare;
};

template <class T>
Sample Make(const char* name, const T& message, const std::function<bool(const T&, const T&)>& same) {
  // The message type is hidden behind the function, so samples of different types fit in one
  // vector. The lambda captures message and same by value because the sample outlives Make's
  // arguments.
  Sample s{name, {}, {}};
  Encode(s.Encoded, message);
  s.DecodeAndCompare = [message, same](ByteReader& in) {
    T decoded;
    // Without limits, a failure here comes from the shape of the bytes and not from a size cap.
    // The comparison is skipped when decoding fails.
    return Decode(in, decoded, Limits::Unbounded()) && same(decoded, message);
  };
  return s;
}

std::vector<Sample> Samples() {
  // One argument of five different kinds: integer, float, bool, integer array and string. 2.5 has
  // an exact binary form, so comparing the arguments with == holds after the trip.
  const CallArgs args{std::int32_t{-5}, 2.5f, true, std::vector<std::int32_t>{1, 2, 3}, std::string("Nachricht")};
  return {
      Make<Hello>("Hello", {1, "MBT-1", "Anna"},
                  [](auto& a, auto& b) { return a.GameVersion == b.GameVersion && a.Nickname == b.Nickname; }),
      Make<Welcome>("Welcome", {1, 4096, 256, 256, 32, 500, 4000},
                    [](auto& a, auto& b) { return a.MaxMessageBytes == b.MaxMessageBytes && a.MessageBurst == b.MessageBurst; }),
      Make<JoinLobby>("JoinLobby", {"FriendsGame", 0}, [](auto& a, auto& b) { return a.Name == b.Name; }),
      Make<CreateRoom>("CreateRoom", {"512", 2, true, false, "FriendsGame", 0},
                       [](auto& a, auto& b) { return a.Name == b.Name && a.Open == b.Open && a.LobbyName == b.LobbyName; }),
      Make<JoinRoom>("JoinRoom", {"0"}, [](auto& a, auto& b) { return a.Name == b.Name; }),
      Make<QuickMatch>("QuickMatch", {false}, [](auto& a, auto& b) { return a.Search == b.Search; }),
      Make<Redirect>("Redirect", {5, "512", "10.0.0.2:7778"},
                     [](auto& a, auto& b) { return a.Operation == b.Operation && a.Room == b.Room && a.Address == b.Address; }),
      Make<Call>("Call", {CallTarget::Actor, 2, "BuildField", args},
                 [](auto& a, auto& b) { return a.TargetActor == b.TargetActor && a.Args == b.Args; }),
      Make<RoomJoined>("RoomJoined", {true, "512", 2, true, true, 1, 1, {{1, "Anna"}, {2, "Bea"}}},
                       [](auto& a, auto& b) { return a.Players.size() == 2 && a.Players[1].Nickname == b.Players[1].Nickname; }),
      Make<OperationFailed>("OperationFailed", {5, ErrorCode::RoomFull, "full"},
                            [](auto& a, auto& b) { return a.Error == b.Error && a.Message == b.Message; }),
      Make<RoomListUpdate>("RoomListUpdate", {true, {{"512", 1, 2, true, false}, {"7", 0, 2, true, true}}},
                           [](auto& a, auto& b) { return a.Rooms.size() == 2 && a.Rooms[1].Removed == b.Rooms[1].Removed; }),
      Make<PlayerEntered>("PlayerEntered", {{3, "Cleo"}}, [](auto& a, auto& b) { return a.Player.Nickname == b.Player.Nickname; }),
      Make<MasterChanged>("MasterChanged", {2}, [](auto& a, auto& b) { return a.Actor == b.Actor; }),
      Make<CallDelivered>("CallDelivered", {1, "SetTurn", args},
                          [](auto& a, auto& b) { return a.Sender == b.Sender && a.Args == b.Args; }),
  };
}

TEST(Wire, EveryMessageRoundTrips) {
  for (const Sample& s : Samples()) {
    ByteReader in(s.Encoded.data() + 1, s.Encoded.size() - 1);
    EXPECT_TRUE(s.DecodeAndCompare(in)) << s.Name;
  }
}

TEST(Wire, CutOrPaddedMessagesAreRefused) {
  for (const Sample& s : Samples()) {
    // cut counts the leading byte too, so the reader gets cut - 1 bytes of body. For a message of
    // 10 bytes the bodies run from 0 to 8 bytes, and the full 9 are left out.
    for (std::size_t cut = 1; cut < s.Encoded.size(); ++cut) {
      ByteReader in(s.Encoded.data() + 1, cut - 1);
      EXPECT_FALSE(s.DecodeAndCompare(in)) << s.Name << " cut to " << cut;
      // A false result could also come from a differing field. The error code shows that the
      // decoder itself noticed the missing bytes.
      EXPECT_EQ(in.Error().Code, ErrorCode::Malformed) << s.Name << " cut to " << cut;
    }
    // The original fields are all still there, so refusing this input depends on the decoder
    // insisting that the body ends where the message does.
    Bytes padded = s.Encoded;
    padded.push_back(0);
    ByteReader in(padded.data() + 1, padded.size() - 1);
    EXPECT_FALSE(s.DecodeAndCompare(in)) << s.Name << " padded";
  }
}

TEST(Wire, LimitsNameTheirField) {
  // The cases below sit right around these numbers: 9 characters against 8, 5 array elements
  // against 4, and 4 arguments against 3.
  const Limits limits{4096, 8, 4, 3};
  struct Case {
    CallArgs Args;
    ErrorCode Expected;
  };
  // The last case meets all three limits exactly and must pass, which fixes them as inclusive.
  // CallArgs(4, ...) needs its round brackets to mean four copies of one argument.
  const Case cases[] = {
      {{std::string(9, 'x')}, ErrorCode::StringTooLong},
      {{std::vector<std::int32_t>(5, 0)}, ErrorCode::ArrayTooLong},
      {CallArgs(4, CallArg{false}), ErrorCode::TooManyArguments},
      {{std::string(8, 'x'), std::vector<std::int32_t>(4, 0), true}, ErrorCode::None},
  };
  for (const Case& c : cases) {
    Bytes out;
    // Encoding applies no limits, which is what lets an oversized call reach the decoder here.
    Encode(out, Call{CallTarget::Others, 0, "Probe", c.Args});
    ByteReader in(out.data() + 1, out.size() - 1);
    Call decoded;
    Decode(in, decoded, limits);
    EXPECT_EQ(in.Error().Code, c.Expected) << in.Error().Field;
    // The check on unencoded arguments has to give the same code as the decoder, so that both ends
    // agree on what is too large.
    EXPECT_EQ(CheckArgs(c.Args, limits).Code, c.Expected);
  }
}

TEST(Wire, RandomBytesNeverGetThrough) {
  // Counts that promise more entries than the packet holds must fail before allocating.
  std::mt19937 random(7);
  // Both ends of a range are included, so empty input occurs as well as 64 bytes. The fixed seed
  // makes a failure repeatable.
  std::uniform_int_distribution<int> byte(0, 255), length(0, 64);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes junk(static_cast<std::size_t>(length(random)));
    for (auto& b : junk) b = static_cast<std::uint8_t>(byte(random));
    for (const Sample& s : Samples()) {
      if (s.Encoded.size() <= 2) continue;  // a body of one byte is met by chance
      // The junk stands for a body as it is, so no leading byte is skipped as it is for the
      // samples.
      ByteReader in(junk.data(), junk.size());
      accepted += s.DecodeAndCompare(in) ? 1 : 0;
    }
    ByteReader in(junk.data(), junk.size());
    // The result is ignored: the scan merely has to return on arbitrary bytes.
    ScanCallBody(in, Limits{});
  }
  EXPECT_EQ(accepted, 0);
}

}  // namespace
}  // namespace wire
}  // namespace mb
