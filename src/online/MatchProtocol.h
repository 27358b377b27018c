#pragma once
// The named remote calls two devices exchange during an online match, as values: one struct
// per call with its arguments in wire order, the catalogue of names and targets, the encoding
// into positional arguments, and a decoder that refuses anything that would corrupt a board.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardState.h"
#include "board/FieldObjectTypes.h"
#include "net/CallArgs.h"

namespace mb {

inline constexpr int kPreviewLength = 3;
inline constexpr int kChatMessageCount = 12;

// Who a call goes to: the opponent's handle, or every other player of the room (with at most
// two players both reach exactly the opponent).
enum class MatchCallTarget { Opponent, Others };

struct OpponentSceneLoadIsDoneCall {
  bool isDone = true;
};
struct SetRemoteLevelCall {
  int level = 0;
};
struct BuildFieldCall {
  std::vector<int> blocks;  // 25 codes, index 5 * y + x
};
struct SetPreviewBlocksCall {
  std::array<int, kPreviewLength> blocks{};  // front first
};
struct AddPreviewBlockCall {
  int type = 0;
  bool removeLast = true;
};
struct SpawnBlockCall {
  int type = 0;
};
struct SetTurnCall {
  int userID = 0;  // actor number of the player whose turn begins
  float pm = 1.0f;
};
struct UpdateSlotSelectionCall {
  int slotID = 0;
};
struct UpdateTurnCall {
  int slotID = 0;
};
struct UpdateTurnDoneCall {
  int userID = 0;  // the sender's actor number; receivers do not use it
};
struct RefillFieldCall {
  std::array<int, kBoardSize> rows{};  // cells to fill per column
  std::vector<int> types;                 // one code per cell, in fill order
};
struct HandleRematchRequestCall {
  bool rematch = false;
};
struct StartRematchCall {
  bool rematch = true;
};
struct ChatMessageRecievedCall {
  int messageType = 0;  // index of the quick-chat text
};

using MatchCall = std::variant<OpponentSceneLoadIsDoneCall, SetRemoteLevelCall, BuildFieldCall, SetPreviewBlocksCall,
                               AddPreviewBlockCall, SpawnBlockCall, SetTurnCall, UpdateSlotSelectionCall,
                               UpdateTurnCall, UpdateTurnDoneCall, RefillFieldCall, HandleRematchRequestCall,
                               StartRematchCall, ChatMessageRecievedCall>;

// One line of the catalogue, in the variant's order.
struct MatchCallInfo {
  const char* name;
  const char* arguments;  // the wire types in order: i int, f float, b bool, a int array
  MatchCallTarget target;
};
const std::vector<MatchCallInfo>& MatchCallCatalogue();

const MatchCallInfo& InfoOf(const MatchCall& call);
const char* CallName(const MatchCall& call);
CallArgs EncodeArgs(const MatchCall& call);

// Why a received call was refused, naming the call and the argument.
struct MatchCallError {
  std::string message;
};
using DecodedMatchCall = std::variant<MatchCall, MatchCallError>;

// Checks the argument count, every argument's type and every range a board relies on: block
// codes 0-6, slots 0-14, 25 board codes, 3 preview codes, a refill whose per-column counts
// (0-5 each) add up to its codes, a finite positive multiplier, a chat index 0-11.
DecodedMatchCall DecodeMatchCall(const std::string& name, const CallArgs& args);

}  // namespace mb
