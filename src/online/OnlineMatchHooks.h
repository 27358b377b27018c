#pragma once
// What the connection manager hands on to the running online match and to the menus: the
// receiving side of every match call, the opponent leaving, and the notices of the connection.
// The online match controller and the notice panel implement these; the connection manager
// knows nothing else of them.

#include <array>
#include <string>
#include <vector>

namespace mb {

class OnlineMatchHooks {
 public:
  virtual ~OnlineMatchHooks() = default;

  virtual void BuildFieldRemote(const std::vector<int>& fieldCubeTypeList) = 0;
  virtual void SetPreviewBlocks(const std::array<int, 3>& blocktypes) = 0;
  virtual void AddPreviewBlock(int type, bool removeLast) = 0;
  virtual void SpawnBlock(int type) = 0;
  virtual void SetTurn(int participantID, float pointMultiplyer) = 0;
  virtual void UpdateSlotSelection(int slotID) = 0;
  // Replays the opponent's push on this board without sending it back.
  virtual void UpdateTurn(int slotID) = 0;
  // The opponent's device has settled the local player's turn (sets RemoteTurnDone).
  virtual void SetRemoteTurnDone() = 0;
  virtual void RefillField(const std::array<int, 5>& fillRows, const std::vector<int>& fieldCubeTypeList) = 0;
  virtual void HandleRematchRequest(bool rematch) = 0;
  virtual void SetRemoteLevel(int level) = 0;
  // The received-bubble operation of the quick-chat bubbles the controller holds.
  virtual void ChatMessageRecieved(int messageType) = 0;
  virtual void OpponentLeaved() = 0;
  // The opponent's link dropped and the room holds its place for graceSeconds; it came back.
  virtual void OpponentAway(float /*graceSeconds*/) {}
  virtual void OpponentBack() {}
  // Our own link dropped and the client is taking the session back; it has.
  virtual void ConnectionInterrupted() {}
  virtual void ConnectionRestored() {}
  // A rematch reloads the scene: both wishes and the decided flag start again.
  virtual void ClearRematchState() = 0;
};

// The notice panel of the menus and the connection warning.
class OnlineNoticeHooks {
 public:
  virtual ~OnlineNoticeHooks() = default;
  virtual void ShowNotice(const std::string& message) = 0;
  virtual void ShowConnectionWarning() = 0;
};

}  // namespace mb
