#pragma once
// A headless game-scene board for tests: floor, the driver object with its companions, blocks
// placed from a picture, and frames stepped through the real engine loop.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "effects/EffectContent.h"
#include "effects/UIElementShake.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "events/EventBanner.h"
#include "events/GameEventHandler.h"
#include "events/PointHandler.h"
#include "events/SoundHandler.h"
#include "match/ConditionHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/BoardContent.h"
#include "scenes/GameScreen.h"

namespace mb::test {

// A board picture, top row first: '0'..'6' a block of that code, '.' an empty cell.
using Picture = std::array<const char*, 5>;

inline std::array<int, 25> CodesFromPicture(const Picture& rows) {
  std::array<int, 25> codes{};
  for (int r = 0; r < 5; ++r) {
    const int y = 4 - r;
    for (int x = 0; x < 5; ++x) {
      const char c = rows[static_cast<std::size_t>(r)][x];
      codes[static_cast<std::size_t>(5 * y + x)] = c == '.' ? -1 : c - '0';
    }
  }
  return codes;
}

inline std::string PictureFromCodes(const std::array<int, 25>& codes) {
  std::string out;
  for (int y = 4; y >= 0; --y) {
    for (int x = 0; x < 5; ++x) {
      const int c = codes[static_cast<std::size_t>(5 * y + x)];
      out += c < 0 ? '.' : static_cast<char>('0' + c);
    }
    if (y > 0) {
      out += '/';
    }
  }
  return out;
}

inline std::string JoinPicture(const Picture& rows) {
  return PictureFromCodes(CodesFromPicture(rows));
}

// The plain match controller, remembering how the match was ended.
class FixtureMatch : public MatchController {
 public:
  void EndMatch(int experience) override { EndedWithExperience = experience; }
  std::optional<int> EndedWithExperience;
};

class BoardFixture {
 public:
  explicit BoardFixture(GameVariant variant = GameVariant::SinglePlayer, std::uint64_t seed = 1,
                        float step = 1.0f / 60.0f)
      : runner(seed, step), variant_(variant) {
    Engine& e = runner.engine();
    e.Log().Subscribe([this](LogType type, const std::string& line) {
      logs.push_back(std::string(LogTypeName(type)) + ": " + line);
    });
    CreateFloor(e);
    GameObject& object = e.World().Create("GameHandler");
    object.tag = GameHandlerTag(variant);
    board = variant == GameVariant::Online ? &object.AddComponent<GameHandler>()
                                           : &object.AddComponent<SP_GameHandler>();
    match = &object.AddComponent<FixtureMatch>();
    events = variant == GameVariant::Online ? &object.AddComponent<GameEventHandler>()
                                            : &object.AddComponent<SP_GameEventHandler>();
    events->EventRemoveEffects.push_back(RemoveEffectPrefab());
    sound = variant == GameVariant::Online ? &object.AddComponent<SoundHandler>()
                                           : &object.AddComponent<SP_SoundHandler>();
    points = variant == GameVariant::Online ? &object.AddComponent<PointHandler>()
                                            : &object.AddComponent<SP_PointHandler>();
    condition = variant == GameVariant::Online ? &object.AddComponent<ConditionHandler>()
                                               : &object.AddComponent<SP_ConditionHandler>();
    match->FieldCubeTemplate = BlockPrefab(variant);
    match->GameReady = true;
    handlerObject = &object;

    GameObject& cameraObject = e.World().Create("Main Camera");
    cameraObject.transform.localPosition = {2.0f, 2.5f, -10.0f};
    camera = &cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 90.0f;  // the whole board with its slots and margins in view
    board->SceneCamera = camera;
  }

  // A press on the board plane at (x, y), beginning on the next frame.
  void PressAt(float x, float y) {
    const Vector3 screen = camera->WorldToScreenPoint({x, y, 0.0f});
    runner.input.PressNextFrame({screen.x, screen.y});
  }

  // What the match controller does when a turn of the local player (or the opponent) starts
  // and its banner has played: a new active block on slot 7 and the turn timer running.
  FieldObject& BeginTurn(bool local, int type) {
    FieldObject& block = SpawnAt(kArrivalSlot, type);
    board->CurrentObject = &block;
    board->ActiveSelection = kArrivalSlot;
    board->BlockPushDone = false;
    board->TurnEndWarning = false;
    board->TurnEndWarningTime = std::numeric_limits<float>::infinity();
    board->lastSlotPosition = Vector3::Zero();
    match->MyTurn = local;
    match->RemoteTurn = !local;
    match->TurnOver = false;
    match->TurnOverTime = Clock().time + match->TurnTimeInterval;
    return block;
  }

  // The screen side of a game scene, as the game scenes build it.
  // The screen as a window shows it, its effects and moving parts included.
  void AddEventScene() {
    runner.platform.showsScene = true;
    BuildGameScreen(engine(), variant_, camera, *board, *match, *events, *condition);
  }

  Engine& engine() { return runner.engine(); }
  const FrameClock& Clock() { return runner.engine().Time(); }

  // Blocks on the cells of the picture, standing on the board as a board build puts them.
  void Place(const Picture& rows) {
    const std::array<int, 25> codes = CodesFromPicture(rows);
    for (int i = 0; i < 25; ++i) {
      if (codes[static_cast<std::size_t>(i)] >= 0) {
        FieldObject& block = CreateBlock(engine(), variant_, CellPosition(i % 5, i / 5), codes[static_cast<std::size_t>(i)]);
        board->PlaceBlock({i % 5, i / 5}, block);
      }
    }
  }

  FieldObject& SpawnAt(int slot, int type) {
    return CreateBlock(engine(), variant_, SlotPosition(slot), type);
  }

  // Puts a new block on the slot and pushes it in, as a committed turn does.
  FieldObject& Push(int slot, int type) {
    FieldObject& block = SpawnAt(slot, type);
    runner.Step();  // let the new block start like any scene object
    board->InsertFruit(SlotDirection(slot), &block);
    return block;
  }

  bool Moving() const { return board->PushRow || board->Drop; }

  // Steps until push and drop are over; returns the frames taken.
  int Settle(int maxFrames = 2000) {
    int frames = 0;
    while (Moving() && frames < maxFrames) {
      runner.Step();
      ++frames;
    }
    return frames;
  }

  std::string Board() const { return PictureFromCodes(board->BoardCodes()); }

  std::size_t PlaysOf(const char* path) const { return runner.audio.PlaysOf(path).size(); }

  HeadlessRunner runner;
  GameObject* handlerObject = nullptr;
  GameHandler* board = nullptr;
  FixtureMatch* match = nullptr;
  GameEventHandler* events = nullptr;
  SoundHandler* sound = nullptr;
  Camera* camera = nullptr;
  PointHandler* points = nullptr;
  ConditionHandler* condition = nullptr;
  std::vector<std::string> logs;

 private:
  GameVariant variant_;
};

}  // namespace mb::test
