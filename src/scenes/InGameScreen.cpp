/*
 * Builds the widgets laid over a running match and ties them to the handlers that act on them.
 * BuildMatchOverlay is the entry for a whole scene: it hands out the sound and match handlers,
 * builds the chat, then the menu and rematch panels, and preloads the pictures last. Control runs
 * from a button's callback into the menu or chat object, which shows and hides objects through the
 * pointers stored here. Small components then read those shown flags back on Update to set the
 * dimming, the switch labels and the result text. The callbacks hold references, so the menu and
 * chat objects must outlive the buttons.
 */
#include "scenes/InGameScreen.h"

#include <string>

#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "match/MatchFlow.h"
#include "profile/UI_XpHandler.h"
#include "scenes/GameScreen.h"
#include "scenes/ScreenParts.h"
#include "ui/UI_ChatBubbleSystem.h"
#include "ui/UI_InGame.h"

namespace mb {

namespace {

// Shared by the "Rematch!" marks and the title of a won match, so changing it recolours both.
constexpr Color kYes = palette::kWon;

// Shows its own picture exactly while the target object is shown.
class FollowShown : public Component {
 public:
  bool OnlyShows() const override { return true; }
  // Switches the image and not the object: the panel is a child of this object, so deactivating
  // the object would take the panel along. Without a target the picture stays off.
  void Update() override {
    if (auto* image = gameObject().GetComponent<UIImage>()) {
      image->enabled = target && target->ActiveSelf();
    }
  }
  GameObject* target = nullptr;
};

// A panel over a dimmed screen; the returned object is the panel, the dimming its parent, and
// both show and hide together.
GameObject& Panel(SceneWorld& world, const char* name, GameObject& canvas, Vector3 at, Vector2 size) {
  // The dimming covers the 1080 by 1920 canvas from its middle, which makes (540, 960) the origin
  // for the panel below it. Callers still pass canvas coordinates, and the subtraction turns them
  // into an offset: {540, 960} becomes {0, 0}.
  UIImage& dim = ScreenImage(world, std::string(name) + "/Dim", &canvas, "Scene/Margin", {540.0f, 960.0f, 0.0f},
                             {1080.0f, 1920.0f});
  dim.color = Color{0.0f, 0.0f, 0.0f, 0.5f};
  // Off from the start, to match the panel that is hidden below, so no dimming shows before
  // FollowShown first runs.
  dim.enabled = false;
  GameObject& panel =
      ScreenImage(world, name, &dim.gameObject(), "UI/Panel", {at.x - 540.0f, at.y - 960.0f, 0.0f}, size).gameObject();
  dim.gameObject().AddComponent<FollowShown>().target = &panel;
  // Callers receive the panel hidden and fill it in that state. Showing it later takes only
  // SetActive on the panel, as the dimming follows by itself.
  panel.SetActive(false);
  return panel;
}

// A switch's button says its state either way ("Sound: on", "Sound: off"), read from the off-mark
// that the menu shows and hides.
class SwitchLabel : public Component {
 public:
  void Update() override {
    // A missing off-mark counts as on. With the name "Sound" and the mark active the label becomes
    // "Sound: off".
    const std::string text = name + (offMark && offMark->ActiveSelf() ? ": off" : ": on");
    // The label is written only when the state has changed, so an idle switch leaves the button
    // alone.
    if (button->label != text) button->label = text;
  }
  UIButton* button = nullptr;
  GameObject* offMark = nullptr;
  std::string name;
};

// A switch row of the options panel: the button, which says the state, and the off-mark the
// menu shows while the switch is off (the state it keeps; the button's label shows it).
GameObject& SwitchRow(SceneWorld& world, GameObject& panel, const std::string& name, const std::string& label,
                      float y, std::function<void()> onClick) {
  UIButton& button = ScreenButton(world, name, &panel, label, {0.0f, y, 0.0f}, {520.0f, 120.0f}, std::move(onClick));
  // The mark gets no text here. It serves as the on/off flag, and its object is what the caller
  // hands to the menu, so it must stay a separate object from the button.
  UIText& mark = ScreenLabel(world, name + "/Off", &panel, {0.0f, y, 0.0f}, 40.0f, palette::kBad, true);
  auto& state = button.gameObject().AddComponent<SwitchLabel>();
  state.button = &button;
  state.offMark = &mark.gameObject();
  state.name = label;
  return mark.gameObject();
}

void BuildOptions(SceneWorld& world, GameObject& canvas, UI_InGame& menu) {
  // The panel is 1040 high, so offsets from its middle run from 520 down to -520; the title at 410
  // and the close button at -380 both fit within that.
  GameObject& panel = Panel(world, "InGameOptions", canvas, {540.0f, 960.0f, 0.0f}, {760.0f, 1040.0f});
  menu.submenue = &panel;
  ScreenLabel(world, "InGameOptionsTitle", &panel, {0.0f, 410.0f, 0.0f}, 60.0f, palette::kPanelText, true).text =
      "Options";
  menu.ui_sound = &SwitchRow(world, panel, "SoundSwitch", "Sound", 250.0f, [&menu] { menu.button_toggle_sound(); });
  menu.ui_music = &SwitchRow(world, panel, "MusicSwitch", "Music", 100.0f, [&menu] { menu.button_toggle_music(); });
  menu.UI_Button_OnOff =
      &SwitchRow(world, panel, "TextSwitch", "Event texts", -50.0f, [&menu] { menu.button_ToggleText(); });
  // Hiding the mark makes SwitchLabel read "Event texts: on" as the starting state. The sound and
  // music marks are not set here.
  menu.UI_Button_OnOff->SetActive(false);
  ScreenButton(world, kLeaveMatchButton, &panel, "Leave match", {0.0f, -220.0f, 0.0f}, {440.0f, 120.0f},
               [&menu] { menu.button_show_exit_question_toggle(); });
  ScreenButton(world, "CloseOptionsButton", &panel, "Back to the game", {0.0f, -380.0f, 0.0f}, {520.0f, 120.0f},
               [&menu] { menu.button_toggle_smartmenue(); });

  // The question hangs on the canvas and not below the options panel, so it has its own dimming
  // and does not vanish merely because the options are hidden. "Leave match" and "Stay" call the
  // same toggle, one to open it and one to close it.
  GameObject& question = Panel(world, "ExitQuestion", canvas, {540.0f, 960.0f, 0.0f}, {760.0f, 460.0f});
  menu.ui_questionquit = &question;
  ScreenLabel(world, "ExitQuestionText", &question, {0.0f, 110.0f, 0.0f}, 54.0f, palette::kPanelText, true).text =
      "Leave this match?";
  ScreenButton(world, kLeaveYesButton, &question, "Leave", {-170.0f, -80.0f, 0.0f}, {300.0f, 130.0f},
               [&menu] { menu.button_show_exit_question_yes(); });
  ScreenButton(world, "LeaveNoButton", &question, "Stay", {170.0f, -80.0f, 0.0f}, {300.0f, 130.0f},
               [&menu] { menu.button_show_exit_question_toggle(); });
}

GameObject& Mark(SceneWorld& world, GameObject& panel, const std::string& name, Vector3 at, const char* text,
                 Color color) {
  UIText& mark = ScreenLabel(world, name, &panel, at, 40.0f, color, true);
  mark.text = text;
  // Marks start hidden, so a fresh panel shows no answer from either side.
  mark.gameObject().SetActive(false);
  return mark.gameObject();
}

void BuildExperienceBar(SceneWorld& world, GameObject& panel, UI_XpHandler& xp, GameHandler& board) {
  ScreenImage(world, "XpBadgeNow", &panel, "UI/LevelBadge", {-360.0f, 60.0f, 0.0f}, {110.0f, 110.0f});
  ScreenImage(world, "XpBadgeNext", &panel, "UI/LevelBadge", {360.0f, 60.0f, 0.0f}, {110.0f, 110.0f});
  xp.ActualLevelText = &ScreenLabel(world, "ActualLevelText", &panel, {-360.0f, 60.0f, 0.0f}, 46.0f, palette::kWhite, true);
  xp.NextLevelText = &ScreenLabel(world, "NextLevelText", &panel, {360.0f, 60.0f, 0.0f}, 46.0f, palette::kWhite, true);
  xp.ActualLevelText->outline = 3.0f;
  xp.NextLevelText->outline = 3.0f;
  UIImage& track = ScreenImage(world, "XpTrack", &panel, "UI/LeadTrack", {0.0f, 60.0f, 0.0f}, {560.0f, 60.0f});
  track.color = Color{1.0f, 1.0f, 1.0f, 0.6f};
  // The bar is 540 by 44 inside a track of 560 by 60, which leaves a rim of 10 at the ends and 8
  // above and below. It is created after the track and starts empty until the handler sets
  // fillAmount.
  UIImage& bar = ScreenImage(world, "XpProgressBar", &panel, "UI/Button/Hover", {0.0f, 60.0f, 0.0f}, {540.0f, 44.0f});
  bar.color = palette::kGood;
  bar.fillAmount = 0.0f;
  xp.XpProgressBarImage = &bar;
  xp.LevelPanelText = &ScreenLabel(world, "LevelPanelText", &panel, {-120.0f, -10.0f, 0.0f}, 36.0f, palette::kPanelText);
  xp.AwardText = &ScreenLabel(world, "XpAwardText", &panel, {160.0f, -10.0f, 0.0f}, 40.0f, palette::kLocal, true);
  // Read once, so the board must already have its level label when this runs; a label assigned to
  // the board afterwards would not reach the experience handler.
  xp.LocalLevelText = board.LocalLevelText;
}

void BuildRematchPanel(Engine& engine, GameObject& canvas, UI_InGame& menu, MatchFlow& match, UI_XpHandler& xp,
                       GameHandler& board) {
  SceneWorld& world = engine.World();
  GameObject& panel = Panel(world, "RematchPanel", canvas, {540.0f, 960.0f, 0.0f}, {900.0f, 1000.0f});
  menu.RematchPanel = &panel;
  // The component lives on an object of its own, not on the panel, so that it also runs while the
  // panel is hidden. It needs to see the hidden state to notice the moment the panel comes up.
  auto& look = world.Create("RematchPanelLook").AddComponent<RematchPanelLook>();
  look.menu = &menu;
  look.match = &match;
  look.Title = &ScreenLabel(world, "RematchTitle", &panel, {0.0f, 380.0f, 0.0f}, 88.0f, palette::kPanelText, true);
  look.Score = &ScreenLabel(world, "RematchScore", &panel, {0.0f, 270.0f, 0.0f}, 56.0f, palette::kPanelText, true);
  ScreenLabel(world, "WinsCaption", &panel, {-120.0f, 180.0f, 0.0f}, 36.0f, palette::kPanelText).text = "Wins";
  menu.WinLoseText = &ScreenLabel(world, "WinLoseText", &panel, {60.0f, 180.0f, 0.0f}, 44.0f, palette::kPanelText, true);
  BuildExperienceBar(world, panel, xp, board);

  ScreenLabel(world, "RematchYou", &panel, {-220.0f, -110.0f, 0.0f}, 40.0f, palette::kLocal, true).text = "You";
  ScreenLabel(world, "RematchThem", &panel, {220.0f, -110.0f, 0.0f}, 40.0f, palette::kRemote, true).text = "Opponent";
  // The request and decline marks of one player share the same spot, so at most one of each pair
  // may be shown at a time or the texts overlap.
  menu.RequestRematchLocal = &Mark(world, panel, "RequestRematchLocal", {-220.0f, -170.0f, 0.0f}, "Rematch!", kYes);
  menu.DeclineRematchLocal = &Mark(world, panel, "DeclineRematchLocal", {-220.0f, -170.0f, 0.0f}, "No thanks", palette::kBad);
  menu.RequestRematchOpponent =
      &Mark(world, panel, kOpponentAskedRematchMark, {220.0f, -170.0f, 0.0f}, "Rematch!", kYes);
  menu.DeclineRematchOpponent =
      &Mark(world, panel, "DeclineRematchOpponent", {220.0f, -170.0f, 0.0f}, "No thanks", palette::kBad);
  ScreenButton(world, kPlayAgainButton, &panel, "Rematch", {-200.0f, -360.0f, 0.0f}, {360.0f, 140.0f},
               [&menu] { menu.button_Request_Rematch(); });
  ScreenButton(world, kDeclineRematchButton, &panel, "Leave", {200.0f, -360.0f, 0.0f}, {360.0f, 140.0f},
               [&menu] { menu.button_Decline_Rematch(); });
}

GameObject& Bubble(SceneWorld& world, GameObject& canvas, const char* name, Vector3 at, bool flip, UIText*& text) {
  UIImage& bubble = ScreenImage(world, name, &canvas, "UI/Bubble", at, {400.0f, 150.0f});
  // One picture serves both players: the remote bubble is mirrored. The label goes back through
  // the reference parameter, straight into the chat system's field.
  bubble.gameObject().GetComponent<UIRect>()->flipX = flip;
  text = &ScreenLabel(world, std::string(name) + "/Text", &bubble.gameObject(), {0.0f, 10.0f, 0.0f}, 40.0f,
                      palette::kPanelText, true);
  return bubble.gameObject();
}

}  // namespace

void BuildChat(Engine& engine, GameObject& canvas, UI_ChatBubbleSystem& chat) {
  SceneWorld& world = engine.World();
  chat.button_chat = &ScreenButton(world, kChatButton, &canvas, "Chat", {540.0f, 100.0f, 0.0f}, {280.0f, 120.0f},
                                   [&chat] { chat.button_ChatButtons(); });
  GameObject& panel = ScreenImage(world, "ChatPanel", &canvas, "UI/Panel", {540.0f, 470.0f, 0.0f}, {1020.0f, 560.0f})
                          .gameObject();
  for (int x = 0; x < kChatCount; ++x) {
    // Three columns, filled row by row. Message 5 has 5 % 3 = 2 and 5 / 3 = 1, so it lands at left
    // 335, y 65. The steps of 335 and 130 leave gaps of 20 between buttons of 315 by 110.
    const float left = -335.0f + 335.0f * static_cast<float>(x % 3);
    const float y = 195.0f - 130.0f * static_cast<float>(x / 3);
    // The index is captured by value, because the loop variable is gone by the time a button is
    // pressed. It is both the text's index and the number sent.
    ScreenButton(world, kChatMessageButton + std::to_string(x), &panel, UI_ChatBubbleSystem::Texts()[static_cast<std::size_t>(x)],
                 {left, y, 0.0f}, {315.0f, 110.0f}, [&chat, x] { chat.button_chat_send(x); });
  }
  chat.ui_chatbubbleButtons = &panel;
  chat.ui_chat_bubble_local = &Bubble(world, canvas, "ChatBubbleLocal", {260.0f, 1570.0f, 0.0f}, false,
                                      chat.ui_chat_bubble_local_text);
  chat.ui_chat_bubble_remote = &Bubble(world, canvas, "ChatBubbleRemote", {820.0f, 1570.0f, 0.0f}, true,
                                       chat.ui_chat_bubble_remote_text);
}

void RematchPanelLook::Update() {
  const bool shown = menu && menu->RematchPanelShown();
  // Acts only on the step from hidden to shown, so the result is a snapshot: points that change
  // while the panel stays up do not alter the title or score.
  if (shown && !shown_ && match && Title && Score) {
    // The win needs strictly more points than the opponent. With 3 against 2 the title is kYouWin
    // and the score reads "3 : 2".
    const bool won = match->LocalPlayerPoints > match->RemotePlayerPoints;
    Title->text = won ? kYouWin : kYouLose;
    Title->color = won ? kYes : palette::kBad;
    Score->text = std::to_string(match->LocalPlayerPoints) + " : " + std::to_string(match->RemotePlayerPoints);
  }
  // Stored on every call, so hiding the panel arms the next showing, as a rematch in the same
  // scene needs.
  shown_ = shown;
}

void BuildInGameMenu(Engine& engine, GameObject& canvas, UI_InGame& menu, MatchFlow& match, GameEventHandler& events,
                     UI_XpHandler& xp, GameHandler& board) {
  SceneWorld& world = engine.World();
  menu.multiplayerHandler = &match;
  menu.gameeventhandler = &events;
  ScreenButton(world, kMenuButton, &canvas, "Menu", {910.0f, 100.0f, 0.0f}, {280.0f, 120.0f},
               [&menu] { menu.button_toggle_smartmenue(); });
  BuildOptions(world, canvas, menu);
  BuildRematchPanel(engine, canvas, menu, match, xp, board);
}

void BuildMatchOverlay(Engine& engine, const MatchOverlay& parts) {
  // The overlay struct is const but holds references, so the handlers behind it can still be
  // written to.
  parts.xp.soundHandler = &parts.sound;
  parts.chat.soundHandler = &parts.sound;
  parts.chat.multiplayerHandler = &parts.match;
  // The chat comes before the menu so that the menu's panels lie over it.
  BuildChat(engine, parts.canvas, parts.chat);
  BuildInGameMenu(engine, parts.canvas, parts.menu, parts.match, parts.events, parts.xp, parts.board);
  // Stays last, because it gathers the pictures found under the canvas at this moment; a panel
  // added afterwards would miss the preload.
  PreloadOverlayPictures(engine.World(), parts.canvas);
}

}  // namespace mb
