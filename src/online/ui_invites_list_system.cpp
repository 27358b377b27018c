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

Prefab RoomEntryTemplate(Vector2 size, float fontSize, float copyWidth) {
  return Prefab{"button_for_invite_system", [size, fontSize, copyWidth](GameObject& object) {
                  constexpr Color kText{0.227f, 0.165f, 0.102f, 1.0f};
                  object.AddComponent<UIRect>(size.x, size.y);
                  auto& entry = object.AddComponent<button_for_invite_system>();
                  entry.button = &object.AddComponent<UIButton>();
                  // The labels are children so that they are drawn over their buttons; the
                  // copy button, drawn after the entry, takes the touches on it.
                  SceneWorld& world = object.engine().World();
                  GameObject& label = world.Create("buttontext", &object);
                  entry.buttontext = &label.AddComponent<UIText>();
                  entry.buttontext->fontSize = fontSize;
                  entry.buttontext->color = kText;
                  entry.button->onClick = [&entry] { entry.buttonself(); };
                  GameObject& copy = world.Create("CopyCode", &object);
                  copy.transform.localPosition = {(size.x + copyWidth) / 2.0f + 20.0f, 0.0f, 0.0f};
                  copy.AddComponent<UIRect>(copyWidth, size.y);
                  entry.copyButton = &copy.AddComponent<UIButton>();
                  entry.copyButton->onClick = [&entry] { entry.CopyCode(); };
                  UIText& copyLabel = world.Create("CopyCode/Text", &copy).AddComponent<UIText>();
                  copyLabel.text = "Copy";
                  copyLabel.fontSize = fontSize * 0.8f;
                  copyLabel.color = kText;
                }};
}

std::string CopiedText(const std::string& room) { return "Code " + room + " copied"; }

// Room "4711" with 1 of 2 players gives "4711 1/2"; once filled it gives "4711 2/2 full".
std::string RoomEntryLabel(const std::string& name, int players, int maxPlayers, ListedRoomState state) {
  return name + " " + std::to_string(players) + "/" + std::to_string(maxPlayers) + StateSuffix(state);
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

void button_for_invite_system::CopyCode() {
  engine().Platform().SetClipboardText(inviteID);
  for (GameObject* at = &gameObject(); at; at = at->transform.Parent()) {
    if (auto* list = at->GetComponent<ui_invites_list_system>()) {
      list->OnEntryCopied(inviteID);
      break;
    }
  }
}

void button_for_invite_system::ShowState(ListedRoomState state) {
  State = state;
  if (buttontext) {
    std::string label = RoomEntryLabel(inviteID, Players, MaxPlayers, state);
    if (buttontext->text != label) buttontext->text = std::move(label);
  }
  if (button) button->interactable = state == ListedRoomState::Open;
  if (copyButton) copyButton->interactable = state == ListedRoomState::Open;
}

// Looked up each time: the list may be asked for before its first frame, and the network
// manager may go before it.
IMultiplayerClient* ui_invites_list_system::Client() const {
  NetworkManager* network = NetworkManager::Instance(engine());
  return network ? network->Client() : nullptr;
}

void ui_invites_list_system::Start() { ShowPageControls(); }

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

// Takes in the client's list, which keeps no more than kMaxListedRooms (nor does the list, were
// another client to keep more), and shows its first page.
void ui_invites_list_system::ListInvites() {
  GPInvitationHandler::Instance(engine()).HasUnseenInvitations = false;
  refused_.clear();
  static const std::vector<RoomInfo> kNoRooms;
  IMultiplayerClient* client = Client();
  const std::vector<RoomInfo>& rooms = client ? client->RoomList() : kNoRooms;
  const std::size_t taken = std::min(rooms.size(), kMaxListedRooms);
  listed_.clear();
  index_.clear();
  listed_.reserve(taken);
  index_.reserve(taken);
  for (std::size_t i = 0; i < taken; ++i) {
    const RoomInfo& room = rooms[i];
    if (!index_.emplace(room.Name, listed_.size()).second) continue;
    listed_.push_back({room.Name, room.PlayerCount, room.MaxPlayers, room.IsOpen});
  }
  // The list just read counts as the last whole pass over it.
  ++pass_;
  passing_ = false;
  seen_.assign(listed_.size(), pass_ - 1);
  Log().Info(Logger::Text(listed_.size(), "Räume gefunden"));
  Show(ui_invite_list, true);
  first_ = 0;
  ShowPage();
}

void ui_invites_list_system::NextPage() {
  first_ += rowsShown;
  if (first_ >= listed_.size()) first_ = 0;
  ShowPage();
}

const ListedRoom* ui_invites_list_system::Listed(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &listed_[it->second];
}

ListedRoomState ui_invites_list_system::StateOf(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? ListedRoomState::Gone : StateAt(it->second);
}

ListedRoomState ui_invites_list_system::StateAt(std::size_t at) const {
  if (seen_[at] + 1 < pass_) return ListedRoomState::Gone;
  const ListedRoom& room = listed_[at];
  if (!room.IsOpen) return ListedRoomState::Closed;
  if (room.MaxPlayers > 0 && room.Players >= room.MaxPlayers) return ListedRoomState::Full;
  return ListedRoomState::Open;
}

// Shows the page's rooms in the first rows, making rows as the page needs them (at most
// rowsShown, kept for later pages) and hiding the rest.
void ui_invites_list_system::ShowPage() {
  const std::size_t count = first_ < listed_.size() ? std::min(rowsShown, listed_.size() - first_) : 0;
  while (rows_.size() < count && entryTemplate) {
    GameObject& object = engine().World().Instantiate(entryTemplate, {}, Quaternion::Identity(), ui_transform);
    object.transform.localPosition = {0.0f, -entrySpacing * static_cast<float>(rows_.size()), 0.0f};
    ++work_.rowsCreated;
    auto* entry = object.GetComponentInChildren<button_for_invite_system>();
    if (!entry) {
      engine().World().Destroy(object);
      break;
    }
    rows_.emplace_back(entry);
  }
  listinvites.assign(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows_.size())));
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row]) rows_[row]->gameObject().SetActive(row < count);
  }
  ShowRows();
  ShowPageControls();
}

void ui_invites_list_system::ShowPageControls() {
  const std::size_t count = listed_.size();
  if (ui_more) ui_more->gameObject().SetActive(count > rowsShown);
  if (!ui_hint) return;
  const std::string text = count > rowsShown ? "Rooms " + std::to_string(first_ + 1) + " to " +
                                                   std::to_string(std::min(count, first_ + rowsShown)) + " of " +
                                                   std::to_string(count)
                                             : "Touch a friend's room to join it";
  if (ui_hint->text != text) ui_hint->text = text;
}

void ui_invites_list_system::ShowRows() {
  for (std::size_t row = 0; row < listinvites.size(); ++row) {
    button_for_invite_system* entry = listinvites[row].get();
    const std::size_t at = first_ + row;
    if (!entry || at >= listed_.size()) continue;
    const ListedRoom& room = listed_[at];
    entry->inviteID = room.Name;
    entry->Players = room.Players;
    entry->MaxPlayers = room.MaxPlayers;
    entry->ShowState(StateAt(at));
    ++work_.rowsUpdated;
  }
}

// The list is built only by a refresh; its rooms still follow what became of them. Each frame
// looks at the next slice of the client's list, as far as the part the list was taken from.
// A pass runs from the end to the front: the client closes the gaps of rooms that went by
// moving later rooms forward, so a room still to be looked at cannot slip behind the pass.
void ui_invites_list_system::FollowRoomStates() {
  IMultiplayerClient* client = Client();
  if (!client || !client->InLobby() || listed_.empty()) return;
  const std::vector<RoomInfo>& rooms = client->RoomList();
  const std::size_t end = std::min(rooms.size(), kMaxListedRooms);
  if (!passing_) {
    passLeft_ = end;
    passing_ = true;
  }
  passLeft_ = std::min(passLeft_, end);
  for (std::size_t n = 0; n < kFollowedPerFrame && passLeft_ > 0; ++n) {
    const RoomInfo& room = rooms[--passLeft_];
    ++work_.roomsVisited;
    auto it = index_.find(room.Name);
    if (it == index_.end()) continue;
    ListedRoom& listed = listed_[it->second];
    listed.Players = room.PlayerCount;
    listed.MaxPlayers = room.MaxPlayers;
    listed.IsOpen = room.IsOpen;
    seen_[it->second] = pass_;
  }
  if (passLeft_ == 0) {
    passing_ = false;
    ++pass_;
  }
  ShowRows();
}

void ui_invites_list_system::OnEntryCopied(const std::string& room) {
  Log().Info(CopiedText(room));
  if (ui_hint) ui_hint->text = CopiedText(room);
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
  if (!refused_.empty()) ExplainRefusal();
  if (joining_.empty()) return;
  if (client->State() == ClientState::Joining) {
    joinSent_ = true;
    return;
  }
  if (client->InRoom()) {
    joining_.clear();
    return;
  }
  if (!joinSent_ || !client->InLobby()) return;
  refused_ = joining_;
  joining_.clear();
  ExplainRefusal();
}

// The refusal may come before the lobby's news of the room that filled, closed or went: until
// that news is in, the notice says only that the join failed.
void ui_invites_list_system::ExplainRefusal() {
  const ListedRoomState state = StateOf(refused_);
  const std::string text = RefusalText(refused_, state);
  if (ui_join_notice && ui_join_notice->text != text) {
    ui_join_notice->text = text;
    Log().Info(text);
  }
  if (state != ListedRoomState::Open) refused_.clear();
}

}  // namespace mb
