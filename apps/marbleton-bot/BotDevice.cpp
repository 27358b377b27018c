/*
 * Runs one headless player as an engine with three scenes: start-up creates the network manager,
 * the menu asks for a room, and the online scene plays a match. Step advances one frame, and
 * during it the scenes' components report back to the device, which counts matches and notes a
 * departed opponent. The series is judged only once the device is back at the menu after a match,
 * while connection trouble ends it at once. Whatever comes first, Finish records a single outcome,
 * and Step does nothing from then on.
 */
#include "BotDevice.h"

#include "MatchReport.h"
#include "ai/Autopilot.h"
#include "engine/UI.h"
#include "net/EnetClientTransport.h"
#include "net/beast/WebSocketClientTransport.h"
#include "net/RoomClient.h"
#include "online/MultiplayerHandler.h"
#include "online/MultiplayerTandemUI.h"
#include "online/NetworkManager.h"
#include "scenes/OnlineScene.h"
#include "sim/SimMatch.h"

namespace mb {
namespace {

// The player at the main menu: opens the friends-game menu, hosts or joins once the lobby is
// there, and says how things ended when the device comes back to the menu after a match.
class BotPilot : public Component {
 public:
  BotPilot(BotDevice& device, MultiplayerTandemUI& menu) : device_(device), menu_(menu) {}

  void Update() override {
    // Only the first visit to the menu asks for a room; a later one ends the series.
    if (device_.Finished() || device_.EverPaired()) return;
    IMultiplayerClient& client = device_.Client();
    // Waits for the lobby and tries again on each frame until a request has gone out, which lets a
    // joiner sit here while its code is still empty.
    if (!requested_ && client.InLobby()) Request();
    // Code() is empty until OnRoomCreated stores it, so the code is reported once.
    if (device_.Settings().hostRoom && client.InRoom() && !device_.Code()) device_.OnRoomCreated(client.RoomName());
  }

 private:
  void Request() {
    if (device_.Settings().quickMatch) {
      if (NetworkManager* network = device_.Network()) network->StartQuickMatch();
      requested_ = true;
    } else if (device_.Settings().hostRoom) {
      menu_.UI_Button_Multiplayer_Create();
      menu_.UI_Button_CreateRoom();
      requested_ = true;
    } else if (!device_.Settings().joinCode.empty()) {
      menu_.UI_Button_Multiplayer_Join();
      menu_.UI_MM_FriendCode->text = device_.Settings().joinCode;
      menu_.UI_Button_JoinRoom();
      requested_ = true;
    }
  }

  BotDevice& device_;
  MultiplayerTandemUI& menu_;
  bool requested_ = false;
};

// The player at the rematch panel: once the match is decided and its end has played, asks for
// another match until the series is complete, then declines and leaves once the opponent has
// answered (leaving at once could drop what is still on its way to the opponent).
class BotMatchPilot : public Component {
 public:
  BotMatchPilot(BotDevice& device, MultiplayerHandler& match) : device_(device), match_(match) {}

  void Start() override { device_.OnMatchSceneStarted(); }

  void Update() override {
    // May be reported on many frames; the device only sets a flag, and Step weighs it later.
    if (match_.OpponentHasLeft) device_.OnOpponentLeft();
    if (!match_.GameDone) return;
    // Runs once per match. OnMatchFinished raises MatchesPlayed, so it has to come before the
    // comparison below: with 3 matches wanted, the first end gives 1 < 3 and asks for more, the
    // third gives 3 < 3 and declines.
    if (!ended_) {
      ended_ = true;
      answerTime_ = Time().time + kThinkSeconds;
      device_.OnMatchFinished();
    }
    if (Time().time < answerTime_) return;
    const bool more = device_.MatchesPlayed() < device_.Settings().matches;
    if (!answered_) {
      answered_ = true;
      match_.RequestRematch(more);
    }
    // The opponent declined while this device still wanted to play, which counts as leaving early.
    if (match_.OpponentWishKnown && !match_.RematchRequestOpponent && more) device_.OnOpponentLeft();
    if (!more && match_.OpponentWishKnown && !left_) {
      left_ = true;
      if (NetworkManager* network = device_.Network()) network->Disconnect();
    }
  }

 private:
  static constexpr float kThinkSeconds = 1.0f;
  BotDevice& device_;
  MultiplayerHandler& match_;
  bool ended_ = false;
  bool answered_ = false;
  bool left_ = false;
  float answerTime_ = 0.0f;
};

// Creates a named child object holding one component; the menu's fields are pointed at the result.
template <class T>
T& Element(GameObject& parent, const char* name) {
  GameObject& object = parent.engine().World().Create(name, &parent);
  return object.AddComponent<T>();
}

void BuildMainMenu(Engine& engine, BotDevice& device) {
  GameObject& root = engine.World().Create("MultiplayerTandemUI");
  auto& menu = root.AddComponent<MultiplayerTandemUI>();
  menu.UI_MM_FriendCode = &Element<UIText>(root, "UI_MM_FriendCode");
  menu.UI_MM_LabelFriendCode = &Element<UIText>(root, "UI_MM_LabelFriendCode");
  menu.UI_Label_Serverstatus = &Element<UIText>(root, "UI_Label_Serverstatus");
  menu.UI_Button_Host = &Element<UIButton>(root, "UI_Button_Host");
  menu.UI_Button_Join = &Element<UIButton>(root, "UI_Button_Join");
  menu.UI_Button_Back = &Element<UIButton>(root, "UI_Button_Back");
  menu.UI_CreateRoom = &engine.World().Create("UI_CreateRoom", &root);
  menu.UI_JoinRoom = &engine.World().Create("UI_JoinRoom", &root);
  menu.UI_WaitingForPlayers = &engine.World().Create("UI_WaitingForPlayers", menu.UI_CreateRoom);
  // The pages start hidden; the menu's own handlers, which BotPilot calls, work on them.
  for (GameObject* page : {menu.UI_CreateRoom, menu.UI_JoinRoom, menu.UI_WaitingForPlayers}) page->SetActive(false);
  // A new BotPilot comes with every build of the menu, with requested_ false again; EverPaired on
  // the device is what stops it from asking for a second room.
  engine.World().Create("BotPilot").AddComponent<BotPilot>(device, menu);
}

// A timeout of 0 leaves the transport's default in place. For ENet one value sets both the minimum
// and the maximum, so the wait is no longer a span.
std::unique_ptr<IClientTransport> MakeTransport(const BotSettings& settings) {
  if (settings.webSocket) {
    WebSocketTransportSettings link;
    if (settings.peerTimeoutMs > 0) link.TimeoutMs = settings.peerTimeoutMs;
    return std::make_unique<WebSocketClientTransport>(link);
  }
  EnetTransportSettings link;
  if (settings.peerTimeoutMs > 0) link.TimeoutMinimumMs = link.TimeoutMaximumMs = settings.peerTimeoutMs;
  return std::make_unique<EnetClientTransport>(link);
}

}  // namespace

BotDevice::BotDevice(BotSettings settings, BotEmit emit) : settings_(std::move(settings)), emit_(std::move(emit)) {
  auto room = std::make_shared<RoomClient>(MakeTransport(settings_), settings_.host, settings_.port);
  if (settings_.replyTimeoutMs > 0) room->SetReplyTimeoutMs(settings_.replyTimeoutMs);
  // The raw pointer is taken before ownership moves to client_. Both name the same object, so
  // room_ stays valid as long as client_ does.
  room_ = room.get();
  client_ = std::move(room);
  runner_ = std::make_unique<HeadlessRunner>(settings_.seed);
  report_ = std::make_unique<MatchReport>(engine(), [this](nlohmann::json line) { Emit(std::move(line)); });
  // The client is lent and the scenes are registered before the first load, because the start-up
  // scene builds the network manager that works with them. client_ is declared before runner_, so
  // it is also destroyed after the engine.
  LendMultiplayerClient(engine(), client_);
  RegisterScenes();
  engine().Scenes().LoadScene(kStartUpScene);
}

// Defined here, where MatchReport is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
BotDevice::~BotDevice() = default;

void BotDevice::RegisterScenes() {
  SceneManager& scenes = engine().Scenes();
  scenes.RegisterScene(kStartUpScene, SceneName(kStartUpScene), [this](Engine& e) {
    auto& network = e.World().Create("NetworkManager").AddComponent<NetworkManager>();
    network.localPlayerName = settings_.name;
    // Notices and connection warnings reach ShowNotice and ShowConnectionWarning through this
    // pointer. The base is private, so the conversion compiles only inside the class.
    network.noticeAlert = this;
    e.Scenes().LoadScene(kMainMenuScene);
  });
  scenes.RegisterScene(kMainMenuScene, SceneName(kMainMenuScene), [this](Engine& e) { BuildMainMenu(e, *this); });
  scenes.RegisterScene(kOnlineGameScene, SceneName(kOnlineGameScene), [this](Engine& e) {
    OnlineScene scene = BuildOnlineScene(e);
    // matchesPlayed_ rises only when a match ends, so here it is the zero-based index of the match
    // now starting.
    report_->Watch(*scene.board, *scene.match, matchesPlayed_);
    auto& pilot = e.World().Create("Autopilot").AddComponent<Autopilot>();
    pilot.gameHandler = scene.board;
    pilot.matchController = scene.match;
    pilot.DifficultyFactor = settings_.autopilot;
    pilot.Press = [this](Vector2 screen) { runner_->input.PressNextFrame(screen); };
    e.World().Create("BotMatchPilot").AddComponent<BotMatchPilot>(*this, *scene.match);
  });
}

NetworkManager* BotDevice::Network() { return NetworkManager::Instance(engine()); }

void BotDevice::Step() {
  // During a silent cut no frame runs at all, so this device's engine neither plays nor handles
  // its connection until the time is up.
  if (Finished() || std::chrono::steady_clock::now() < silentUntil_) return;
  runner_->Step();
  // The client keeps a running count of resumed sessions; comparing it with the last one seen
  // turns an increase into one event.
  if (room_ && room_->Resumes() > resumesSeen_) {
    resumesSeen_ = room_->Resumes();
    Emit({{"event", "resumed"}, {"ms", RoundedDecimals(room_->LastResumeMs(), 3)}});
  }
  const bool backAtMenu = engine().Scenes().ActiveSceneIndex() == kMainMenuScene && everPaired_;
  // Checked again because a notice raised during the frame above may have ended the device.
  if (Finished() || !backAtMenu) return;
  // Completion is tested before the opponent's departure, so an opponent who leaves after the last
  // match does not spoil the result.
  if (matchesPlayed_ >= settings_.matches) {
    Finish(BotOutcome::Completed, "");
  } else if (opponentLeft_) {
    Finish(BotOutcome::OpponentLeft, "the opponent left after " + std::to_string(matchesPlayed_) + " of " +
                                         std::to_string(settings_.matches) + " matches");
  }
}

void BotDevice::OnRoomCreated(const std::string& code) {
  code_ = code;
  Emit({{"event", "code"}, {"code", code}});
}

void BotDevice::OnMatchFinished() {
  // The end line is written before the count rises, while the count still matches the index given
  // to Watch.
  report_->EndMatch();
  ++matchesPlayed_;
  // Decided is empty when no winner was reported, and then neither side gains a win. Otherwise
  // true counts for this device and false for the opponent.
  if (report_->Decided()) ++(*report_->Decided() ? localWins_ : opponentWins_);
}

void BotDevice::OnOpponentLeft() { opponentLeft_ = true; }

void BotDevice::Emit(nlohmann::json line) {
  // The order of the tests matters: operator[] on a non-const JSON object inserts a null for a
  // missing key, so "match" and "turn" are looked up only on turn events and other lines gain no
  // stray fields. It is worked out before the line is handed on, and the cut follows the report of
  // its turn.
  const bool turn = line["event"] == "turn" && line["match"] == 0 && line["turn"].is_number_integer();
  if (emit_) emit_(line);
  if (turn) CutLinkAt(line["turn"].get<int>());
}

void BotDevice::CutLinkAt(int turn) {
  // New entries are false, and existing marks survive the repeated resize, so each cut is made
  // once even if its turn is reported again.
  cutsDone_.resize(settings_.cuts.size());
  for (std::size_t i = 0; i < settings_.cuts.size(); ++i) {
    const BotSettings::LinkCut& cut = settings_.cuts[i];
    if (cutsDone_[i] || cut.turn != turn) continue;
    cutsDone_[i] = true;
    // Whole milliseconds, any fraction dropped: 1.5 seconds gives 1500.
    const auto length = std::chrono::milliseconds(static_cast<std::int64_t>(cut.seconds * 1000.0));
    if (cut.silent) {
      // Takes effect at the next Step; the frame in progress still finishes.
      silentUntil_ = std::chrono::steady_clock::now() + length;
    } else if (room_) {
      room_->DropLink(static_cast<std::uint32_t>(length.count()));
    }
  }
}

// Notices are told apart by their exact text, so these strings must stay equal to what the network
// code sends. A text that matches none is ignored and the device plays on.
void BotDevice::ShowNotice(const std::string& message) {
  if (message == "Wrong Code? No Room found!") {
    Finish(BotOutcome::NoSuchRoom, "no room has the code " + settings_.joinCode);
  } else if (message == kNoReplyNotice) {
    Finish(BotOutcome::NoReply, "the server at " + settings_.host + ":" + std::to_string(settings_.port) +
                                    " did not answer in time (" + room_->GaveUp() + ")");
  } else if (message == kRoomUnreachableNotice) {
    Finish(BotOutcome::Unreachable, "the room of the code " + settings_.joinCode + " is on a server that cannot be reached");
  } else if (message == "Sorry the Server is currently full...") {
    Finish(BotOutcome::ServerFull, "the server at " + settings_.host + ":" + std::to_string(settings_.port) +
                                       " is full");
  }
}

void BotDevice::ShowConnectionWarning() {
  const std::string where = settings_.host + ":" + std::to_string(settings_.port);
  // A connection that was never made gets a different exit status from one that was made and then
  // lost.
  if (client_->LastDisconnectCause() == DisconnectCause::ConnectFailed) {
    Finish(BotOutcome::Unreachable, "cannot reach the server at " + where);
  } else {
    Finish(BotOutcome::ConnectionLost, std::string("lost the connection to the server at ") + where + " (" +
                                           DisconnectCauseName(client_->LastDisconnectCause()) + ")");
  }
}

void BotDevice::Finish(BotOutcome outcome, std::string message) {
  // The first outcome stands. A warning that follows the end of the series, for example from the
  // disconnect, cannot change the status or the message.
  if (Finished()) return;
  outcome_ = outcome;
  message_ = std::move(message);
}

}  // namespace mb
