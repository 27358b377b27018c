#pragma once
// The screen side of the in-game menu, alike in every game scene: the menu button with its
// options panel and exit question, and the rematch panel with the result, the win tally, the
// experience bar and both players' rematch answers.

#include "engine/Component.h"

namespace mb {

class Engine;
class GameEventHandler;
class GameHandler;
class GameObject;
class MatchFlow;
class SoundHandler;
class UIText;
class UI_ChatBubbleSystem;
class UI_InGame;
class UI_XpHandler;

// Names of the in-game buttons a driver (tests, screenshots) may press.
inline constexpr const char* kMenuButton = "InGameMenuButton";
inline constexpr const char* kDeclineRematchButton = "DeclineRematchButton";
// The rematch panel's mark that the opponent asked for another match.
inline constexpr const char* kOpponentAskedRematchMark = "RequestRematchOpponent";
inline constexpr const char* kLeaveMatchButton = "LeaveMatchButton";
inline constexpr const char* kLeaveYesButton = "LeaveYesButton";
inline constexpr const char* kChatButton = "ChatButton";
// The button of chat message n is named kChatMessageButton + n.
inline constexpr const char* kChatMessageButton = "ChatMessage/";

// Writes the result into the rematch panel's title when the panel comes up.
class RematchPanelLook : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  UI_InGame* menu = nullptr;
  MatchFlow* match = nullptr;
  UIText* Title = nullptr;
  UIText* Score = nullptr;

 private:
  bool shown_ = false;
};

// The chat button, its panel of twelve messages and both players' bubbles.
void BuildChat(Engine& engine, GameObject& canvas, UI_ChatBubbleSystem& chat);

void BuildInGameMenu(Engine& engine, GameObject& canvas, UI_InGame& menu, MatchFlow& match, GameEventHandler& events,
                     UI_XpHandler& xp, GameHandler& board);

// What every game scene lays over the board: the chat, and over it the in-game menu with the
// rematch panel, both sounding through the scene's sound handler.
struct MatchOverlay {
  GameObject& canvas;
  UI_ChatBubbleSystem& chat;
  UI_InGame& menu;
  MatchFlow& match;
  GameEventHandler& events;
  UI_XpHandler& xp;
  GameHandler& board;
  SoundHandler& sound;
};
void BuildMatchOverlay(Engine& engine, const MatchOverlay& parts);

}  // namespace mb
