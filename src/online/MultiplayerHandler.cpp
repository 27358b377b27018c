/*
 * Runs one online match on this device: the master draws the starting board, the preview, the
 * starting player and the blocks, and the other device replays them. Start registers the handler
 * with the network manager, which carries its calls both ways. Update sets the match up once the
 * opponent's scene has loaded, and later starts a rematch when both players want one. In between,
 * SetTurn and SpawnBlock open a turn, pushes are relayed, and PassTurn hands over. While either
 * link is down, linkPause_ halts the board and the multiplier.
 */
#include "online/MultiplayerHandler.h"

#include "board/BlockDraws.h"
#include "board/BoardState.h"
#include "board/GameHandler.h"
#include "board/MatchListener.h"
#include "engine/Engine.h"
#include "engine/Rounding.h"
#include "engine/UI.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"
#include "online/NetworkManager.h"
#include "profile/GameStatsLevelXP.h"
#include "ui/UIHelpers.h"
#include "ui/UI_ChatBubbleSystem.h"
#include "ui/UI_InGame.h"
#include "ui/UI_NoticeAlert.h"

namespace mb {

namespace {
// The labels are optional: a null one is skipped.
void Show(UIText* label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void MultiplayerHandler::Start() {
  MatchFlow::Start();
  networkManager_ = NetworkManager::Instance(engine());
  if (networkManager_) networkManager_->multiplayerHandler = this;
}

void MultiplayerHandler::OnDestroy() {
  // During a rematch the next scene's handler may already have registered itself, so only this
  // handler's own registration is taken back.
  if (networkManager_ && networkManager_->multiplayerHandler == this) networkManager_->multiplayerHandler = nullptr;
}

bool MultiplayerHandler::IsMaster() const { return networkManager_ && networkManager_->IsMasterClient(); }

// False without a network manager; the callers here ignore the result, so the local step stands
// even if the call did not go out.
bool MultiplayerHandler::Send(const MatchCall& call) { return networkManager_ && networkManager_->Send(call); }

bool MultiplayerHandler::BoardMayRun() const {
  // GameReady comes with the first spawned block, so the board stands still until then.
  return GameReady && !linkPause_.Paused() && networkManager_ && networkManager_->IsRoomConnected();
}

void MultiplayerHandler::OpponentAway(float graceSeconds) {
  Log().Info("Opponent away, place held for " + std::to_string(RoundToInt(graceSeconds)) + " s");
  linkPause_.OpponentAway(Time().time, graceSeconds);
  if (OpponentAwayUI) OpponentAwayUI->SetActive(true);
}

void MultiplayerHandler::OpponentBack() {
  Log().Info("Opponent back");
  // TurnOverTime goes in by reference and is moved on by the length of the pause, but only if our
  // own link is up too. If it is not, the overlay also stays, and ConnectionRestored finishes
  // both.
  linkPause_.OpponentBack(Time().time, TurnOverTime);
  if (OpponentAwayUI && !linkPause_.Paused()) OpponentAwayUI->SetActive(false);
}

void MultiplayerHandler::ConnectionInterrupted() {
  linkPause_.LinkDown(Time().time);
  if (OpponentAwayUI) OpponentAwayUI->SetActive(true);
}

void MultiplayerHandler::ConnectionRestored() {
  linkPause_.LinkUp(Time().time, TurnOverTime);
  if (OpponentAwayUI && !linkPause_.Paused()) OpponentAwayUI->SetActive(false);
}

void MultiplayerHandler::Update() {
  NetworkManager* network = networkManager_;
  // Once a rematch is under way this scene's match is over; the next scene's takes the calls.
  if (!network || network->multiplayerHandler != this || !network->IsRoomConnected()) return;
  // Readiness is reported once, and only with two players in the room, since before that nobody is
  // there to receive it.
  if (!PreSetupDone && network->GetPlayers().size() >= 2) {
    Send(OpponentSceneLoadIsDoneCall{true});
    PreSetupDone = true;
  }
  if (network->OpponentSceneLoadDone) {
    SetupMultiplayerGame();
    if (network->OpponentPlayer.IsValid()) {
      Show(LocalPlayerName, DisplayName(network->Player.NickName));
      Show(RemotePlayerName, DisplayName(network->OpponentPlayer.NickName));
    }
    // Cleared so that the setup runs once; left set, the master would draw a new board on the next
    // frame.
    network->OpponentSceneLoadDone = false;
  }
  if (GameDone && pendingOpponentWish_) {
    TakeOpponentWish(*pendingOpponentWish_);
    pendingOpponentWish_.reset();
  }
  // Only the master starts the rematch, so the two devices cannot both call for it. The manager
  // unregisters this handler in StartRematch, but networkManager_ is still held here, so the call
  // to the opponent can follow. Nothing after the return should run for a match that is over.
  if (IsMaster() && GameDone && RematchRequestSelf && RematchRequestOpponent) {
    network->StartRematch();
    Send(StartRematchCall{true});
    return;
  }
  if (linkPause_.Paused()) Show(OpponentAwayText, linkPause_.Notice(Time().time));
  if (!GameReady || linkPause_.Paused()) return;
  // The growing multiplier lives on the master alone and stands still during a pause. The other
  // device knows only the value that came with the turn.
  if (IsMaster()) PointMultiplyer += Time().deltaTime * kMultiplierGrowth;
  AnimatePreview();
}

void MultiplayerHandler::SetupMultiplayerGame() {
  Log().Info("SetupMultiplayerGame");
  const int level = GameStatsLevelXP::Instance(engine()).level;
  if (gameHandler) Show(gameHandler->LocalLevelText, std::to_string(level));
  Send(SetRemoteLevelCall{level});
  if (soundHandler) soundHandler->BGMStart();
  // Both devices show and send their level; from here on only the master acts, and the other waits
  // for its calls.
  if (!IsMaster()) return;
  BuildFieldLocal();
  SendSetPreviewBlocks();
  // Board and preview must come first: starting a turn on the master takes the first block from
  // the preview.
  SetStartPlayer();
  PointMultiplyer = 1.0f;
  ActivePointMultiplyer = 1.0f;
}

void MultiplayerHandler::BuildFieldLocal() {
  // A preset board or preview, if there is one, replaces the draw; the opponent gets the codes
  // used here either way.
  const std::vector<int> codes = StartingBoard ? *StartingBoard : DrawStartingBoard();
  BuildBoard(codes);
  Send(BuildFieldCall{codes});
}

void MultiplayerHandler::BuildFieldRemote(const std::vector<int>& fieldCubeTypeList) { BuildBoard(fieldCubeTypeList); }

void MultiplayerHandler::SendSetPreviewBlocks() {
  std::array<int, 3> codes{};
  if (StartingPreview) {
    codes = *StartingPreview;
  } else {
    for (int& code : codes) code = DrawBlockType(engine());
  }
  SetPreviewBlocks(codes);
  Send(SetPreviewBlocksCall{codes});
}

void MultiplayerHandler::SetPreviewBlocks(const std::array<int, 3>& blocktypes) {
  MatchFlow::SetPreviewBlocks(blocktypes);
  // Reached on both devices, by the master's own draw and by the received call, so listeners hear
  // of the setup on each.
  MatchListeners::Of(engine()).Notify([](MatchListener& l) { l.OnMatchSetUp(); });
}

int MultiplayerHandler::GetNextBlock() {
  const int code = TakePreviewFront(false);
  // Keeps the preview at its length: with 2, 5, 1 and a drawn 4, the result is 2 and 5, 1, 4
  // remains. The other device receives the 4 and drops its own front block.
  SendAddPreviewBlock(true);
  return code;
}

void MultiplayerHandler::SendAddPreviewBlock(bool removeLast) {
  const int code = DrawBlockType(engine());
  AppendPreviewBlock(code);
  Send(AddPreviewBlockCall{code, removeLast});
}

void MultiplayerHandler::AddPreviewBlock(int type, bool removeLast) {
  // Despite its name, removeLast takes the block at the front, the one the master has just used.
  if (removeLast) TakePreviewFront(true);
  AppendPreviewBlock(type);
}

void MultiplayerHandler::SetStartPlayer() {
  if (!networkManager_) return;
  // Of the 999 values, 501 to 999 give the opponent the first turn (499 cases) and 1 to 500 give
  // it to this device.
  const bool opponentStarts = Random().RangeInclusive(1, 999) > 500;
  SendSetTurn(opponentStarts ? networkManager_->OpponentPlayer.ActorNumber : networkManager_->Player.ActorNumber);
}

void MultiplayerHandler::SendSetTurn(int participant) {
  // The master hands out its growing multiplier; the other device passes back the one it got.
  const float multiplier = IsMaster() ? PointMultiplyer : ActivePointMultiplyer;
  Log().Info(Logger::Text("Set Local Turn : ", participant));
  // The local turn runs before the call is sent, so a passing master sends its preview and spawn
  // calls ahead of the turn itself.
  SetTurn(participant, multiplier);
  Send(SetTurnCall{participant, multiplier});
}

void MultiplayerHandler::SetTurn(int participantID, float pointMultiplyer) {
  const bool local = networkManager_ && participantID == networkManager_->Player.ActorNumber;
  BeginTurn(local, pointMultiplyer);
  turnToAnnounce_ = true;
  // Whichever device passed the turn, the master alone draws its block; a draw on both sides would
  // make the boards differ.
  if (IsMaster()) {
    const int code = GetNextBlock();
    SpawnBlock(code);
    Send(SpawnBlockCall{code});
  }
  AnnounceTurnWhenSpawned();
}

void MultiplayerHandler::SpawnBlock(int type) {
  MatchFlow::SpawnBlock(type);
  GameReady = true;
  AnnounceTurnWhenSpawned();
}

// The master's block comes with the turn; the other device gets it before the turn when the
// master passes, after it when it passes itself.
void MultiplayerHandler::AnnounceTurnWhenSpawned() {
  FieldObject* active = gameHandler ? gameHandler->CurrentObject.get() : nullptr;
  // Called from both SetTurn and SpawnBlock: whichever completes the pair announces the turn, and
  // clearing the flag keeps the other from announcing it again.
  if (!turnToAnnounce_ || !active) return;
  turnToAnnounce_ = false;
  const int type = active->ObjectTypeAsInt;
  MatchListeners::Of(engine()).Notify([&](MatchListener& l) { l.OnTurnStarted(MyTurn, type, ActivePointMultiplyer); });
}

void MultiplayerHandler::SendUpdateSlotSelection(int slotID) { Send(UpdateSlotSelectionCall{slotID}); }

void MultiplayerHandler::UpdateSlotSelection(int slotID) { MatchFlow::UpdateSlotSelection(slotID); }

void MultiplayerHandler::SendUpdateTurn(int slotID) { Send(UpdateTurnCall{slotID}); }

void MultiplayerHandler::UpdateTurn(int slotID) {
  if (gameHandler) gameHandler->UpdateTurn(slotID, false);
}

void MultiplayerHandler::OnPushCommitted(int slot, bool remoteUpdate) {
  if (remoteUpdate) SendUpdateTurn(slot);
}

void MultiplayerHandler::SendUpdateTurnDone(int participant) { Send(UpdateTurnDoneCall{participant}); }

void MultiplayerHandler::OnOpponentTurnSettled() {
  // The opponent's move has come to rest on this board too. The report lets the active device go
  // on, as TurnComplete there needs both boards done.
  RemoteTurn = false;
  if (networkManager_) SendUpdateTurnDone(networkManager_->Player.ActorNumber);
}

void MultiplayerHandler::PassTurn() {
  // Both flags are cleared before the turn goes over, so that the next one cannot count as
  // complete on old reports.
  MyTurnDone = false;
  RemoteTurnDone = false;
  if (networkManager_) SendSetTurn(networkManager_->OpponentPlayer.ActorNumber);
}

void MultiplayerHandler::OnRefillDrawn(const std::array<int, 5>& fillRows, const std::vector<int>& types) {
  Send(RefillFieldCall{fillRows, types});
}

void MultiplayerHandler::RefillField(const std::array<int, 5>& fillRows, const std::vector<int>& fieldCubeTypeList) {
  if (!gameHandler) return;
  // The counts must be this board's gaps: more would overwrite blocks, fewer leave holes.
  if (EmptyCellsPerColumn(gameHandler->Board) != fillRows) {
    // The decoder only checks that the counts add up to the codes. Gaps of 2, 0, 0, 0, 1 and
    // counts of 1, 0, 0, 0, 2 both make 3, yet the refill is dropped here.
    Log().Warning("MultiplayerHandler: dropped a refill that does not fit this board");
    return;
  }
  GameEvent refill(kEventRefill, kRemoteRefillSeconds);
  refill.UseSpriteEffect = true;
  refill.FillEvent = true;
  refill.FillRows = fillRows;
  refill.FillBlockTypes = fieldCubeTypeList;
  // The board is filled before the event is moved into the event handler, after which refill can
  // no longer be read.
  gameHandler->FillBoard(refill);
  if (gameEventHandler) gameEventHandler->AddEvent(std::move(refill));
  MatchListeners::Of(engine()).Notify([&](MatchListener& l) { l.OnRefill(fillRows, fieldCubeTypeList); });
}

void MultiplayerHandler::RequestRematch(bool rematch) {
  // One answer per match, and only after its end; a decline uses it up as well.
  if (!GameDone || rematchSent_) return;
  rematchSent_ = true;
  RematchRequestSelf = rematch;
  Send(HandleRematchRequestCall{rematch});
}

void MultiplayerHandler::HandleRematchRequest(bool rematch) {
  // Set even while the wish is held back, so that the opponent's leaving later does not count as a
  // missing answer.
  OpponentWishKnown = true;
  // A wish can overtake the end of the match here when the other board settled first; the
  // sender cannot repeat it, so it is kept until this match is decided too.
  if (!GameDone) {
    pendingOpponentWish_ = rematch;
    return;
  }
  TakeOpponentWish(rematch);
}

void MultiplayerHandler::TakeOpponentWish(bool rematch) {
  RematchRequestOpponent = rematch;
  if (!ui_InGame) return;
  ui_InGame->ToogleOpponentRematchRequest(rematch);
  ui::SetShown(ui_InGame->DeclineRematchOpponent, !rematch);
}

void MultiplayerHandler::SetRemoteLevel(int level) {
  if (gameHandler) Show(gameHandler->RemoteLevelText, std::to_string(level));
}

// A press meant for the open chat panel must not reach the board beneath it.
bool MultiplayerHandler::PressesBlocked() const { return chatBubbles && chatBubbles->ChatMessageDialogOpen; }

void MultiplayerHandler::ChatMessageRecieved(int messageType) {
  LastChatMessage = messageType;
  if (chatBubbles) chatBubbles->bubble_received(messageType);
}

void MultiplayerHandler::OpponentLeaved() {
  OpponentHasLeft = true;
  // The game scene gives way to the main menu at once: the menu's notice tells the rest.
  UI_NoticeAlert::HoldForMenu(engine(), CreditWalkover(RemotePlayerName ? RemotePlayerName->text : ""));
  if (OpponentAwayUI) OpponentAwayUI->SetActive(false);
  if (OpponentLeavedUI) OpponentLeavedUI->SetActive(true);
  // Leaving without an answer counts as a decline; an answer already given is kept.
  if (GameDone && !OpponentWishKnown) TakeOpponentWish(false);
}

void MultiplayerHandler::ClearRematchState() {
  // rematchSent_ stays set: this handler's match is over, and the reloaded scene brings its own
  // handler.
  RematchRequestSelf = false;
  RematchRequestOpponent = false;
  GameDone = false;
}

void MultiplayerHandler::CountWin(bool localWon) {
  // The tallies are kept in the network manager, which outlives the scene reload of a rematch, and
  // are zeroed when the room is left.
  if (networkManager_) ++(localWon ? networkManager_->LocalWins : networkManager_->RemoteWins);
}

}  // namespace mb
