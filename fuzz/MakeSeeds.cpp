// marbleton-fuzz-seeds: writes each fuzz target's seed inputs, made with the game's own
// encoders and simulator, into <folder>/<target>/.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "engine/FileSettingsStore.h"
#include "net/Messages.h"
#include "net/Wire.h"
#include "online/MatchProtocol.h"
#include "replay/Scenario.h"
#include "sim/SimMatch.h"
#include "ui/ChatTest.h"

namespace {

using namespace mb;
using wire::Bytes;

// Builds fuzz inputs in memory and writes each one as a file named after its case, in a folder per
// target. main hands every generator its own SeedFolder, and the generators do not depend on each
// other's order. ClientMessages and ServerMessages are shared tables of encoded samples, which the
// codec, server and client generators wrap in the form their target reads. Inputs made of steps go
// through StepWriter, so their tag values have to stay in step with the target that decodes them.
class SeedFolder {
 public:
  SeedFolder(const std::filesystem::path& root, const std::string& target) : dir_(root / target) {
    // Makes missing parent folders too and accepts a folder that exists. A second run overwrites
    // files of the same name but leaves files of other names in place.
    std::filesystem::create_directories(dir_);
  }
  void Add(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Binary mode keeps a 0x0A byte in a message from being widened where line ends are
    // translated.
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  // Copies by iterator, not as a C string, so a NUL inside the text survives; DirectoryRecords
  // depends on that.
  void Add(const std::string& name, const std::string& text) { Add(name, std::vector<std::uint8_t>(text.begin(), text.end())); }

 private:
  std::filesystem::path dir_;
};

template <class Message>
Bytes Encoded(const Message& m) {
  Bytes out;
  wire::Encode(out, m);
  return out;
}

// A message without fields has no type for Encoded to pick an encoder by, so its kind is passed
// instead.
Bytes Empty(wire::MessageKind kind) {
  Bytes out;
  wire::EncodeEmpty(out, kind);
  return out;
}

// One argument each of integer, float, bool, integer array and string, so that a single call
// exercises five encodings. A client sample and a server sample both use it.
const CallArgs kArgs = {std::int32_t{7}, 2.5f, true, std::vector<std::int32_t>{1, 2, 3}, std::string("seven")};

struct Sample {
  // Points at a string literal, so nothing owns it. It becomes the file name and is also the key
  // RoomClientSeeds looks up.
  const char* name;
  Bytes bytes;
};

std::vector<Sample> ClientMessages() {
  wire::CreateRoom create;
  create.Name = "room";
  create.MaxPlayers = 4;
  create.LobbyName = "FriendsGame";
  return {{"hello", Encoded(wire::Hello{wire::kProtocolVersion, "fuzz-1", "guest"})},
          {"join_lobby", Encoded(wire::JoinLobby{"FriendsGame", 0})},
          {"leave_lobby", Empty(wire::MessageKind::LeaveLobby)},
          {"create_room", Encoded(create)},
          {"join_room", Encoded(wire::JoinRoom{"room"})},
          {"leave_room", Empty(wire::MessageKind::LeaveRoom)},
          {"set_nickname", Encoded(wire::SetNickname{"renamed"})},
          {"quick_match", Encoded(wire::QuickMatch{true})},
          {"quick_match_cancel", Encoded(wire::QuickMatch{false})},
          {"call_others", Encoded(wire::Call{wire::CallTarget::Others, 0, "Push", kArgs})},
          {"call_all", Encoded(wire::Call{wire::CallTarget::All, 0, "Push", {}})},
          {"call_actor", Encoded(wire::Call{wire::CallTarget::Actor, 1, "Push", {std::int32_t{3}}})},
          {"resume", Encoded(wire::Resume{wire::kProtocolVersion, "fuzz-1", "guest", std::string(32, 'a'), 7, "room"})},
          {"ack", Encoded(wire::Ack{12})}};
}

// The samples tell one story: actor 1 is the local guest and first master, actor 2 is renamed and
// takes over as master, actor 3 enters and leaves. RoomClientSeeds finds them by name, so a rename
// here has to be repeated there.
std::vector<Sample> ServerMessages() {
  wire::Welcome welcome;
  welcome.MaxMessageBytes = 4096;
  welcome.MaxStringLength = 256;
  welcome.MaxArrayLength = 256;
  welcome.MaxArguments = 32;
  welcome.MessagesPerSecond = 500;
  welcome.MessageBurst = 4000;
  wire::RoomJoined joined;
  joined.Created = true;
  joined.Name = "room";
  joined.MaxPlayers = 4;
  joined.LocalActor = 1;
  joined.MasterActor = 1;
  joined.Players = {{1, "guest"}, {2, "host"}};
  wire::RoomListUpdate list;
  list.ReplaceAll = true;
  list.Rooms = {{"room", 1, 4, true, false}, {"other", 2, 2, false, false}};
  // Leaves ReplaceAll at its default and names "other" again with its last flag set, so it acts on
  // a room the first list brought.
  wire::RoomListUpdate removed;
  removed.Rooms = {{"other", 0, 0, false, true}};
  return {{"welcome", Encoded(welcome)},
          {"lobby_joined", Encoded(wire::LobbyJoined{"FriendsGame", 0})},
          {"room_list", Encoded(list)},
          {"room_removed", Encoded(removed)},
          {"room_joined", Encoded(joined)},
          {"player_entered", Encoded(wire::PlayerEntered{{3, "third"}})},
          {"nickname_changed", Encoded(wire::NicknameChanged{{2, "renamed"}})},
          {"master_changed", Encoded(wire::MasterChanged{2})},
          {"call_delivered", Encoded(wire::CallDelivered{2, "Push", kArgs})},
          {"player_left", Encoded(wire::PlayerLeft{3})},
          {"operation_failed", Encoded(wire::OperationFailed{4, wire::ErrorCode::RoomExists, "room exists"})},
          {"room_left", Empty(wire::MessageKind::RoomLeft)},
          {"redirect", Encoded(wire::Redirect{5, "512", "127.0.0.1:7778"})},
          {"lobby_left", Empty(wire::MessageKind::LobbyLeft)},
          {"session_token", Encoded(wire::SessionToken{std::string(32, 'a'), 30000})},
          {"resumed", Encoded(wire::Resumed{5})},
          {"acked", Encoded(wire::Acked{5})},
          {"player_away", Encoded(wire::PlayerAway{2, 30000})},
          {"player_back", Encoded(wire::PlayerBack{2})}};
}

void WireCodec(SeedFolder seeds) {
  for (const auto& list : {ClientMessages(), ServerMessages()}) {
    for (const Sample& sample : list) {
      // Both lists share one folder, so a name used in both would overwrite the earlier file.
      seeds.Add(sample.name, sample.bytes);
    }
  }
}

void ServerMessage(SeedFolder seeds) {
  // The target takes the first byte modulo 5, so these are all its stages: 5 stages times 14
  // messages give 70 files.
  for (int stage = 0; stage < 5; ++stage) {
    for (const Sample& sample : ClientMessages()) {
      // Braces make a vector holding the one byte; parentheses would make a vector of that many
      // zero bytes. "stage3_join_room" thus starts with byte 3.
      Bytes input{static_cast<std::uint8_t>(stage)};
      input.insert(input.end(), sample.bytes.begin(), sample.bytes.end());
      seeds.Add("stage" + std::to_string(stage) + "_" + sample.name, input);
    }
  }
}

// A whole session as the client sees it, from the welcome to leaving the lobby.
void RoomClientSeeds(SeedFolder seeds) {
  const std::vector<Sample> server = ServerMessages();
  auto message = [&](const char* name) {
    for (const Sample& s : server) {
      if (std::string(s.name) == name) return s.bytes;
    }
    // A name that is not in the table gives no error: session.Bytes then writes the three bytes 0,
    // 0, 0, a message step of length zero.
    return Bytes{};
  };
  // The target subtracts 0x80 and takes the rest modulo 8 to choose a request: 0x85 gives 5, a
  // call to the others, and 0x86 gives 6, the rename. Tags below 0x80 carry a server message,
  // which is why those steps use 0.
  const std::uint8_t kJoinLobby = 0x80, kCreateRoom = 0x81, kJoinRoom = 0x82, kLeaveRoom = 0x83, kCall = 0x85,
                     kRename = 0x86;
  fuzz::StepWriter session;
  session.Bytes(0, message("welcome"));
  session.Tag(kJoinLobby);
  session.Bytes(0, message("lobby_joined"));
  session.Bytes(0, message("room_list"));
  session.Bytes(0, message("room_removed"));
  session.Tag(kCreateRoom);
  session.Bytes(0, message("room_joined"));
  // These refer to players 1 and 2 from room_joined, so they have to follow it.
  for (const char* name : {"player_entered", "nickname_changed", "master_changed", "call_delivered", "player_left"}) {
    session.Bytes(0, message(name));
  }
  session.Tag(kCall);
  session.Tag(kRename);
  session.Tag(kLeaveRoom);
  session.Bytes(0, message("room_left"));
  session.Tag(kJoinRoom);
  session.Bytes(0, message("operation_failed"));
  seeds.Add("session", session.out);

  fuzz::StepWriter dropped;
  dropped.Bytes(0, message("welcome"));
  dropped.Tag(kJoinLobby);
  dropped.Bytes(0, message("lobby_joined"));
  // From 0xF0 up the target drops the link with reason tag minus 0xF0, here 6. The next tag, 0x87,
  // gives request 7, which is Connect, so a fresh welcome has to follow.
  dropped.Tag(0xF6);  // the link drops with reason Backlog
  dropped.Tag(0x87);  // and the game connects again
  dropped.Bytes(0, message("welcome"));
  seeds.Add("dropped", dropped.out);
}

void SettingsFile(SeedFolder seeds) {
  seeds.Add("defaults", EncodeSettings({}));
  // Mixes integers, a fraction, an infinity, which has no ordinary decimal form, and a name with a
  // non-ASCII letter.
  seeds.Add("player", EncodeSettings({{"Marbleton_SFXKey", 1},
                                      {"Marbleton_BGMKey", 0},
                                      {"XP", 12.5f},
                                      {"Far", std::numeric_limits<float>::infinity()},
                                      {"MBT2_PlayerName", std::string("Zoë")}}));
}

// Records as the shared directory keeps them in Redis: a room's field, a NUL, its value.
void DirectoryRecords(SeedFolder seeds) {
  // Built by count, because a "\0" literal converted to a string would be empty. The target splits
  // field from value at the first NUL.
  const std::string nul(1, '\0');
  seeds.Add("friend_room", "5:MBT-1:4711" + nul + "0 1 2 1 1 1767500000000 FriendsGame");
  // The number before the first colon is the version's length: "MBT-1.10" has 8 characters,
  // "MBT-1" has 5. The value's closing space is kept, with no lobby name after it.
  seeds.Add("default_lobby", "8:MBT-1.10:quick-0123456789abcdef.7" + nul + "3 2 2 0 0 1767500000000 ");
  seeds.Add("ticket_pair", "5:MBT-1:4711" + nul + "quick-0123456789abcdef.7\n127.0.0.1:7777");
  seeds.Add("signed_room", "5:MBT-1:4711" + nul + std::string(64, 'a') + " 0 1 2 1 1 1767500000000 FriendsGame");
}

// Log lines as the console keeps them, each after its two limit bytes.
void ConsoleText(SeedFolder seeds) {
  // The target reads these as signed bytes, 12 and 4. Each text below is longer than 12
  // characters, so the cutting code runs.
  const std::string limits("\x0c\x04", 2);
  seeds.Add("output", limits + "<color=#58FA58>Output: </color>OnJoinedLobby\n");
  seeds.Add("warning", limits + "<color=#FFFF00>Warning: </color>Connection lost: ConnectionLost\n");
  // The letter is spelled as its two UTF-8 bytes, which tests cuts on character boundaries. The
  // space after \xab also ends the escape, since a hex digit there would be read as part of it.
  seeds.Add("nickname", limits + "<color=red>Error: </color>#2 'Zo\xc3\xab <b>' hat den Raum verlassen\n");
}

// Request targets as the browser build's page and its WebSocket ask for them.
void WebTargets(SeedFolder seeds) {
  seeds.Add("page", "/index.html");
  seeds.Add("page_with_query", "/?autopilot=0.5");
  seeds.Add("wasm", "/marbleton.wasm");
  seeds.Add("websocket", "/ws?v=3243136376");
}

// Recorded matches, cut to their first minute so that a run stays quick.
void Scenarios(SeedFolder parse, SeedFolder play) {
  for (int m = 0; m < 3; ++m) {
    SimSettings settings;
    settings.seed = 11;
    settings.match = m;
    settings.dummy = m == 2;
    settings.maxGameSeconds = 60.0f;
    // The report lines are discarded, as only the record is wanted. Settings are built anew for
    // each match, so only the match number and the dummy flag differ.
    const Scenario record = RunSimMatch(settings, [](const nlohmann::json&) {}).record;
    const std::string text = WriteScenario(record);
    parse.Add("match" + std::to_string(m), text);
    play.Add("match" + std::to_string(m), text);
  }
}

// The start of a match and one turn as the non-master receives them, with frames between.
void MatchCalls(SeedFolder seeds) {
  auto call = [](fuzz::StepWriter& out, const MatchCall& c) {
    std::vector<std::uint8_t> args;
    wire::ByteWriter(args).Args(EncodeArgs(c));
    // The tag is the call's index in the variant, while the target uses it as an index into
    // MatchCallCatalogue, so the two orders must agree. Indexes below 0x40 leave the sender bit
    // clear, making the opponent the sender.
    out.Bytes(static_cast<std::uint8_t>(c.index()), args);
  };
  std::vector<int> board(25);
  // In rows of five, the first row is 0, 3, 6, 2, 5 and the second starts with (15 + 1) % 7 = 2.
  // Neighbours differ by 3 along a row and by 2 down a column, modulo 7, so no two are equal.
  for (std::size_t i = 0; i < board.size(); ++i) board[i] = static_cast<int>((i * 3 + i / 5) % 7);
  fuzz::StepWriter start;
  call(start, OpponentSceneLoadIsDoneCall{true});
  call(start, SetRemoteLevelCall{4});
  call(start, BuildFieldCall{board});
  call(start, SetPreviewBlocksCall{{1, 2, 3}});
  call(start, AddPreviewBlockCall{4, true});
  call(start, SpawnBlockCall{1});
  call(start, SetTurnCall{2, 1.0f});
  start.Tag(0x80);
  call(start, UpdateSlotSelectionCall{3});
  call(start, UpdateTurnCall{3});
  // Calls advance no frame by themselves, so these 120 steps are what lets the scene run on before
  // the next turn arrives.
  for (int frame = 0; frame < 120; ++frame) start.Tag(0x80);
  call(start, SetTurnCall{1, 1.25f});
  call(start, RefillFieldCall{{1, 0, 0, 0, 0}, {5}});
  call(start, HandleRematchRequestCall{true});
  call(start, StartRematchCall{true});
  // The target stops with its input, so without this frame the scene would never step after the
  // rematch call.
  start.Tag(0x80);
  seeds.Add("start_and_turn", start.out);
}

// The chat check's greeting as sent, and one whose first argument is no text.
void ChatTestCalls(SeedFolder seeds) {
  // No tag or length here: the target reads the whole input as one argument list.
  auto args = [](const CallArgs& a) {
    std::vector<std::uint8_t> out;
    wire::ByteWriter(out).Args(a);
    return out;
  };
  seeds.Add("greeting", args({std::string("gast42"), std::string(ChatTest::kGreeting)}));
  seeds.Add("number_first", args({std::int32_t{7}, std::string("huhu")}));
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists. Inside the branch argc is 2
  // only for --help, which returns 0; a wrong count returns 2.
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: marbleton-fuzz-seeds <folder>\nWrites every fuzz target's seed inputs below the folder.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path root(argv[1]);
  // The braces build the SeedFolder, so the target's folder exists before the generator runs.
  WireCodec({root, "wire_codec"});
  ServerMessage({root, "server_message"});
  RoomClientSeeds({root, "room_client"});
  SettingsFile({root, "settings_file"});
  ConsoleText({root, "console_text"});
  Scenarios({root, "scenario_parse"}, {root, "scenario_play"});
  MatchCalls({root, "match_calls"});
  WebTargets({root, "web_target"});
  DirectoryRecords({root, "directory_record"});
  ChatTestCalls({root, "chat_test_call"});
  return 0;
}
