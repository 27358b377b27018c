/*
 * Drives the friends-game menu, turning button presses into network manager requests and the
 * client's state into what the player sees. Update polls that state while the menu is shown,
 * connects when it has just appeared, and unlocks Host, Join and the room list once the lobby is
 * joined. The page methods swap the first page for a subpage and back. Start registers the menu
 * with the manager, so that a redrawn friend code can reach the label.
 */
#include "online/MultiplayerTandemUI.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "net/MultiplayerClient.h"

namespace mb {
namespace {

void Show(GameObject* panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void Show(UIButton* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void SetText(UIText* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void MultiplayerTandemUI::Start() {
  networkManager_ = NetworkManager::Instance(engine());
  if (networkManager_) networkManager_->multiplayerTandemUI = this;
}

void MultiplayerTandemUI::OnDestroy() {
  // Another menu may have registered since; its entry is left alone.
  if (networkManager_ && networkManager_->multiplayerTandemUI == this) networkManager_->multiplayerTandemUI = nullptr;
}

void MultiplayerTandemUI::Update() {
  // Only a shown menu is stepped, so a gap in the frames means it was hidden in between.
  const std::uint64_t frame = Time().frameCount;
  // After frame 10, frame 11 is no gap but frame 40 is. everStepped_ covers the first step, when
  // the stored 0 would let frame 1 pass as a continuation.
  if (!everStepped_ || frame > lastSteppedFrame_ + 1) OnBecameVisible();
  everStepped_ = true;
  lastSteppedFrame_ = frame;
  IMultiplayerClient* client = networkManager_ ? networkManager_->Client() : nullptr;
  // Without a client the state reads as disconnected: no status text, no busy sign, and the
  // buttons locked.
  const ClientState state = client ? client->State() : ClientState::Disconnected;
  SetText(UI_Label_Serverstatus, StatusText(state));
  const bool connecting = state == ClientState::Connecting || state == ClientState::Authenticating;
  Show(UI_Busy, connecting);
  // A room is made or joined from the lobby, and the list shows the lobby's rooms.
  const bool ready = client && client->InLobby();
  if (UI_Button_Host) UI_Button_Host->interactable = ready;
  if (UI_Button_Join) UI_Button_Join->interactable = ready;
  if (UI_Button_RoomList) UI_Button_RoomList->interactable = ready;
}

const char* MultiplayerTandemUI::StatusText(ClientState state) {
  switch (state) {
    case ClientState::Connecting:
    case ClientState::Authenticating: return "Reaching the game server...";
    case ClientState::ConnectedToMaster:
    case ClientState::JoiningLobby:
    case ClientState::JoinedLobby: return "Connected to the game server";
    case ClientState::Joining: return "Finding the room...";
    case ClientState::Disconnected:
    case ClientState::Joined:
    case ClientState::Leaving:
    case ClientState::Disconnecting: return "";
  }
  return "";
}

void MultiplayerTandemUI::OnBecameVisible() {
  // Reached each time the menu reappears, so a connection closed with the menu is asked for again.
  // The label is emptied because its code belonged to an earlier room.
  if (networkManager_) networkManager_->Connect();
  SetText(UI_MM_LabelFriendCode, "");
}

void MultiplayerTandemUI::ShowFirstPage(bool shown) {
  // Sets visibility only; whether a shown button can be pressed is decided in Update.
  Show(UI_Button_Host, shown);
  Show(UI_Button_Join, shown);
  Show(UI_Button_Back, shown);
  Show(UI_Button_RoomList, shown);
}

void MultiplayerTandemUI::UI_Button_Multiplayer_Create() {
  ShowFirstPage(false);
  Show(UI_CreateRoom, true);
  SetText(UI_MM_LabelFriendCode, "");
}

void MultiplayerTandemUI::UI_Button_Multiplayer_Join() {
  ShowFirstPage(false);
  Show(UI_JoinRoom, true);
}

// Opening the page toggles the list on, which refreshes it unless a refresh ran in the last
// two seconds.
void MultiplayerTandemUI::UI_Button_Multiplayer_RoomList() {
  ShowFirstPage(false);
  Show(UI_RoomList, true);
  if (roomList && roomList->ui_invite_list && !roomList->ui_invite_list->ActiveSelf()) roomList->toggleInviteMenu();
}

void MultiplayerTandemUI::UI_Button_CreateRoom() {
  const std::string code = NetworkManager::DrawFriendCode(Random());
  // The label is set before the request. If the code turns out to be in use, the manager draws
  // another and writes it here through UI_FriendCode_Set.
  UI_FriendCode_Set(code);
  if (networkManager_) networkManager_->CreateFriendsGame(code);
  Show(UI_WaitingForPlayers, true);
}

void MultiplayerTandemUI::UI_Button_JoinRoom() {
  // The code is used exactly as typed: " 42" names another room than "42".
  if (!UI_MM_FriendCode || UI_MM_FriendCode->text.empty() || !networkManager_) return;
  // Outside the lobby the manager holds the request and issues it once the lobby is joined.
  networkManager_->JoinRoom(UI_MM_FriendCode->text);
}

void MultiplayerTandemUI::UI_Button_Back_Multiplayer_Menu() {
  ShowFirstPage(true);
  Show(UI_CreateRoom, false);
  Show(UI_JoinRoom, false);
  Show(UI_RoomList, false);
  // The list itself must be switched off as well as its page: opening the page toggles it on, and
  // refreshes it, only if it is inactive.
  if (roomList && roomList->ui_invite_list) roomList->ui_invite_list->SetActive(false);
  // Going back gives up a room already joined or hosted; with none, the connection stays as it is.
  if (networkManager_ && networkManager_->IsRoomConnected()) networkManager_->LeaveRoom();
}

void MultiplayerTandemUI::UI_FriendCode_Set(const std::string& args) { SetText(UI_MM_LabelFriendCode, args); }

void MultiplayerTandemUI::UI_Close_and_Disconnect() {
  // Disconnecting also drops a room request still waiting for the lobby. The hidden menu is no
  // longer stepped, so showing it again counts as a gap in Update and reconnects.
  if (networkManager_) networkManager_->Disconnect();
  gameObject().SetActive(false);
}

}  // namespace mb
