/*
 * Shows canned chat messages in two bubbles, one for the local player and one for the opponent,
 * and hides them again by game time. A send goes through ShowLocal, which shows the bubble and
 * locks the chat button until Update finds that its time is up; the online class then sends the
 * message number through NetworkManager. The single-player class may instead schedule a reply,
 * which its Update looks up in the reply table and passes to bubble_received. Start has to run
 * first, because it fills chats with the texts.
 */
#include "ui/UI_ChatBubbleSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Rounding.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"
#include "online/MatchProtocol.h"
#include "online/NetworkManager.h"
#include "ui/UIHelpers.h"

namespace mb {

namespace {
constexpr GameSound kChatButtonSound = GameSound::Click;
constexpr GameSound kChatMessageSound = GameSound::Uplift;
}  // namespace

using ui::SetShown;
using ui::SetText;

const std::array<const char*, kChatCount>& UI_ChatBubbleSystem::Texts() {
  static const std::array<const char*, kChatCount> texts = {
      "Good luck!", "Good turn!", "Wow!", "Thanks!", "Good game!", "Ooops",
      "Hello!",     "Bye!",       "Revanche!", "No problem!", "Okay", "Hahaha!"};
  return texts;
}

void UI_ChatBubbleSystem::Start() {
  std::copy(Texts().begin(), Texts().end(), chats.begin());
  SetShown(ui_chatbubbleButtons, false);
  SetShown(ui_chat_bubble_local, false);
  SetShown(ui_chat_bubble_remote, false);
}

void UI_ChatBubbleSystem::Play(GameSound sound, float onlineVolume, float singlePlayerVolume) {
  if (soundHandler) {
    soundHandler->PlayAudioClip(sound, Variant == GameVariant::Online ? onlineVolume : singlePlayerVolume, 1.0f);
  }
}

void UI_ChatBubbleSystem::Update() {
  const float now = Time().time;
  // A negative localHideAt_ means no hide is scheduled, so each bubble is hidden once and the
  // cooldown is released with it.
  if (localHideAt_ >= 0.0f && now >= localHideAt_) {
    localHideAt_ = -1.0f;
    disableBubbleLocal();
  }
  // Hide times that have passed are dropped in one go, so several due in the same frame hide the
  // bubble once.
  const auto due = std::remove_if(remoteHidesAt_.begin(), remoteHidesAt_.end(), [now](float at) { return now >= at; });
  if (due != remoteHidesAt_.end()) {
    remoteHidesAt_.erase(due, remoteHidesAt_.end());
    disableBubbleRemote();
  }
}

void UI_ChatBubbleSystem::button_ChatButtons() {
  const bool open = !ui::IsShown(ui_chatbubbleButtons);
  SetShown(ui_chatbubbleButtons, open);
  Play(kChatButtonSound, 0.1f, 0.12f);
  ChatMessageDialogOpen = open;
}

void UI_ChatBubbleSystem::ShowLocal(int x) {
  // The range test keeps x from indexing outside chats, and the cooldown keeps a visible bubble
  // from being overwritten.
  if (cooldown_local || x < 0 || x >= kChatCount) {
    return;
  }
  SetText(ui_chat_bubble_local_text, chats[static_cast<std::size_t>(x)]);
  SetShown(ui_chat_bubble_local, true);
  localHideAt_ = Time().time + bubbleTime;
  cooldown_local = true;
  SetShown(ui_chatbubbleButtons, false);
  if (button_chat) {
    button_chat->interactable = false;
  }
}

void UI_ChatBubbleSystem::button_chat_send(int x) {
  ShowLocal(x);
  if (NetworkManager* network = NetworkManager::Instance(engine())) {
    network->Send(ChatMessageRecievedCall{x});
  }
  ChatMessageDialogOpen = false;
  Play(kChatMessageSound, 0.0175f, 0.12f);
}

void UI_ChatBubbleSystem::bubble_received(int x) {
  if (x < 0 || x >= kChatCount) {
    Log().Warning("Chat message number " + std::to_string(x) + " is not one of the " +
                  std::to_string(kChatCount) + "; ignored");
    return;
  }
  SetText(ui_chat_bubble_remote_text, chats[static_cast<std::size_t>(x)]);
  SetShown(ui_chat_bubble_remote, true);
  remoteHidesAt_.push_back(Time().time + bubbleTime);
  Play(kChatMessageSound, 0.0175f, 0.12f);
}

void UI_ChatBubbleSystem::disableBubbleLocal() {
  SetShown(ui_chat_bubble_local, false);
  cooldown_local = false;
  if (button_chat) {
    button_chat->interactable = true;
  }
}

void UI_ChatBubbleSystem::disableBubbleRemote() { SetShown(ui_chat_bubble_remote, false); }

int SP_UI_ChatBubbleSystem::GetRandomInt(int minRange, int maxRange) {
  // For 0 to 2 the draw lies between 100 and 102: 101.4 becomes 1.4 and rounds to 1, while 0 comes
  // only from the half step below 0.5.
  const float drawn = Random().Range(static_cast<float>(minRange + 100), static_cast<float>(maxRange + 100));
  return RoundToInt(drawn - 100.0f);
}

namespace {
struct ReplyRow {
  int message;
  std::vector<int> replies;  // by the draw 0 .. n
};
// Numbers: 0 Good luck, 2 Wow, 3 Thanks, 4 Good game, 5 Ooops, 6 Hello, 9 No problem, 10 Okay,
// 11 Hahaha.
const std::vector<ReplyRow>& ReplyTable() {
  // A reply listed twice comes up more often: message 1 is answered with 5 for the draws 2 and 3,
  // together half of the time. A message without a row, such as 7, gets no answer.
  static const std::vector<ReplyRow> table = {
      {0, {0, 3, 10}},     {1, {3, 10, 5, 5}}, {2, {9, 10, 11, 2}}, {3, {9, 5, 10}},
      {4, {4, 9, 10}},     {6, {6, 0}},        {11, {2, 5, 10, 11, 9}}};
  return table;
}
const ReplyRow* RowOf(int x) {
  for (const ReplyRow& row : ReplyTable()) {
    if (row.message == x) {
      return &row;
    }
  }
  return nullptr;
}
}  // namespace

int SP_UI_ChatBubbleSystem::ReplyRange(int x) {
  const ReplyRow* row = RowOf(x);
  // The highest valid draw is one less than the row's length: message 6 has two replies, so the
  // result is 1 and Reply accepts 0 or 1.
  return row ? static_cast<int>(row->replies.size()) - 1 : -1;
}

int SP_UI_ChatBubbleSystem::Reply(int x, int r) {
  const ReplyRow* row = RowOf(x);
  if (!row || r < 0 || r >= static_cast<int>(row->replies.size())) {
    return -1;
  }
  return row->replies[static_cast<std::size_t>(r)];
}

void SP_UI_ChatBubbleSystem::button_chat_send(int x) {
  ShowLocal(x);
  ChatMessageDialogOpen = false;
  Play(kChatMessageSound, 0.0175f, 0.12f);
  LastChatIndex = x;
  // About one send in four schedules a reply, due two to five seconds later. LastChatIndex is
  // replaced by each send, so a reply still pending answers the newest message.
  if (Random().Range(0.0f, 100.0f) < 25.0f) {
    ResponseChatMessage = true;
    ResponseTime = Time().time + Random().Range(2.0f, 5.0f);
  }
}

void SP_UI_ChatBubbleSystem::Update() {
  UI_ChatBubbleSystem::Update();
  if (AnswerCount > MaxAnswers || !ResponseChatMessage || Time().time < ResponseTime) {
    return;
  }
  const int n = ReplyRange(LastChatIndex);
  if (n >= 0) {
    bubble_received(Reply(LastChatIndex, GetRandomInt(0, n)));
  }
  ResponseTime = 0.0f;
  LastChatIndex = -1;
  ResponseChatMessage = false;
  ++AnswerCount;
}

}  // namespace mb
