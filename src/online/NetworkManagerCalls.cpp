// The match-call endpoint of the network manager: sending by catalogue target, and receiving,
// where every call is decoded and checked before anything sees it.

#include "engine/Engine.h"
#include "online/NetworkManager.h"

namespace mb {

// Merges a set of lambdas into one function object. It inherits from them, and the using
// declaration brings their call operators into a single overload set, so std::visit can choose by
// argument type. Without that using, the lookup would be ambiguous between the bases.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} take its base types from the lambdas passed in, whose types have no name to
// write out. C++17 does not deduce them for an aggregate without this guide.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A call aimed at the opponent alone fails until pairing has set OpponentPlayer, while an Others
// call needs just a client and a room. Past those checks the result is the client's own, so false
// can come from there too.
bool NetworkManager::Send(const MatchCall& call) {
  if (!client_ || !client_->InRoom()) return false;
  const MatchCallInfo& info = InfoOf(call);
  if (info.target == MatchCallTarget::Others) return client_->CallOthers(info.name, EncodeArgs(call));
  if (!OpponentPlayer.IsValid()) return false;
  return client_->CallPlayer(info.name, OpponentPlayer, EncodeArgs(call));
}

// Senders are matched by actor number because a nickname can change while the room is open. Calls
// that arrive before pairing skip this test and go straight to decoding.
void NetworkManager::ReceiveCall(const RemoteCall& call) {
  // Once paired, only the opponent speaks in this room.
  if (OpponentPlayer.IsValid() && call.Sender.ActorNumber != OpponentPlayer.ActorNumber) {
    ++DroppedCalls;
    Log().Warning(Logger::Text("NetworkManager: dropped \"", call.Name, "\" from ", call.Sender.ToString(),
                               ", who is not the opponent"));
    return;
  }
  DecodedMatchCall decoded = DecodeMatchCall(call.Name, call.Args);
  // The result holds either a call or an error. Returning here keeps the std::get below valid,
  // since it would throw std::bad_variant_access if an error were still held.
  if (const auto* error = std::get_if<MatchCallError>(&decoded)) {
    ++DroppedCalls;
    Log().Warning("NetworkManager: dropped a malformed call: " + error->message);
    return;
  }
  Dispatch(std::get<MatchCall>(decoded));
}

// A new MatchCall alternative needs a lambda here that accepts it, or the visit does not compile.
void NetworkManager::Dispatch(const MatchCall& call) {
  std::visit(Overloaded{
                 [this](const OpponentSceneLoadIsDoneCall& c) { OpponentSceneLoadIsDone(c.isDone); },
                 [this](const SetRemoteLevelCall& c) { SetRemoteLevel(c.level); },
                 [this](const BuildFieldCall& c) { BuildField(c.blocks); },
                 [this](const SetPreviewBlocksCall& c) { SetPreviewBlocks(c.blocks); },
                 [this](const AddPreviewBlockCall& c) { AddPreviewBlock(c.type, c.removeLast); },
                 [this](const SpawnBlockCall& c) { SpawnBlock(c.type); },
                 [this](const SetTurnCall& c) { SetTurn(c.userID, c.pm); },
                 [this](const UpdateSlotSelectionCall& c) { UpdateSlotSelection(c.slotID); },
                 [this](const UpdateTurnCall& c) { UpdateTurn(c.slotID); },
                 [this](const UpdateTurnDoneCall& c) { UpdateTurnDone(c.userID); },
                 [this](const RefillFieldCall& c) { RefillField(c.rows, c.types); },
                 [this](const HandleRematchRequestCall& c) { HandleRematchRequest(c.rematch); },
                 [this](const StartRematchCall& c) { StartRematch(c.rematch); },
                 [this](const ChatMessageRecievedCall& c) { ChatMessageRecieved(c.messageType); },
             },
             call);
}

// Calls for the match are ignored while no match controller is registered (a scene loading,
// the room already left).

void NetworkManager::BuildField(const std::vector<int>& blocks) {
  if (multiplayerHandler) multiplayerHandler->BuildFieldRemote(blocks);
}

void NetworkManager::SetPreviewBlocks(const std::array<int, 3>& blocks) {
  if (multiplayerHandler) multiplayerHandler->SetPreviewBlocks(blocks);
}

void NetworkManager::AddPreviewBlock(int type, bool removeLast) {
  if (multiplayerHandler) multiplayerHandler->AddPreviewBlock(type, removeLast);
}

void NetworkManager::SpawnBlock(int type) {
  if (multiplayerHandler) multiplayerHandler->SpawnBlock(type);
}

void NetworkManager::SetTurn(int userID, float pm) {
  if (multiplayerHandler) multiplayerHandler->SetTurn(userID, pm);
}

void NetworkManager::UpdateSlotSelection(int slotID) {
  if (multiplayerHandler) multiplayerHandler->UpdateSlotSelection(slotID);
}

void NetworkManager::UpdateTurn(int slotID) {
  if (multiplayerHandler) multiplayerHandler->UpdateTurn(slotID);
}

// The id is decoded but not passed on, as the hook takes no argument.
void NetworkManager::UpdateTurnDone(int /*userID*/) {
  if (multiplayerHandler) multiplayerHandler->SetRemoteTurnDone();
}

// Stored here and not in the handler, so a report that arrives while this device is still loading
// its scene is kept.
void NetworkManager::OpponentSceneLoadIsDone(bool isDone) { OpponentSceneLoadDone = isDone; }

void NetworkManager::HandleRematchRequest(bool rematch) {
  if (multiplayerHandler) multiplayerHandler->HandleRematchRequest(rematch);
}

// False does nothing. True runs the overload without arguments, which clears
// OpponentSceneLoadDone, so a readiness report counts for the new match only if it is handled
// after this call.
void NetworkManager::StartRematch(bool rematch) {
  if (rematch) StartRematch();
}

void NetworkManager::RefillField(const std::array<int, 5>& rows, const std::vector<int>& types) {
  if (multiplayerHandler) multiplayerHandler->RefillField(rows, types);
}

void NetworkManager::ChatMessageRecieved(int messageType) {
  if (multiplayerHandler) multiplayerHandler->ChatMessageRecieved(messageType);
}

void NetworkManager::SetRemoteLevel(int level) {
  if (multiplayerHandler) multiplayerHandler->SetRemoteLevel(level);
}

}  // namespace mb
