#pragma once
// The in-game menu of a game scene: the options sub-menu (sound, music, event texts), the exit
// question, and the rematch panel shown when the match is over. The online and the
// single-player menu differ only in how a rematch is agreed, how the match is left and where
// the win tally comes from.

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Time.h"

namespace mb {

class GameEventHandler;
class GameObject;
class MatchFlow;
class UIText;

class UI_InGame : public Component {
 public:
  explicit UI_InGame(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override { InitializeOptions(); }
  void Update() override {}

  void InitializeOptions();
  void button_toggle_smartmenue();
  void button_toggle_sound();
  void button_toggle_music();
  void button_show_exit_question_toggle();
  void button_show_exit_question_yes();
  void ShowRematchPanel(bool active);
  void button_Request_Rematch();
  virtual void ToogleOpponentRematchRequest(bool rematch);
  void button_Decline_Rematch();
  void button_ToggleText();

  bool RematchPanelShown() const;
  // The opponent's decline mark is up.
  bool OpponentDeclined() const;

  const GameVariant Variant;
  MatchFlow* multiplayerHandler = nullptr;
  MatchFlow*& sp_SingleplayerHandler = multiplayerHandler;
  GameObject* submenue = nullptr;
  GameObject* ui_sound = nullptr;  // shown while sound effects are off
  GameObject* ui_music = nullptr;  // shown while music is off
  GameObject* ui_questionquit = nullptr;
  GameObject* RematchPanel = nullptr;
  GameObject* RequestRematchLocal = nullptr;
  GameObject* DeclineRematchLocal = nullptr;
  GameObject* RequestRematchOpponent = nullptr;
  GameObject* DeclineRematchOpponent = nullptr;
  UIText* WinLoseText = nullptr;
  GameEventHandler* gameeventhandler = nullptr;
  GameObject* UI_Button_OnOff = nullptr;
  bool VoteSelectionSet = false;
  bool withText = true;

 protected:
  void Click();
  bool GameIsDone() const;
  // Online: the room's win counters. Single player: the progression record's.
  virtual void Tally(int& local, int& remote);
  virtual void OnPanelShown() {}
  virtual void AfterLocalRequest(bool wish);
  // Online: the connection closes first.
  virtual void LeaveMatch();
};

class SP_UI_InGame : public UI_InGame {
 public:
  SP_UI_InGame() : UI_InGame(GameVariant::SinglePlayer) {}

  void Update() override;
  // The computer wants a rematch at once; an invented opponent declines a few seconds later.
  void ToogleOpponentRematchRequest(bool rematch) override;
  void DeclineRematch();

  // Game time at which the invented opponent declines; +inf when not scheduled.
  float DeclineAt = kNotScheduled;
  static constexpr float kDeclineMin = 4.0f;
  static constexpr float kDeclineMax = 7.0f;

 protected:
  void Tally(int& local, int& remote) override;
  void OnPanelShown() override;
  void AfterLocalRequest(bool wish) override;
  void LeaveMatch() override {}
};

}  // namespace mb
