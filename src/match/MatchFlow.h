#pragma once
// What the online and the single-player match controllers do alike: the starting board without
// runs, the preview queue of coming blocks, the start of a turn with its banner, the active block
// and its arrival, the opponent's selection shown, the growing multiplier and the preview column's
// animation. Each controller adds who draws and who is told.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/FieldObject.h"
#include "board/MatchController.h"
#include "common/Variant.h"
#include "engine/GameObject.h"

namespace mb {

class GameEventHandler;
class GameHandler;
class SoundHandler;
class UIText;
class UI_InGame;
class UI_XpHandler;

class MatchFlow : public MatchController {
 public:
  explicit MatchFlow(GameVariant variant) : Variant(variant) {}

  void Start() override;

  // True when some row or column of the 25 codes (index 5 * y + x) holds a run of three blocks.
  static bool CheckFieldCombos(const std::vector<int>& fieldCubeTypeList);
  // Draws 25 codes, all anew until no line holds three equal codes in a row.
  std::vector<int> DrawStartingBoard();
  // Creates the board blocks of the 25 codes.
  void BuildBoard(const std::vector<int>& fieldCubeTypeList);
  // The first three preview blocks, front first.
  void SetPreviewBlocks(const std::array<int, 3>& blocktypes);
  // Appends a coming block that rises into the column and grows to full size.
  void AppendPreviewBlock(int type);
  // Takes the front block off the queue and returns its code; the block is destroyed at once
  // or, with keep, held as LastPreviewBlock until the next active block exists.
  int TakePreviewFront(bool keep);
  // Starts a turn on this device: flags, banner, the driver's per-turn state, the multiplier.
  void BeginTurn(bool local, float multiplier);
  // The active block of the turn, arriving from the top of the preview column.
  void SpawnBlock(int type);
  // The opponent's selection: the active block moves there and its wobble restarts.
  void UpdateSlotSelection(int slotID);
  void EndMatch(int experience) override;
  // The opponent has gone from a running match: the local player wins it, with the tally and
  // the experience of a win. Returns what to tell the player.
  std::string CreditWalkover(const std::string& opponentName);
  // "Anomymous" and a number for an empty nickname.
  std::string DisplayName(const std::string& nickname);

  const GameVariant Variant;

  SoundHandler* soundHandler = nullptr;
  GameHandler* gameHandler = nullptr;
  GameEventHandler* gameEventHandler = nullptr;

  UIText* LocalPlayerName = nullptr;
  UIText* RemotePlayerName = nullptr;  // single player: AiPlayerName
  UI_InGame* ui_InGame = nullptr;        // the in-game menu with the rematch panel
  UI_XpHandler* ui_XpHandler = nullptr;  // the experience display

  Prefab PreviewBlockTemplate;
  std::array<Vector3, 3> PreviewBlockPositions{{{7.0f, 3.95f, 0.0f}, {7.0f, 2.7f, 0.0f}, {7.0f, 1.45f, 0.0f}}};
  std::vector<ObjRef<FieldObject>> PreviewBlocks;
  ObjRef<FieldObject> LastPreviewBlock;
  std::vector<int> FieldCubeTypeList;
  // Fixed by a scenario or a replay instead of drawn: the starting board (-1 an empty cell)
  // and the first three coming blocks.
  std::optional<std::vector<int>> StartingBoard;
  std::optional<std::array<int, 3>> StartingPreview;
  bool RematchRequestSelf = false;
  bool RematchRequestOpponent = false;

  // Multiplier growth per second of running match: one per 120 s.
  static constexpr float kMultiplierGrowth = 0.008333334f;

 protected:
  // The preview column: each block moves towards its place and grows to full size.
  void AnimatePreview();
  FieldObject& CreatePreviewBlock(int type, Vector3 position, Vector3 scale);
};

}  // namespace mb
