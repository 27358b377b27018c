#pragma once
// The lobby's room list: one entry per room open in "FriendsGame", each joined with a click or
// a touch. A refresh builds the list once and then locks further refreshes for timeRefresh
// seconds, with a countdown. Entries show when their room fills up, closes or goes; a join that
// the server refuses because the room just filled or went says so on the list.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace mb {

class IMultiplayerClient;
class UIButton;
class UIText;
struct RoomInfo;

// What an entry's room is now, from the service's live room list.
enum class ListedRoomState { Open, Full, Closed, Gone };

class button_for_invite_system : public Component {
 public:
  bool HasUpdate() const override { return false; }
  // Joins the entry's room through the network manager.
  void buttonself();
  void buttonSelf_ablehnen() {}
  // The label and whether a touch joins, for the room's state.
  void ShowState(ListedRoomState state);

  UIText* buttontext = nullptr;
  UIButton* button = nullptr;
  std::string inviteID;  // the room name
  int Players = 0;       // as last listed
  int MaxPlayers = 0;
  ListedRoomState State = ListedRoomState::Open;
};

class ui_invites_list_system : public Component {
 public:
  // The unseen-invitation mark, the refresh lock's countdown, the entries' room states and
  // the outcome of a join started from the list.
  void Update() override;

  void toggleInviteMenu();
  void button_refresh();
  void ListInvites();

  Prefab entryTemplate;              // copied once per listed room
  GameObject* ui_transform = nullptr;  // parent of the entries
  GameObject* ui_invite_list = nullptr;
  UIButton* ui_refreshbutton = nullptr;
  GameObject* ui_loadingdisplay = nullptr;
  UIText* ui_loadingdisplay_text = nullptr;
  GameObject* ui_inv_notice = nullptr;
  UIText* ui_join_notice = nullptr;  // why a join from the list did not happen
  std::vector<ObjRef<button_for_invite_system>> listinvites;
  int timeRefresh = 2;
  bool refreshable = true;
  float entrySpacing = 120.0f;  // pixels between entries, top down

  // Called by an entry after asking to join: remembers the room so a refusal can be explained.
  void OnEntryJoin(const std::string& room);

 private:
  void StartRefreshCycle();
  void EndRefreshCycle();
  void FollowRoomStates();
  void FollowJoin();
  void ExplainRefusal(IMultiplayerClient& client);
  IMultiplayerClient* Client() const;

  int cycleTimeRefresh_ = 2;
  int ticksLeft_ = 0;
  float nextTickAt_ = 0.0f;
  std::string joining_;  // a join from the list on its way
  bool joinSent_ = false;
  std::string refused_;  // a refused join whose reason the lobby has yet to tell
};

// The list's entry: a button of the overlay with its label, joining the entry's room when
// clicked or touched.
Prefab RoomEntryTemplate(Vector2 size = {640.0f, 110.0f}, float fontSize = 52.0f);

// "512 1/2", and the room's state after it when it cannot be joined ("512 2/2 full").
std::string RoomEntryLabel(const std::string& name, int players, int maxPlayers, ListedRoomState state);
ListedRoomState StateOfListedRoom(const std::vector<RoomInfo>& rooms, const std::string& name);

}  // namespace mb
