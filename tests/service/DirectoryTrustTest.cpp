// Whoever can write to the service's Redis writes what every instance reads. With a shared key
// a forged instance or room lists nothing and sends nobody anywhere, and is counted; without
// one, hostile records crash nothing; however many rooms the directory holds, a server relays
// at most 2000; and two rooms made under one code while Redis was away are reconciled when it
// is back: the older keeps the code, the other room's players are told and sent to their lobby.
// A key file that cannot be used stops the server at start, without writing the key out.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "MetricsPage.h"
#include "RedisLink.h"
#include "RunProgram.h"
#include "ServiceFixture.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

// A room's field in an instance's hash, for the test clients' version.
std::string Field(const std::string& room) {
  return std::to_string(std::string(kVersion).size()) + ":" + kVersion + ":" + room;
}
// A well-formed room record of the friends lobby, unsigned.
constexpr const char* kRecord = "0 1 2 1 1 1767500000000 FriendsGame";

// A client of the Redis, as anyone who can reach it could be.
class Writer {
 public:
  explicit Writer(const RedisProcess& redis) : link_("127.0.0.1", redis.Port(), 1000) { EXPECT_TRUE(link_.Connect()); }
  void Run(const std::vector<std::string>& args) {
    RedisReply reply = link_.Run(args);
    ASSERT_TRUE(reply) << args[0] << ": " << link_.LastError();
    ASSERT_FALSE(ReplyIsError(reply.get())) << args[0] << ": " << ReplyText(reply.get());
  }
  // The id of the instance whose record names this port.
  std::string IdOf(const ServerProcess& server) {
    RedisReply ids = link_.Run({"SMEMBERS", "mb:instances"});
    for (std::size_t i = 0; ids && i < ReplyItems(ids.get()); ++i) {
      const std::string id = ReplyText(ReplyItem(ids.get(), i));
      RedisReply address = link_.Run({"GET", "mb:instance:" + id});
      const std::string text = address ? ReplyText(address.get()) : "";
      const std::string port = ":" + std::to_string(server.Port());
      if (text.size() > port.size() && text.compare(text.size() - port.size(), port.size(), port) == 0) return id;
    }
    ADD_FAILURE() << "no instance record names port " << server.Port();
    return {};
  }

 private:
  RedisLink link_;
};

class SignedService : public Service {
 protected:
  void SetUp() override {
    std::ofstream(keyFile) << "a key the three servers of this test share\n";
    Service::SetUp();
  }
  std::vector<std::string> ExtraArgs() const override {
    return {"--directory-key-file", keyFile, "--metrics-address", "127.0.0.1:0"};
  }
  double Refused(const ServerProcess& server) {
    return Figures(Get(MetricsPort(server.Log()), "GET", "/metrics").Body)["marbleton_directory_records_refused_total"];
  }

  test::TempFolder folder;
  const std::string keyFile = (folder.Path() / "directory.key").string();
};

TEST_F(SignedService, ForgedInstanceAndRoomRecordsListNothingAndSendNobodyThere) {
  Writer forger(redis);
  const std::string realId = forger.IdOf(B());
  // An instance of the forger's own, at an address of its choosing, holding room 6666.
  forger.Run({"SET", "mb:instance:f0f0f0f0f0f0f0f0", "127.0.0.1:9", "PX", "60000"});
  forger.Run({"SADD", "mb:instances", "f0f0f0f0f0f0f0f0"});
  forger.Run({"HSET", "mb:rooms:f0f0f0f0f0f0f0f0", Field("6666"), kRecord});
  forger.Run({"SET", "mb:room:" + Field("6666"), "f0f0f0f0f0f0f0f0 1767500000000", "PX", "60000"});
  // Rooms slipped into a real instance's hash: unsigned, and signed with another key.
  forger.Run({"HSET", "mb:rooms:" + realId, Field("6667"), kRecord, Field("6668"),
              std::string(64, 'a') + " " + kRecord});

  TestClient ann(A().Port(), "Ann");
  TestClient ben(B().Port(), "Ben");
  Enter({&ann, &ben});
  ben->CreateRoom("4711", RoomOptions{});
  ASSERT_TRUE(Pump({&ann, &ben}, [&] { return ben->InRoom() && Listed(ann, "4711"); }))
      << "a signed room of B was not listed on A";
  PumpFor({&ann, &ben}, 1500);  // a snapshot or two after the forged records were written
  EXPECT_FALSE(Listed(ann, "6666") || Listed(ann, "6667") || Listed(ann, "6668")) << "A listed a forged room";

  ann->JoinRoom("6666");
  EXPECT_TRUE(Pump({&ann, &ben}, [&] { return ann.Saw("JoinRoomFailed:RoomNotFound"); }))
      << "A's answer for the forged room was not RoomNotFound";
  EXPECT_EQ(Occurrences(A().Log(), "event=redirected"), 0) << A().Log();
  EXPECT_GE(Refused(A()), 3) << "the forged instance, the unsigned and the wrongly signed room are counted";

  // The service still works through its signatures: A sends Ann to B's real room.
  ann.Clear();
  ann->JoinRoom("4711");
  EXPECT_TRUE(Pump({&ann, &ben}, [&] { return ann->InRoom() && ann->RoomName() == "4711"; })) << A().Log();
  EXPECT_EQ(Occurrences(A().Log(), "event=redirected"), 1) << A().Log();
}

TEST_F(Service, HostileRecordsInATrustedDirectoryCrashNothingAndListOnlyWhatParses) {
  for (auto* server : {&A(), &B(), &C()}) {
    EXPECT_EQ(Occurrences(server->Log(), "event=directory_unsigned"), 1) << "without a key file, warned once";
  }
  Writer writer(redis);
  writer.Run({"HSET", "mb:rooms:" + writer.IdOf(B()),
              "18446744073709551594:x", kRecord,                              // a version past the field's end
              Field("7001"), "0 99999999999 2 1 1 1767500000000 FriendsGame",  // players past any int
              Field("7002"), "0 1 2 1 1 -5 FriendsGame",                       // made before 1970
              Field("7004"), "0 300 2 1 1 1767500000000 FriendsGame",          // players past a byte
              Field("7003"), "0 1 2 1",                                        // cut short
              "1:", kRecord,                                                   // no version, no name
              Field("7000"), kRecord});
  TestClient ann(A().Port(), "Ann");
  Enter({&ann});
  EXPECT_TRUE(Pump({&ann}, [&] { return Listed(ann, "7000"); })) << "the one good record was not listed";
  PumpFor({&ann}, 1200);
  EXPECT_EQ(ann.LastRoomList.size(), 1u) << "a malformed record was listed";
}

TEST_F(Service, AServerRelaysAtMost2000RoomsOfTheOtherInstancesAllTogether) {
  Writer writer(redis);
  for (auto* server : {&B(), &C()}) {
    std::vector<std::string> command{"HSET", "mb:rooms:" + writer.IdOf(*server)};
    for (int i = 0; i < 1500; ++i) {
      command.push_back(Field(std::to_string(server->Port()) + "-" + std::to_string(i)));
      command.push_back(kRecord);
    }
    writer.Run(command);
  }
  TestClient ann(A().Port(), "Ann");
  Enter({&ann});
  ASSERT_TRUE(Pump({&ann}, [&] { return ann.LastRoomList.size() >= 2000; })) << ann.LastRoomList.size();
  PumpFor({&ann}, 2500);
  EXPECT_EQ(ann.LastRoomList.size(), 2000u);
  EXPECT_EQ(Occurrences(A().Log(), "event=directory_rooms_capped"), 1) << A().Log();
}

TEST_F(Service, ACodeMadeTwiceWhileRedisWasAwayStaysWithTheOlderRoomWhenItIsBack) {
  TestClient ann(A().Port(), "Ann");
  TestClient ben(B().Port(), "Ben");
  TestClient cleo(C().Port(), "Cleo");
  std::vector<TestClient*> all{&ann, &ben, &cleo};
  Enter(all);
  redis.Stop();
  ASSERT_TRUE(Pump(all, [&] {
    return A().Log().find("event=directory_unreachable") != std::string::npos &&
           B().Log().find("event=directory_unreachable") != std::string::npos;
  }));
  ann->CreateRoom("8080", RoomOptions{});
  ASSERT_TRUE(Pump(all, [&] { return ann->InRoom(); }));
  PumpFor(all, 100);
  ben->CreateRoom("8080", RoomOptions{});
  ASSERT_TRUE(Pump(all, [&] { return ben->InRoom(); })) << "B makes its own 8080 while Redis is away";

  ASSERT_TRUE(redis.Start());
  EXPECT_TRUE(Pump(all, [&] { return ben.Saw("Failed:Unknown:RoomClosed") && ben->InLobby(); }))
      << "Ben was not told that his 8080 closed\n" << B().Log();
  EXPECT_TRUE(ben.Saw("LeftRoom"));
  EXPECT_TRUE(ann->InRoom()) << "the older room closed";
  EXPECT_FALSE(ann.Saw("Failed:Unknown:RoomClosed"));

  // The code leads to Ann's room from anywhere.
  EXPECT_TRUE(Pump(all, [&] { return Listed(cleo, "8080"); }));
  cleo->JoinRoom("8080");
  EXPECT_TRUE(Pump(all, [&] { return cleo->InRoom() && ann->PlayerList().size() == 2; })) << C().Log();
  EXPECT_NE(B().Log().find("event=room_name_lost"), std::string::npos) << B().Log();
  EXPECT_EQ(A().Log().find("event=room_name_lost"), std::string::npos) << A().Log();
}

// A key file the server cannot use stops it at start with one line that never holds the key.
struct BadKey {
  const char* name;
  const char* content;  // nullptr: no file at all
  int status;           // 0: any refusal
  const char* says;
};
void PrintTo(const BadKey& key, std::ostream* out) { *out << key.name; }

class DirectoryKeyFile : public ::testing::TestWithParam<BadKey> {};

TEST_P(DirectoryKeyFile, StopsTheServerAtStartWithAClearLine) {
  test::TempFolder folder;
  const std::string path = (folder.Path() / "directory.key").string();
  if (GetParam().content) std::ofstream(path) << GetParam().content;
  const test::ProgramResult run =
      test::RunProgram({MARBLETON_SERVER_BIN, "--port", "0", "--threads", "1", "--directory-key-file", path});
  if (GetParam().status != 0) {
    EXPECT_EQ(run.Status, GetParam().status) << run.Output;
  } else {
    EXPECT_NE(run.Status, 0) << run.Output;
  }
  EXPECT_NE(run.Output.find(GetParam().says), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(path), std::string::npos) << "the line names the file: " << run.Output;
  if (GetParam().content && std::string(GetParam().content).size() > 1) {  // a key to look for
    EXPECT_EQ(run.Output.find(GetParam().content), std::string::npos) << "the key was written out: " << run.Output;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryKeyFile,
                         ::testing::Values(BadKey{"TooShort", "fifteen bytes..", 3, "at least 16"},
                                           BadKey{"OnlyALineBreak", "\n", 3, "holds 0 bytes"},
                                           BadKey{"Missing", nullptr, 0, "directory-key-file"}),
                         [](const auto& key) { return std::string(key.param.name); });

}  // namespace
}  // namespace testing
}  // namespace mb
