/*
 * Shows the lobby's rooms as a column of buttons, joins the one pressed and explains a join that
 * failed. A refresh rebuilds the entries from the client's room list, then counts down before it
 * accepts another; in between, Update rewrites their counts and states in place. A pressed entry
 * first asks the network manager to join and then tells the list. From there the list follows the
 * client's state over several frames through joining_, joinSent_ and refused_, until the player is
 * in the room or back in the lobby.
 */
#include "online/ui_invites_list_system.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/GPInvitationHandler.h"
#include "online/NetworkManager.h"

namespace mb {
namespace {

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The room name is the key. The result points into the vector passed in, so it must not be kept
// beyond a change to that vector; null means no room has that name.
const RoomInfo* FindRoom(const std::vector<RoomInfo>& rooms, const std::string& name) {
  auto it = std::find_if(rooms.begin(), rooms.end(), [&](const RoomInfo& r) { return r.Name == name; });
  return it == rooms.end() ? nullptr : &*it;
}

const char* StateSuffix(ListedRoomState state) {
  switch (state) {
    case ListedRoomState::Full: return " full";
    case ListedRoomState::Closed: return " closed";
    case ListedRoomState::Gone: return " gone";
    case ListedRoomState::Open: break;
  }
  return "";
}

std::string RefusalText(const std::string& room, ListedRoomState state) {
  switch (state) {
    case ListedRoomState::Full: return "Room " + room + " has just filled up.";
    case ListedRoomState::Closed: return "Room " + room + " is closed.";
    case ListedRoomState::Gone: return "Room " + room + " is gone.";
    case ListedRoomState::Open: break;
  }
  return "Room " + room + " could not be joined.";
}

}  // namespace

Prefab RoomEntryTemplate(Vector2 size, float fontSize) {
  return Prefab{"button_for_invite_system", [size, fontSize](GameObject& object) {
                  object.AddComponent<UIRect>(size.x, size.y);
                  auto& entry = object.AddComponent<button_for_invite_system>();
                  entry.button = &object.AddComponent<UIButton>();
                  // The label is a child so that it is drawn over the button.
                  GameObject& label = object.engine().World().Create("buttontext", &object);
                  entry.buttontext = &label.AddComponent<UIText>();
                  entry.buttontext->fontSize = fontSize;
                  entry.buttontext->color = Color{0.227f, 0.165f, 0.102f, 1.0f};
                  // entry is a reference, so the lambda refers to the component itself and not to
                  // a local that ends with this builder.
                  entry.button->onClick = [&entry] { entry.buttonself(); };
                }};
}

// Room "4711" with 1 of 2 players gives "4711 1/2"; once filled it gives "4711 2/2 full".
std::string RoomEntryLabel(const std::string& name, int players, int maxPlayers, ListedRoomState state) {
  return name + " " + std::to_string(players) + "/" + std::to_string(maxPlayers) + StateSuffix(state);
}

// The order decides the answer: a closed room that is also full reports Closed. A MaxPlayers of 0
// means no limit, so such a room is never Full, while 2 players of 2 is.
ListedRoomState StateOfListedRoom(const std::vector<RoomInfo>& rooms, const std::string& name) {
  const RoomInfo* room = FindRoom(rooms, name);
  if (!room) return ListedRoomState::Gone;
  if (!room->IsOpen) return ListedRoomState::Closed;
  if (room->MaxPlayers > 0 && room->PlayerCount >= room->MaxPlayers) return ListedRoomState::Full;
  return ListedRoomState::Open;
}

// JoinRoom has to come first, because OnEntryJoin reads the client's state to see whether the join
// is already under way. The list is found by climbing the parents; an entry outside any list still
// joins, but nothing follows the outcome.
void button_for_invite_system::buttonself() {
  NetworkManager* network = NetworkManager::Instance(engine());
  if (!network) return;
  network->JoinRoom(inviteID);
  for (GameObject* at = &gameObject(); at; at = at->transform.Parent()) {
    if (auto* list = at->GetComponent<ui_invites_list_system>()) {
      list->OnEntryJoin(inviteID);
      break;
    }
  }
}

void button_for_invite_system::ShowState(ListedRoomState state) {
  State = state;
  if (buttontext) buttontext->text = RoomEntryLabel(inviteID, Players, MaxPlayers, state);
  if (button) button->interactable = state == ListedRoomState::Open;
}

// Looked up each time: the list may be asked for before its first frame, and the network
// manager may go before it.
IMultiplayerClient* ui_invites_list_system::Client() const {
  NetworkManager* network = NetworkManager::Instance(engine());
  return network ? network->Client() : nullptr;
}

void ui_invites_list_system::Update() {
  Show(ui_inv_notice, GPInvitationHandler::Instance(engine()).HasUnseenInvitations);
  // Catches up after a slow frame: if 2.5 seconds have passed since the cycle began, two ticks run
  // at once. Adding 1 to nextTickAt_, instead of restarting from the current time, keeps late
  // frames from stretching the countdown.
  while (ticksLeft_ > 0 && Time().time >= nextTickAt_) {
    --timeRefresh;
    Log().Info("Durschlauf");
    if (--ticksLeft_ > 0) {
      if (ui_loadingdisplay_text) ui_loadingdisplay_text->text = "Loading... " + std::to_string(timeRefresh);
      nextTickAt_ += 1.0f;
    } else {
      EndRefreshCycle();
    }
  }
  FollowRoomStates();
  FollowJoin();
}

void ui_invites_list_system::toggleInviteMenu() {
  if (ui_invite_list) ui_invite_list->SetActive(!ui_invite_list->ActiveSelf());
  if (refreshable) StartRefreshCycle();
}

void ui_invites_list_system::button_refresh() {
  if (refreshable) StartRefreshCycle();
}

// The ticks count timeRefresh itself down, so its starting value is saved for EndRefreshCycle to
// restore. With 3, the text reads 3, 2, 1 and the third tick ends the cycle. With 0 or less the
// rooms are still listed, but the cycle ends at once.
void ui_invites_list_system::StartRefreshCycle() {
  refreshable = false;
  Show(ui_loadingdisplay, true);
  if (ui_refreshbutton) ui_refreshbutton->gameObject().SetActive(false);
  ListInvites();
  cycleTimeRefresh_ = timeRefresh;
  ticksLeft_ = timeRefresh;
  nextTickAt_ = Time().time + 1.0f;
  if (ui_loadingdisplay_text) ui_loadingdisplay_text->text = "Loading... " + std::to_string(timeRefresh);
  if (ticksLeft_ <= 0) EndRefreshCycle();
}

void ui_invites_list_system::EndRefreshCycle() {
  ticksLeft_ = 0;
  refreshable = true;
  Show(ui_loadingdisplay, false);
  if (ui_refreshbutton) ui_refreshbutton->gameObject().SetActive(true);
  timeRefresh = cycleTimeRefresh_;
}

void ui_invites_list_system::ListInvites() {
  GPInvitationHandler::Instance(engine()).HasUnseenInvitations = false;
  refused_.clear();
  for (auto& entry : listinvites) {
    if (entry) engine().World().Destroy(entry->gameObject());
  }
  listinvites.clear();
  static const std::vector<RoomInfo> kNoRooms;
  IMultiplayerClient* client = Client();
  const std::vector<RoomInfo>& rooms = client ? client->RoomList() : kNoRooms;
  Log().Info(Logger::Text(rooms.size(), "Räume gefunden"));
  Show(ui_invite_list, true);
  if (!entryTemplate) return;
  for (const RoomInfo& room : rooms) {
    GameObject& object = engine().World().Instantiate(entryTemplate, {}, Quaternion::Identity(), ui_transform);
    // Uses the number of entries kept so far, so an instance without the entry component leaves no
    // gap. The first sits at 0 and the third at -2 * entrySpacing.
    object.transform.localPosition = {0.0f, -entrySpacing * static_cast<float>(listinvites.size()), 0.0f};
    auto* entry = object.GetComponentInChildren<button_for_invite_system>();
    if (!entry) continue;
    entry->inviteID = room.Name;
    entry->Players = room.PlayerCount;
    entry->MaxPlayers = room.MaxPlayers;
    entry->ShowState(StateOfListedRoom(rooms, room.Name));
    listinvites.emplace_back(entry);
  }
}

// The list is built only by a refresh; its entries still show what became of their rooms.
void ui_invites_list_system::FollowRoomStates() {
  IMultiplayerClient* client = Client();
  // Outside the lobby the entries keep their last state instead of being judged by a room list
  // that may not be current.
  if (!client || !client->InLobby()) return;
  const std::vector<RoomInfo>& rooms = client->RoomList();
  for (auto& ref : listinvites) {
    if (button_for_invite_system* entry = ref.get()) {
      // A room no longer listed keeps its last counts, so its label can read "4711 1/2 gone".
      if (const RoomInfo* room = FindRoom(rooms, entry->inviteID)) {
        entry->Players = room->PlayerCount;
        entry->MaxPlayers = room->MaxPlayers;
      }
      entry->ShowState(StateOfListedRoom(rooms, entry->inviteID));
    }
  }
}

void ui_invites_list_system::OnEntryJoin(const std::string& room) {
  joining_ = room;
  // Without a lobby yet the request waits in the network manager and goes out later.
  IMultiplayerClient* client = Client();
  joinSent_ = client && client->State() == ClientState::Joining;
  refused_.clear();
  if (ui_join_notice) ui_join_notice->text.clear();
}

// A join from the list either ends in the room or back in the lobby; the latter is explained
// by what the lobby says of the room.
void ui_invites_list_system::FollowJoin() {
  IMultiplayerClient* client = Client();
  if (!client) return;
  if (!refused_.empty()) ExplainRefusal(*client);
  if (joining_.empty()) return;
  if (client->State() == ClientState::Joining) {
    joinSent_ = true;
    return;
  }
  if (client->InRoom()) {
    joining_.clear();
    return;
  }
  // Being in the lobby proves a refusal only after the join was seen under way; before that, the
  // request may still be waiting to go out.
  if (!joinSent_ || !client->InLobby()) return;
  // The name moves to refused_ so that later frames can go on refining the explanation after the
  // join itself is over.
  refused_ = joining_;
  joining_.clear();
  ExplainRefusal(*client);
}

// The refusal may come before the lobby's news of the room that filled, closed or went: until
// that news is in, the notice says only that the join failed.
void ui_invites_list_system::ExplainRefusal(IMultiplayerClient& client) {
  const ListedRoomState state = StateOfListedRoom(client.RoomList(), refused_);
  const std::string text = RefusalText(refused_, state);
  // This runs again on later frames, so comparing first keeps the same sentence from being logged
  // repeatedly.
  if (ui_join_notice && ui_join_notice->text != text) {
    ui_join_notice->text = text;
    Log().Info(text);
  }
  // Open is the one state that explains nothing, so the name is kept for another look. If "4711"
  // is still listed at 1/2, the notice says it could not be joined; when the list shows 2/2, it
  // changes to filled up and the follow-up ends.
  if (state != ListedRoomState::Open) refused_.clear();
}

}  // namespace mb
