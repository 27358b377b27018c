#pragma once
// The friends-game menu: host a room under a drawn friend code and wait, join one by typing
// its code, or pick one from the lobby's room list. Its screen elements are set by the scene;
// its operations drive the network manager.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace mb {

class GameObject;
class NetworkManager;
class UIButton;
class UIText;
class ui_invites_list_system;
enum class ClientState;

class MultiplayerTandemUI : public Component {
 public:
  void Start() override;
  // Connects whenever the menu has just become visible; shows the connection state.
  void Update() override;
  void OnDestroy() override;

  UIText* UI_MM_FriendCode = nullptr;  // the code typed by the joining player
  UIText* UI_MM_LabelFriendCode = nullptr;
  GameObject* UI_CreateRoom = nullptr;
  GameObject* UI_JoinRoom = nullptr;
  GameObject* UI_WaitingForPlayers = nullptr;
  UIButton* UI_Button_Host = nullptr;
  UIButton* UI_Button_Join = nullptr;
  UIButton* UI_Button_Back = nullptr;
  UIText* UI_Label_Serverstatus = nullptr;
  // Turns while the connection is being made; Host, Join and the room list wait for it.
  GameObject* UI_Busy = nullptr;
  // The room-list page and its button on the first page; usable once the lobby is joined,
  // since the list shows the lobby's rooms.
  GameObject* UI_RoomList = nullptr;
  UIButton* UI_Button_RoomList = nullptr;
  ui_invites_list_system* roomList = nullptr;

  void UI_Button_Multiplayer_Create();
  void UI_Button_Multiplayer_Join();
  void UI_Button_Multiplayer_RoomList();
  void UI_Button_CreateRoom();
  void UI_Button_JoinRoom();
  void UI_Button_Back_Multiplayer_Menu();
  void UI_FriendCode_Set(const std::string& args);
  void UI_Close_and_Disconnect();

  // The connection state in a player's words, or nothing where there is nothing to say.
  static const char* StatusText(ClientState state);

 private:
  void OnBecameVisible();
  void ShowFirstPage(bool shown);

  NetworkManager* networkManager_ = nullptr;
  std::uint64_t lastSteppedFrame_ = 0;
  bool everStepped_ = false;
};

}  // namespace mb
