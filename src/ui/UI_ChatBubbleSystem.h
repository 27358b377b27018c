#pragma once
// Quick-chat: twelve canned messages, each shown for three seconds in a bubble beside the
// sender's plate and, on the other side, beside the opponent's. Online only the message's
// number travels; in single player the computer now and then answers from a reply table.

#include <array>
#include <string>
#include <vector>

#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class GameObject;
class MatchFlow;
class SoundHandler;
enum class GameSound : int;
class UIButton;
class UIText;

inline constexpr int kChatCount = 12;

class UI_ChatBubbleSystem : public Component {
 public:
  explicit UI_ChatBubbleSystem(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  // Hides bubbles whose time is up.
  void Update() override;

  void button_ChatButtons();
  virtual void button_chat_send(int x);
  // Shows message x in the opponent's bubble; a number outside the table is logged and dropped.
  void bubble_received(int x);
  void disableBubbleLocal();
  void disableBubbleRemote();

  // The texts by number, the same on every device.
  static const std::array<const char*, kChatCount>& Texts();

  const GameVariant Variant;
  MatchFlow* multiplayerHandler = nullptr;
  SoundHandler* soundHandler = nullptr;
  SoundHandler*& sp_SoundHandler = soundHandler;
  GameObject* ui_chatbubbleButtons = nullptr;
  UIButton* button_chat = nullptr;
  GameObject* ui_chat_bubble_local = nullptr;
  GameObject* ui_chat_bubble_remote = nullptr;
  UIText* ui_chat_bubble_local_text = nullptr;
  UIText* ui_chat_bubble_remote_text = nullptr;
  float bubbleTime = 3.0f;
  bool cooldown_local = false;
  std::array<std::string, kChatCount> chats;
  bool ChatMessageDialogOpen = false;

 protected:
  // Shows the local bubble unless one is still up; true when it did.
  void ShowLocal(int x);
  void Play(GameSound sound, float onlineVolume, float singlePlayerVolume);

 private:
  float localHideAt_ = -1.0f;
  std::vector<float> remoteHidesAt_;  // scheduled hides are never cancelled
};

class SP_UI_ChatBubbleSystem : public UI_ChatBubbleSystem {
 public:
  SP_UI_ChatBubbleSystem() : UI_ChatBubbleSystem(GameVariant::SinglePlayer) {}

  void Update() override;
  void button_chat_send(int x) override;
  // A whole number from minRange to maxRange, the ends half as likely as the inner values.
  int GetRandomInt(int minRange, int maxRange);
  // The computer's answer to message x for the draw r, or -1 for none.
  static int Reply(int x, int r);
  // n of the draw GetRandomInt(0, n) for message x; -1 when x gets no answer.
  static int ReplyRange(int x);

  bool ResponseChatMessage = false;
  float ResponseTime = 0.0f;
  int LastChatIndex = -1;
  int MaxAnswers = 3;
  int AnswerCount = 0;
};

}  // namespace mb
