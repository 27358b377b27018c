#pragma once
// The lobby's room list: one entry per room open in "FriendsGame", each joined with a click or
// a touch. A refresh takes the client's list in once and then locks further refreshes for
// timeRefresh seconds, with a countdown. Entries show when their room fills up, closes or goes;
// a join that the server refuses because the room just filled or went says so on the list.
//
// Only the rows on screen exist as objects (rowsShown at a time, "More" turns to the next
// ones), and each frame looks at a bounded slice of the client's list, so a frame costs the
// same however many rooms a server sends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "net/MultiplayerClient.h"

namespace mb {

class UIButton;
class UIText;

// What an entry's room is now, from the service's live room list.
enum class ListedRoomState { Open, Full, Closed, Gone };

// A room as the list last saw it in the client's list.
struct ListedRoom {
  std::string Name;
  int Players = 0;
  int MaxPlayers = 0;
  bool IsOpen = true;
};

class button_for_invite_system : public Component {
 public:
  bool HasUpdate() const override { return false; }
  // Joins the entry's room through the network manager.
  void buttonself();
  void buttonSelf_ablehnen() {}
  // Puts the room's code on the clipboard, for the player to send to a friend.
  void CopyCode();
  // The label and whether a touch joins or copies, for the room's state.
  void ShowState(ListedRoomState state);

  UIText* buttontext = nullptr;
  UIButton* button = nullptr;
  UIButton* copyButton = nullptr;
  std::string inviteID;  // the room name
  int Players = 0;       // as last listed
  int MaxPlayers = 0;
  ListedRoomState State = ListedRoomState::Open;
};

class ui_invites_list_system : public Component {
 public:
  // How much of the client's list a frame looks at for news of the listed rooms: the whole
  // capped list is seen every eight frames.
  static constexpr std::size_t kFollowedPerFrame = kMaxListedRooms / 8;

  // Work done since the list was made, for tests that hold a frame's work to the screen.
  struct Work {
    std::size_t roomsVisited = 0;  // rooms of the client's list looked at for news
    std::size_t rowsUpdated = 0;   // rows relabelled from the listed rooms
    std::size_t rowsCreated = 0;   // row objects made
  };

  void Start() override;
  // The unseen-invitation mark, the refresh lock's countdown, the entries' room states and
  // the outcome of a join started from the list.
  void Update() override;

  void toggleInviteMenu();
  void button_refresh();
  void ListInvites();
  // The next rowsShown rooms, or the first ones after the last.
  void NextPage();

  std::size_t ListedCount() const { return listed_.size(); }
  std::size_t FirstShown() const { return first_; }
  const ListedRoom* Listed(const std::string& name) const;
  ListedRoomState StateOf(const std::string& name) const;
  const Work& WorkDone() const { return work_; }

  Prefab entryTemplate;              // copied once per row on screen
  GameObject* ui_transform = nullptr;  // parent of the entries
  GameObject* ui_invite_list = nullptr;
  UIButton* ui_refreshbutton = nullptr;
  GameObject* ui_loadingdisplay = nullptr;
  UIText* ui_loadingdisplay_text = nullptr;
  GameObject* ui_inv_notice = nullptr;
  UIText* ui_join_notice = nullptr;  // why a join from the list did not happen
  UIButton* ui_more = nullptr;       // shown when the rooms do not fit on one page
  UIText* ui_hint = nullptr;         // which rooms are shown, or how to join one
  std::vector<ObjRef<button_for_invite_system>> listinvites;  // the rows on screen, top down
  int timeRefresh = 2;
  bool refreshable = true;
  std::size_t rowsShown = 4;
  float entrySpacing = 120.0f;  // pixels between entries, top down

  // Called by an entry after asking to join: remembers the room so a refusal can be explained.
  void OnEntryJoin(const std::string& room);
  // Called by an entry whose code went to the clipboard: the hint line says so.
  void OnEntryCopied(const std::string& room);

 private:
  void StartRefreshCycle();
  void EndRefreshCycle();
  void ShowPage();
  void ShowPageControls();
  void ShowRows();
  void FollowRoomStates();
  void FollowJoin();
  void ExplainRefusal();
  ListedRoomState StateAt(std::size_t at) const;
  IMultiplayerClient* Client() const;

  int cycleTimeRefresh_ = 2;
  int ticksLeft_ = 0;
  float nextTickAt_ = 0.0f;
  std::string joining_;  // a join from the list on its way
  bool joinSent_ = false;
  std::string refused_;  // a refused join whose reason the lobby has yet to tell

  std::vector<ObjRef<button_for_invite_system>> rows_;  // every row made, shown or not
  std::vector<ListedRoom> listed_;
  std::unordered_map<std::string, std::size_t> index_;  // name -> place in listed_
  // The client's list is followed in passes, a slice a frame: seen_[i] is the last pass that
  // found listed_[i]; a room missing from a whole pass is gone.
  std::vector<std::uint32_t> seen_;
  std::uint32_t pass_ = 1;
  bool passing_ = false;
  std::size_t passLeft_ = 0;  // rooms of the client's list this pass has yet to look at
  std::size_t first_ = 0;  // the listed room on the first row
  Work work_;
};

// The list's entry: a button of the overlay with its label, joining the entry's room when
// clicked or touched, and beside it to the right a "Copy" button copyWidth wide for its code.
Prefab RoomEntryTemplate(Vector2 size = {640.0f, 110.0f}, float fontSize = 52.0f, float copyWidth = 180.0f);

// "Code 512 copied", on the hint line after a copy.
std::string CopiedText(const std::string& room);

// "512 1/2", and the room's state after it when it cannot be joined ("512 2/2 full").
std::string RoomEntryLabel(const std::string& name, int players, int maxPlayers, ListedRoomState state);

}  // namespace mb
