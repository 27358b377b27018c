/*
 * Runs a match in which both sides play on this device. Start lays out the board and then either
 * begins at once against an invented opponent or leaves GameReady false until SetDiffuculty is
 * called. From there SetTurn opens a turn, takes the next block, spawns it and tells the
 * listeners, and PassTurn chooses whose turn follows. Players[0] is the local player and
 * Players[1] the computer, and turns are told apart by comparing these names.
 */
#include "match/SP_SingleplayerHandler.h"

#include "board/BlockDraws.h"
#include "board/ComputerOpponent.h"
#include "board/MatchListener.h"
#include "board/GameHandler.h"
#include "common/DistinctName.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"
#include "match/SP_DummyClients.h"
#include "online/NetworkManager.h"
#include "profile/GameStatsLevelXP.h"
#include "ui/UI_InGame.h"

namespace mb {

namespace {
void Show(UIText* label, const std::string& text) {
  if (label) {
    label->text = text;
  }
}
}  // namespace

void SP_SingleplayerHandler::Start() {
  // Has to come first: the setup below plays music and places blocks through the handlers found
  // here.
  MatchFlow::Start();
  GameObject& self = gameObject();
  sp_AITurn = sp_AITurn ? sp_AITurn : self.GetComponent<ComputerOpponent>();
  sp_DummyClients = sp_DummyClients ? sp_DummyClients : self.GetComponent<SP_DummyClients>();
  Players = {"", ""};
  SetupSinglePlayerGame();

  std::string localName;
  if (IGameServices* services = engine().GameServices(); services && services->IsSignedIn()) {
    localName = services->UserName();
  }
  Players[0] = DisplayName(localName);
  Show(LocalPlayerName, Players[0]);
  if (gameHandler) {
    Show(gameHandler->LocalLevelText, std::to_string(GameStatsLevelXP::Instance(engine()).level));
  }

  if (IsDummyClient && sp_DummyClients && !sp_DummyClients->DummyClients.empty()) {
    if (DifficultySelectionUI) {
      DifficultySelectionUI->SetActive(false);
    }
    const DummyClient& client = SP_DummyClients::GetRandomClient(sp_DummyClients->DummyClients, Random());
    Players[1] = DistinctName(client.Name, {Players[0]});  // turns go by name
    Show(RemotePlayerName, Players[1]);
    if (gameHandler) {
      Show(gameHandler->RemoteLevelText, std::to_string(client.Level));
    }
    if (sp_AITurn) {
      sp_AITurn->SetDifficultyFactor(client.DifficultyFactor);
    }
    // The coin is tossed even when OpponentStarts overrides it, so a fixed starter uses up the
    // same random draw.
    const bool localStarts = Random().Range(0.0f, 100.0f) <= 50.0f;
    SetTurn(OpponentStarts.value_or(!localStarts) ? Players[1] : Players[0]);
    GameReady = true;
    return;
  }
  if (DifficultySelectionUI) {
    DifficultySelectionUI->SetActive(true);
  }
  Players[1] = DistinctName("JohnDoe", {Players[0]});  // turns go by name
  Show(RemotePlayerName, Players[1]);
  // The opponent's level is drawn with the difficulty; until then its badge says it is open.
  if (gameHandler) {
    Show(gameHandler->RemoteLevelText, kLevelNotChosen);
  }
}

void SP_SingleplayerHandler::SetupSinglePlayerGame() {
  if (soundHandler) {
    soundHandler->BGMStart();
  }
  BuildBoard(StartingBoard ? *StartingBoard : DrawStartingBoard());
  std::array<int, 3> preview{};
  if (StartingPreview) {
    preview = *StartingPreview;
  } else {
    for (int& code : preview) {
      code = DrawBlockType(engine());
    }
  }
  SetPreviewBlocks(preview);
  PointMultiplyer = HeldMultiplier.value_or(1.0f);
  ActivePointMultiplyer = PointMultiplyer;
  // Listeners hear this with board, preview and multiplier in place, but when called from Start
  // the player names are still empty and no turn has begun.
  MatchListeners::Of(engine()).Notify([](MatchListener& l) { l.OnMatchSetUp(); });
}

// A factor on a boundary belongs to the higher band: 0.5 gives {6, 10}, from which SetDiffuculty
// draws a level of 6 to 9.
std::pair<int, int> SP_SingleplayerHandler::LevelBand(float diffFactor) {
  if (diffFactor < 0.5f) {
    return {1, 5};
  }
  if (diffFactor < 0.75f) {
    return {6, 10};
  }
  if (diffFactor < 1.0f) {
    return {11, 15};
  }
  return {16, 20};
}

void SP_SingleplayerHandler::SetDiffuculty(float diffFactor) {
  if (DifficultySelectionUI) {
    DifficultySelectionUI->SetActive(false);
  }
  if (sp_AITurn) {
    sp_AITurn->SetDifficultyFactor(diffFactor);
  }
  const auto [low, highExcluded] = LevelBand(diffFactor);
  if (gameHandler) {
    Show(gameHandler->RemoteLevelText, std::to_string(Random().RangeExclusive(low, highExcluded)));
  }
  // No coin toss here: the local player starts unless OpponentStarts says otherwise. SetTurn runs
  // before GameReady is set, so the first block is already on its way when Update begins to count.
  SetTurn(OpponentStarts.value_or(false) ? Players[1] : Players[0]);
  GameReady = true;
}

void SP_SingleplayerHandler::SetTurn(const std::string& participantID) {
  // Any name other than the local one means the computer. Equal names would make every turn local,
  // which is why Start passes the opponent's name through DistinctName.
  const bool local = participantID == Players[0];
  // BeginTurn comes first because it fixes ActivePointMultiplyer, which the listeners receive
  // below.
  BeginTurn(local, PointMultiplyer);
  const int type = GetNextBlock();
  SpawnBlock(type);
  MatchListeners::Of(engine()).Notify(
      [&](MatchListener& l) { l.OnTurnStarted(local, type, ActivePointMultiplyer); });
}

// Takes one block and appends one, so the queue keeps its length. The front preview object is
// destroyed right away, since SpawnBlock follows in the same call.
int SP_SingleplayerHandler::GetNextBlock() {
  const int code = TakePreviewFront(false);
  AddPreviewBlock(true);
  return code;
}

void SP_SingleplayerHandler::AddPreviewBlock(bool /*removeLast*/) {
  AppendPreviewBlock(DrawBlockType(engine()));
}

void SP_SingleplayerHandler::UpdateTurnDone(const std::string& /*participantID*/) { AiTurnDone = true; }

void SP_SingleplayerHandler::OnOpponentTurnSettled() {
  AiTurn = false;
  UpdateTurnDone(Players[1]);
}

void SP_SingleplayerHandler::PassTurn() {
  // Read before the flags are cleared, as it alone decides who is next: the computer follows a
  // finished local turn, and the local player follows anything else.
  const bool afterLocal = MyTurnDone;
  MyTurnDone = false;
  AiTurnDone = false;
  SetTurn(afterLocal ? Players[1] : Players[0]);
}

void SP_SingleplayerHandler::CountWin(bool localWon) {
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  ++(localWon ? record.LocalWins : record.RemoteWins);
}

void SP_SingleplayerHandler::Update() {
  // The invented opponent declined the rematch the player asked for: back to the main menu.
  if (GameDone && RematchRequestSelf && sp_UI_InGame && sp_UI_InGame->OpponentDeclined()) {
    Log().Info("test");
    // Cleared so that a further Update before the scene changes does not ask for the load again.
    GameDone = false;
    engine().Scenes().LoadScene(kMainMenuScene);
    return;
  }
  if (!GameReady) {
    return;
  }
  if (!HeldMultiplier) {
    // Starting from 1.0, a minute of play brings this to about 1.5. The running turn keeps its own
    // value; the next SetTurn picks up the new one.
    PointMultiplyer += Time().deltaTime * kMultiplierGrowth;
  }
  AnimatePreview();
}

}  // namespace mb
