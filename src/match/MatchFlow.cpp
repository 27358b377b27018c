/*
 * Carries block codes from the preview queue to the active block and keeps the turn and
 * end-of-match state beside them. Blocks join PreviewBlocks at the back and leave at the front
 * through TakePreviewFront; SpawnBlock builds the active block from a code, leaving its flight to
 * PreviewBlockHandler and its later sway to InfluenceHandler. A block's index in the queue decides
 * its place in the column, and AnimatePreview, run once a frame, brings it there. The handlers
 * looked up in Start may stay null, so they are tested before use.
 */
#include "match/MatchFlow.h"

#include <algorithm>

#include "board/BlockDraws.h"
#include "board/BoardGeometry.h"
#include "board/BoardState.h"
#include "board/GameHandler.h"
#include "board/MatchListener.h"
#include "common/VariantComponents.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"
#include "match/InfluenceHandler.h"
#include "match/PreviewBlockHandler.h"
#include "profile/UI_XpHandler.h"
#include "ui/UI_InGame.h"

namespace mb {

namespace {
// Given to preview blocks only; board blocks and the active block are instantiated without it.
const Quaternion kPreviewRotation = Quaternion::Euler(90.0f, 180.0f, 0.0f);
}  // namespace

// References that are already set are kept; only missing ones are looked up on this object.
void MatchFlow::Start() {
  GameObject& self = gameObject();
  soundHandler = soundHandler ? soundHandler : self.GetComponent<SoundHandler>();
  gameHandler = gameHandler ? gameHandler : self.GetComponent<GameHandler>();
  gameEventHandler = gameEventHandler ? gameEventHandler : self.GetComponent<GameEventHandler>();
}

bool MatchFlow::CheckFieldCombos(const std::vector<int>& codes) {
  // std::copy checks no bounds, so a list of the wrong length has to be turned away before it.
  // Such a list counts as having no run.
  if (codes.size() != kCellCount) {
    return false;
  }
  BoardState::Codes cells{};
  std::copy(codes.begin(), codes.end(), cells.begin());
  return HasRunOfThree(BoardState(cells));
}

std::vector<int> MatchFlow::DrawStartingBoard() {
  // The size must be the one CheckFieldCombos accepts: with any other it returns false, and the
  // first draw would pass even with runs in it.
  std::vector<int> codes(25);
  do {
    for (int& code : codes) {
      code = DrawBlockType(engine());
    }
  } while (CheckFieldCombos(codes));
  return codes;
}

void MatchFlow::BuildBoard(const std::vector<int>& codes) {
  FieldCubeTypeList = codes;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Row by row: x = 3, y = 2 reads index 13. A list that isn't 25 long gives a full board of
      // code 0.
      const int code = codes.size() == 25 ? codes[static_cast<std::size_t>(5 * y + x)] : 0;
      if (code < 0) {
        continue;  // an empty cell of a fixed board
      }
      GameObject& object = engine().World().Instantiate(FieldCubeTemplate, CellPosition(x, y));
      if (FieldObject* block = object.GetComponent<FieldObject>()) {
        block->SetObjectType(code);
        if (gameHandler) {
          gameHandler->PlaceBlock({x, y}, *block);
        }
      }
    }
  }
}

FieldObject& MatchFlow::CreatePreviewBlock(int type, Vector3 position, Vector3 scale) {
  // Without a preview template of its own, the queue shows ordinary board blocks.
  const Prefab& prefab = PreviewBlockTemplate ? PreviewBlockTemplate : FieldCubeTemplate;
  GameObject& object = engine().World().Instantiate(prefab, position, kPreviewRotation);
  object.transform.localScale = scale;
  // A preview block is never part of the board: no query may find it.
  if (auto* collider = object.GetComponent<BoxCollider>()) {
    collider->enabled = false;
  }
  object.tag = "preview";
  FieldObject& block = EnsureVariantComponent<FieldObject, SP_FieldObject>(object, Variant);
  block.SetObjectType(type);
  PreviewBlocks.emplace_back(&block);
  return block;
}

// Adds to the queue without clearing it, so block i belongs at position i only if the queue was
// empty before.
void MatchFlow::SetPreviewBlocks(const std::array<int, 3>& blocktypes) {
  for (std::size_t i = 0; i < blocktypes.size(); ++i) {
    CreatePreviewBlock(blocktypes[i], PreviewBlockPositions[i], Vector3::One());
  }
}

void MatchFlow::AppendPreviewBlock(int type) {
  // Starts one unit below the third place, at height 0.45 instead of 1.45, and at zero size;
  // AnimatePreview does the rising and growing.
  CreatePreviewBlock(type, PreviewBlockPositions[2] - Vector3::Up(), Vector3::Zero());
}

// An empty queue, or a front block that no longer exists, still yields a playable code, drawn at
// random. Erasing the front shifts the others down one index, which is what makes AnimatePreview
// move them up the column.
int MatchFlow::TakePreviewFront(bool keep) {
  if (PreviewBlocks.empty()) {
    return DrawBlockType(engine());
  }
  ObjRef<FieldObject> front = PreviewBlocks.front();
  PreviewBlocks.erase(PreviewBlocks.begin());
  if (!front) {
    return DrawBlockType(engine());
  }
  const int code = front->ObjectTypeAsInt;
  if (keep) {
    LastPreviewBlock = front;
  } else {
    engine().World().Destroy(front->gameObject());
  }
  return code;
}

void MatchFlow::BeginTurn(bool local, float multiplier) {
  MyTurn = local;
  MyTurnDone = false;
  RemoteTurn = !local;
  RemoteTurnDone = false;
  if (gameEventHandler) {
    // Banners go straight onto the list: they must not count as the last added event.
    GameEvent banner(local ? kEventLocalTurn : kEventOpponentTurn, 2.75f);
    banner.UseSpriteEffect = true;
    gameEventHandler->GameEvents.push_back(std::move(banner));
  }
  TurnOver = false;
  if (gameHandler) {
    gameHandler->BlockPushDone = false;
    gameHandler->TurnEndWarning = false;
    gameHandler->TurnEndWarningTime = kNotScheduled;
    gameHandler->lastSlotPosition = Vector3::Zero();
  }
  ActivePointMultiplyer = multiplier;
}

void MatchFlow::SpawnBlock(int type) {
  // One active block at a time: while one exists the call does nothing, and a held preview block
  // stays too.
  if (!gameHandler || gameHandler->CurrentObject) {
    return;
  }
  GameObject& object = engine().World().Instantiate(FieldCubeTemplate, PreviewBlockPositions[0]);
  FieldObject* block = object.GetComponent<FieldObject>();
  if (!block) {
    return;
  }
  block->SetObjectType(type);
  InfluenceHandler& wobble = EnsureVariantComponent<InfluenceHandler, SP_InfluenceHandler>(object, Variant);
  wobble.ActiveSlot = kArrivalSlot;
  // Off during the flight, since the sway would shift the block along with the arc.
  // PreviewBlockHandler switches it on at landing.
  wobble.IsActive = false;
  gameHandler->CurrentObject = block;
  gameHandler->ActiveSelection = kArrivalSlot;
  auto& arrival = EnsureVariantComponent<PreviewBlockHandler, SP_PreviewBlockHandler>(object, Variant);
  arrival.EndPoint = gameHandler->InsertSlots[kArrivalSlot];
  arrival.ActivateMovement(1.0f);
  // The held block stood in for the new one at the top of the column, so it goes only now that the
  // new one is there.
  if (FieldObject* held = LastPreviewBlock.get()) {
    engine().World().Destroy(held->gameObject());
  }
  LastPreviewBlock = {};
}

void MatchFlow::UpdateSlotSelection(int slotID) {
  if (gameHandler) {
    gameHandler->SelectSlot(slotID);
  }
}

void MatchFlow::EndMatch(int experience) {
  if (ui_InGame) {
    ui_InGame->ShowRematchPanel(true);
  }
  if (ui_XpHandler) {
    ui_XpHandler->AddExperience(experience);
    ui_XpHandler->VizualizeExperience();
  }
}

std::string MatchFlow::CreditWalkover(const std::string& opponentName) {
  const std::string who = opponentName.empty() ? "Your opponent" : opponentName;
  // A match that never began or is already over earns nothing. Clearing GameReady and setting
  // GameDone below sends a second call here, so the win is credited once.
  if (!GameReady || GameDone) {
    return who + " left the match";
  }
  GameReady = false;
  GameDone = true;
  CountWin(true);
  const int experience = MatchExperience(static_cast<float>(LocalPlayerPoints), true);
  // Experience is shown as in EndMatch, but no rematch panel is opened.
  if (ui_XpHandler) {
    ui_XpHandler->AddExperience(experience);
    ui_XpHandler->VizualizeExperience();
  }
  return who + " left the match \u2014 you win (+" + std::to_string(experience) + " XP)";
}

std::string MatchFlow::DisplayName(const std::string& nickname) {
  if (!nickname.empty()) {
    return nickname;
  }
  // The number, 1 to 998, is drawn anew on each call, so a caller that needs a stable name must
  // keep the result.
  return "Anomymous" + std::to_string(Random().RangeInclusive(1, 998));
}

void MatchFlow::AnimatePreview() {
  const float step = Time().smoothDeltaTime;
  // Blocks beyond the third have no place yet and wait untouched until the queue moves up.
  for (std::size_t i = 0; i < PreviewBlocks.size() && i < PreviewBlockPositions.size(); ++i) {
    FieldObject* block = PreviewBlocks[i].get();
    if (!block) {
      continue;
    }
    Transform& t = block->transform();
    if (t.Position() != PreviewBlockPositions[i]) {
      // Moves at one unit per second, so closing the 1.25 gap between two places takes 1.25 s.
      t.SetPosition(Vector3::MoveTowards(t.Position(), PreviewBlockPositions[i], step));
    }
    if (t.localScale != Vector3::One()) {
      t.localScale += Vector3::One() * step;
      // Snaps an overshoot back: 0.99 plus a step of 0.02 gives 1.01, which would never equal One
      // and would go on growing.
      if (t.localScale.Magnitude() > Vector3::One().Magnitude()) {
        t.localScale = Vector3::One();
      }
    }
  }
}

}  // namespace mb
