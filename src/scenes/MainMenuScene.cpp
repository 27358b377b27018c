// The main menu scene: its pages (start, play, options), the quick-match search page, the
// friends-game pages with the lobby's room list, the notice panel and the small questions, all
// on one canvas.

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "events/UI_SoundHandler.h"
#include "online/MultiplayerTandemUI.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/MenuScenes.h"
#include "scenes/ScreenParts.h"
#include "ui/SceneFade.h"
#include "ui/UI_MainMenue.h"
#include "ui/UI_NoticeAlert.h"
#include "ui/UI_Widgets.h"

namespace mb {

namespace {

namespace n = menu_names;

// Shows the page of the animator's latest trigger, and the audio switches' state on their
// buttons.
class MainMenuPages : public Component {
 public:
  void Update() override {
    // Before the first trigger there is no name to read, and the start page stands in.
    const std::string* trigger = animator ? animator->LastTrigger() : nullptr;
    const std::string page = trigger ? *trigger : "start";
    // shownPage_ begins empty, so the first Update always sets all three pages. After that they
    // are touched only when the name changes, so another component may hide a page in between
    // without being overruled here. A trigger with any other name hides all three.
    if (page != shownPage_) {
      shownPage_ = page;
      startPage->SetActive(page == "start");
      optionsPage->SetActive(page == "options");
      playPage->SetActive(page == "play");
    }
    // Read afresh on every Update, because the option buttons only change the setting and leave
    // their own labels to this code. Both button pointers are used unchecked and must be set
    // before the first Update.
    const GameStatistics& stats = GameStatistics::Instance(engine());
    sound->label = stats.UseSFX ? "Sound: on" : "Sound: off";
    music->label = stats.UseBGM ? "Music: on" : "Music: off";
  }

  Animator* animator = nullptr;
  GameObject* startPage = nullptr;
  GameObject* optionsPage = nullptr;
  GameObject* playPage = nullptr;
  UIButton* sound = nullptr;
  UIButton* music = nullptr;

 private:
  std::string shownPage_;
};

// Copies what is typed into the code field to the label the friends-game menu reads.
class FieldToLabel : public Component {
 public:
  // Copied on every Update, whether or not the text changed, so the label follows the field
  // without the field having to report edits. Both pointers must be set.
  void Update() override { label->text = field->text; }
  UIInputField* field = nullptr;
  UIText* label = nullptr;
};

constexpr Vector2 kWide{640.0f, 140.0f};
constexpr Vector2 kNoticeSize{860.0f, 560.0f};
// Taken off both sides of the notice: 860 - 2 * 50 leaves 760 for a line of its message.
constexpr float kNoticeMargin = 50.0f;

GameObject& Page(SceneWorld& world, const char* name, GameObject* parent) {
  // Everything on a page is placed relative to this point, so a button at y 240 sits at 1020 on
  // the canvas. Pages are not hidden here; MainMenuPages settles that on its first Update.
  return ScreenObject(world, name, parent, {540.0f, 780.0f, 0.0f});
}

GameObject& Dialog(SceneWorld& world, const char* name, GameObject& canvas, Vector2 size, const char* text) {
  GameObject& panel = ScreenImage(world, name, &canvas, "UI/Panel", {540.0f, 960.0f, 0.0f}, size).gameObject();
  // The text keeps 110 below the upper edge whatever the height: a dialog 560 high puts it at 170
  // above the middle, one of 1000 at 390.
  UIText& label = ScreenLabel(world, std::string(name) + "/Text", &panel, {0.0f, size.y * 0.5f - 110.0f, 0.0f}, 50.0f,
                              palette::kPanelText, true);
  label.text = text;
  // Hidden before the caller adds its buttons, so a dialog is never up until something shows it.
  panel.SetActive(false);
  return panel;
}

void BuildStartPage(SceneWorld& world, GameObject& page, UI_MainMenue& menu) {
  // The pages are chosen by number: Play passes 2, Options 3, and the Back buttons of both pages
  // pass 1. The buttons never touch the pages themselves; MainMenuPages does that from the
  // animator's trigger.
  ScreenButton(world, n::kPlay, &page, "Play", {0.0f, 240.0f, 0.0f}, kWide, [&menu] { menu.menue(2); });
  ScreenButton(world, n::kOptions, &page, "Options", {0.0f, 60.0f, 0.0f}, kWide, [&menu] { menu.menue(3); });
  ScreenButton(world, "CreditsButton", &page, "Credits", {0.0f, -120.0f, 0.0f}, kWide,
               [&menu] { menu.button_show_credits(); });
  ScreenButton(world, n::kQuit, &page, "Quit", {0.0f, -300.0f, 0.0f}, kWide, [&menu] { menu.button_show_exitquestion(); });
}

void BuildPlayPage(SceneWorld& world, GameObject& page, UI_MainMenue& menu) {
  // The rows are 170 apart and the buttons 140 high, which leaves 30 between them. Another row
  // needs the whole column shifted.
  ScreenButton(world, n::kSinglePlayer, &page, "Against the computer", {0.0f, 330.0f, 0.0f}, kWide,
               [&menu] { menu.StartSingleplayerMatch(); });
  ScreenButton(world, n::kWithFriend, &page, "With a friend", {0.0f, 160.0f, 0.0f}, kWide,
               [&menu] { menu.button_ui_play_withFriend(); });
  ScreenButton(world, n::kQuickMatch, &page, "Quick match", {0.0f, -10.0f, 0.0f}, kWide,
               [&menu] { menu.button_ui_play_quickmatch(); });
  ScreenButton(world, n::kTutorial, &page, "Tutorial", {0.0f, -180.0f, 0.0f}, kWide,
               [&menu] { menu.button_start_tutorial(); });
  ScreenButton(world, "PlayBackButton", &page, "Back", {0.0f, -350.0f, 0.0f}, {400.0f, 120.0f}, [&menu] { menu.menue(1); });
}

void BuildOptionsPage(Engine& engine, GameObject& page, UI_MainMenue& menu, MainMenuPages& pages) {
  SceneWorld& world = engine.World();
  Engine* owner = &engine;
  // The callback looks up the setting when it is pressed, not when it is built, so a single button
  // can switch both ways.
  UIButton& sound = ScreenButton(world, "SFXButton", &page, "Sound", {0.0f, 200.0f, 0.0f}, kWide, [&menu, owner] {
    GameStatistics::Instance(*owner).UseSFX ? menu.DeactivateSFX() : menu.ActivateSFX();
  });
  UIButton& music = ScreenButton(world, "BGMButton", &page, "Music", {0.0f, 20.0f, 0.0f}, kWide, [&menu, owner] {
    GameStatistics::Instance(*owner).UseBGM ? menu.DeactivateBGM() : menu.ActivateBGM();
  });
  // These images are added without a picture and handed to the menu as the backgrounds of the two
  // switches.
  menu.SFXButtonBackground = &sound.gameObject().AddComponent<UIImage>();
  menu.BGMButtonBackground = &music.gameObject().AddComponent<UIImage>();
  // Holds the on and off looks under a hidden parent, so they are there for the menu to refer to
  // but are not drawn; their size of 1 by 1 is only a placeholder.
  GameObject& looks = ScreenObject(world, "AudioLooks", &page, {});
  looks.SetActive(false);
  menu.AudioOnButtonBackgroundImage = &ScreenImage(world, "AudioOn", &looks, "UI/Button", {}, {1.0f, 1.0f});
  // Off is a choice, not a button out of use: the same look, and the label says which.
  menu.AudioOffButtonBackgroundImage = &ScreenImage(world, "AudioOff", &looks, "UI/Button", {}, {1.0f, 1.0f});
  // The name others see online, changed here as on the first start.
  GameObject& nameObject = ScreenObject(world, "OptionsNameField", &page, {0.0f, -150.0f, 0.0f});
  nameObject.AddComponent<UIRect>(640.0f, 120.0f);
  UIInputField& name = nameObject.AddComponent<UIInputField>();
  name.placeholder = "Your name";
  name.characterLimit = 20;
  // Filled from the settings once, when the scene is built.
  name.text = engine.Settings().GetString(kPlayerNameKey);
  // The save button keeps a pointer to the field, so it sends the text as it stands at the press.
  // Capturing the reference by value would copy the field component instead.
  UIInputField* field = &name;
  ScreenButton(world, "OptionsSaveNameButton", &page, "Save name", {0.0f, -300.0f, 0.0f}, {400.0f, 120.0f},
               [&menu, field] { menu.ChangePlayerName(field->text); });
  ScreenButton(world, "OptionsBackButton", &page, "Back", {0.0f, -450.0f, 0.0f}, {400.0f, 120.0f},
               [&menu] { menu.menue(1); });
  // MainMenuPages writes to these labels without a check, so both must be set before its first
  // Update.
  pages.sound = &sound;
  pages.music = &music;
}

void BuildSearchPage(SceneWorld& world, GameObject& canvas, UI_MainMenue& menu) {
  GameObject& page = Dialog(world, "SearchingForPlayers", canvas, {860.0f, 560.0f}, "Looking for an opponent...");
  // Left without text here; the menu holds the pointer and can write the waiting time into it.
  menu.ui_searchWaited = &ScreenLabel(world, "SearchingWaited", &page, {0.0f, 50.0f, 0.0f}, 40.0f, palette::kPanelText);
  ScreenButton(world, n::kCancelSearch, &page, "Cancel", {0.0f, -150.0f, 0.0f}, {400.0f, 130.0f},
               [&menu] { menu.button_ui_cancel_quickmatch_search(); });
  menu.ui_searchingForPlayers = &page;
}

// The lobby's rooms, four entries high, with the refresh button (or its countdown), "More"
// and the way back below. The list's component sits on the canvas so that the countdown runs
// on while the page is hidden.
void BuildRoomListPage(SceneWorld& world, GameObject& canvas, GameObject& friendsPage, MultiplayerTandemUI& friends) {
  // Placed at the origin of the friends page, so its coordinates count from the middle of that
  // panel, and it can only be seen while that panel is shown.
  GameObject& page = ScreenObject(world, n::kRoomListPage, &friendsPage, {});
  auto& list = canvas.AddComponent<ui_invites_list_system>();
  list.ui_hint = &ScreenLabel(world, "RoomListHint", &page, {0.0f, 300.0f, 0.0f}, 36.0f);
  list.entryTemplate = RoomEntryTemplate({560.0f, 100.0f}, 46.0f, 170.0f);
  // Entries are 100 high, so a step of 115 leaves a gap of 15. From 210 the fourth entry sits at
  // 210 - 3 * 115 = -135 and ends at -185, just above the join notice at -215. A larger step or a
  // fifth entry would run into it.
  list.entrySpacing = 115.0f;
  list.ui_invite_list = &ScreenObject(world, "ui_invite_list", &page, {});
  // Left of the middle by half the copy button and its gap, so that entry and button are centred.
  list.ui_transform = &ScreenObject(world, "ui_transform", list.ui_invite_list, {-95.0f, 210.0f, 0.0f});
  list.ui_join_notice = &ScreenLabel(world, "ui_join_notice", &page, {0.0f, -215.0f, 0.0f}, 34.0f, palette::kBad);
  ui_invites_list_system* owner = &list;
  list.ui_refreshbutton = &ScreenButton(world, n::kRefreshRooms, &page, "Refresh", {-250.0f, -320.0f, 0.0f},
                                        {260.0f, 120.0f}, [owner] { owner->button_refresh(); });
  // Takes the very spot of the refresh button, so the two must take turns. It starts hidden, which
  // leaves the button in view.
  list.ui_loadingdisplay = &ScreenObject(world, "ui_loadingdisplay", &page, {-250.0f, -320.0f, 0.0f});
  list.ui_loadingdisplay_text = &ScreenLabel(world, "ui_loadingdisplay/Text", list.ui_loadingdisplay, {}, 40.0f);
  list.ui_loadingdisplay->SetActive(false);
  list.ui_more = &ScreenButton(world, n::kMoreRooms, &page, "More", {0.0f, -320.0f, 0.0f}, {200.0f, 120.0f},
                                [owner] { owner->NextPage(); });
  ScreenButton(world, n::kRoomListBack, &page, "Back", {250.0f, -320.0f, 0.0f}, {260.0f, 120.0f},
               [&friends] { friends.UI_Button_Back_Multiplayer_Menu(); });
  list.ui_invite_list->SetActive(false);
  page.SetActive(false);
  // WireBackKey reads this pointer later without a check, so the list has to be built before the
  // back key is wired.
  friends.UI_RoomList = &page;
  friends.roomList = &list;
}

void BuildFriendsPages(SceneWorld& world, GameObject& canvas, UI_MainMenue& menu) {
  GameObject& page = Dialog(world, "FriendsGame", canvas, {900.0f, 1000.0f}, "Play with a friend");
  menu.ui_friendinvationwaiting = &page;
  // The component sits on the dialog itself, where WireBackKey looks it up again through
  // ui_friendinvationwaiting. Moving it to another object would break that lookup.
  MultiplayerTandemUI& friends = page.AddComponent<MultiplayerTandemUI>();
  // The connection's line sits inside the panel's lower edge, its spinner to the left of it.
  friends.UI_Label_Serverstatus = &ScreenLabel(world, "UI_Label_Serverstatus", &page, {0.0f, -395.0f, 0.0f}, 30.0f);
  UIImage& busy = ScreenImage(world, "FriendsBusy", &page, "UI/Timer", {-260.0f, -395.0f, 0.0f}, {60.0f, 60.0f});
  busy.gameObject().AddComponent<UI_Busy>();
  busy.gameObject().SetActive(false);
  friends.UI_Busy = &busy.gameObject();
  // Capturing the local reference by reference is sound here: it binds to the component and not to
  // a variable of this function, so the callback still works after the function has returned.
  friends.UI_Button_Host = &ScreenButton(world, n::kHost, &page, "Host a game", {0.0f, 220.0f, 0.0f}, kWide,
                                         [&friends] { friends.UI_Button_Multiplayer_Create(); });
  friends.UI_Button_Join = &ScreenButton(world, n::kJoin, &page, "Join by code", {0.0f, 60.0f, 0.0f}, kWide,
                                         [&friends] { friends.UI_Button_Multiplayer_Join(); });
  friends.UI_Button_RoomList = &ScreenButton(world, n::kRoomList, &page, "Friends' rooms", {0.0f, -100.0f, 0.0f}, kWide,
                                             [&friends] { friends.UI_Button_Multiplayer_RoomList(); });
  // This Back leaves the friends game altogether through the menu's cancel. The Back buttons of
  // the inner pages go through the friends component instead and return to its first page.
  friends.UI_Button_Back = &ScreenButton(world, "UI_Button_Back", &page, "Back", {0.0f, -260.0f, 0.0f}, {400.0f, 120.0f},
                                         [&menu] { menu.button_ui_cancel_quickmatch_search(); });

  // The inner pages use the same area as the buttons above: "Make a code" at y 200 would lie over
  // "Host a game" at 220. That is why the friends component gets pointers to those buttons as well
  // as to the pages, so that it can swap them.
  GameObject& create = ScreenObject(world, "UI_CreateRoom", &page, {});
  ScreenButton(world, n::kCreateRoom, &create, "Make a code", {0.0f, 200.0f, 0.0f}, kWide,
               [&friends] { friends.UI_Button_CreateRoom(); });
  friends.UI_MM_LabelFriendCode = &ScreenLabel(world, n::kCodeLabel, &create, {0.0f, 40.0f, 0.0f}, 96.0f, palette::kLocal, true);
  // A separate object, so the waiting line can appear on its own while the rest of the create page
  // is already shown.
  friends.UI_WaitingForPlayers = &ScreenObject(world, "UI_WaitingForPlayers", &create, {});
  ScreenLabel(world, "WaitingText", friends.UI_WaitingForPlayers, {0.0f, -80.0f, 0.0f}, 36.0f).text =
      "Tell your friend this code and wait here";
  friends.UI_CreateRoom = &create;

  GameObject& join = ScreenObject(world, "UI_JoinRoom", &page, {});
  GameObject& fieldObject = ScreenObject(world, n::kCodeField, &join, {0.0f, 180.0f, 0.0f});
  fieldObject.AddComponent<UIRect>(560.0f, 120.0f);
  UIInputField& field = fieldObject.AddComponent<UIInputField>();
  field.placeholder = "Friend's code";
  field.characterLimit = 6;
  // The friends component reads a UIText and not the input field, so the field's object carries
  // both, and FieldToLabel keeps the text equal to what is typed.
  friends.UI_MM_FriendCode = &fieldObject.AddComponent<UIText>();
  auto& mirror = fieldObject.AddComponent<FieldToLabel>();
  mirror.field = &field;
  mirror.label = friends.UI_MM_FriendCode;
  ScreenButton(world, n::kJoinRoom, &join, "Join", {0.0f, 20.0f, 0.0f}, {400.0f, 130.0f},
               [&friends] { friends.UI_Button_JoinRoom(); });
  friends.UI_JoinRoom = &join;
  // Both inner pages get the same Back button, named after their object, such as
  // "UI_CreateRoom/Back", so the names stay distinct. Both start hidden.
  for (GameObject* sub : {&create, &join}) {
    ScreenButton(world, std::string(sub->name) + "/Back", sub, "Back", {0.0f, -300.0f, 0.0f}, {400.0f, 120.0f},
                 [&friends] { friends.UI_Button_Back_Multiplayer_Menu(); });
    sub->SetActive(false);
  }
  // Hidden by its own flag as well, so opening the create page does not bring up the waiting line
  // before it is wanted.
  friends.UI_WaitingForPlayers->SetActive(false);
  BuildRoomListPage(world, canvas, page, friends);
}

UI_NoticeAlert& BuildNotice(SceneWorld& world, GameObject& canvas, GameObject& menuRoot) {
  GameObject& panel = ScreenImage(world, "UI_Notice", &canvas, "UI/Panel", {540.0f, 960.0f, 0.0f}, kNoticeSize).gameObject();
  panel.SetActive(false);
  // On the canvas: a hidden panel's components do not start.
  UI_NoticeAlert& notice = canvas.AddComponent<UI_NoticeAlert>();
  notice.UI_Notice = &panel;
  // The notice gets the menu's root, which holds the start and options pages and the player's
  // badge but not the play page.
  notice.UI_Menue = &menuRoot;
  // Four lines within the panel's margins hold the longest notice.
  notice.UI_Notice_Message = &WrappedLabel(world, "UI_Notice/Text", &panel, {0.0f, 70.0f, 0.0f}, 46.0f,
                                           kNoticeSize.x - 2.0f * kNoticeMargin, 4, palette::kPanelText, true);
  ScreenButton(world, n::kNoticeClose, &panel, "OK", {0.0f, -170.0f, 0.0f}, {360.0f, 130.0f},
               [&notice] { notice.UI_Notice_Close(); });
  return notice;
}

void BuildQuestions(SceneWorld& world, GameObject& canvas, UI_MainMenue& menu) {
  GameObject& quit = Dialog(world, "QuitQuestion", canvas, {820.0f, 480.0f}, "Quit Marbleton?");
  ScreenButton(world, "QuitYesButton", &quit, "Quit", {-170.0f, -100.0f, 0.0f}, {300.0f, 130.0f},
               [&menu] { menu.button_ui_exit(); });
  // Staying only hides the question. Quitting goes through the menu.
  ScreenButton(world, "QuitNoButton", &quit, "Stay", {170.0f, -100.0f, 0.0f}, {300.0f, 130.0f},
               [&quit] { quit.SetActive(false); });
  menu.ui_questionQUIT = &quit;
  GameObject& login = Dialog(world, "LoginQuestion", canvas, {860.0f, 480.0f}, "Sign in to play with friends");
  ScreenButton(world, "LoginCancelButton", &login, "OK", {0.0f, -100.0f, 0.0f}, {360.0f, 130.0f},
               [&menu] { menu.button_cancel_Login(); });
  menu.ui_questionLogin = &login;
  GameObject& credits = Dialog(world, "Credits", canvas, {860.0f, 640.0f}, "Marbleton");
  ScreenLabel(world, "CreditsText", &credits, {0.0f, 60.0f, 0.0f}, 36.0f).text = "Made by the Marbleton team";
  ScreenButton(world, "CreditsCloseButton", &credits, "Close", {0.0f, -180.0f, 0.0f}, {360.0f, 130.0f},
               [&credits] { credits.SetActive(false); });
  menu.ui_credits = &credits;
  // Nothing raises an invitation yet; the popup is ready for the day something does.
  GameObject& invitation = Dialog(world, "InvitationPopup", canvas, {860.0f, 480.0f}, "A friend invites you to a game");
  ScreenButton(world, "InvitationAcceptButton", &invitation, "Play", {-170.0f, -100.0f, 0.0f}, {300.0f, 130.0f},
               [&menu] { menu.AcceptInvitation(); });
  ScreenButton(world, "InvitationDeclineButton", &invitation, "Not now", {170.0f, -100.0f, 0.0f}, {300.0f, 130.0f},
               [&menu] { menu.DeclineInvitation(); });
  // WireBackKey dereferences this popup along with the other questions, so all of them must exist
  // by then.
  menu.InvitationPopup = &invitation;
}

void BuildPlayerBadge(Engine& engine, SceneWorld& world, GameObject& root, UI_MainMenue& menu) {
  GameObject& plate = ScreenImage(world, "PlayerPlate", &root, "UI/Plate/Local", {540.0f, 1380.0f, 0.0f},
                                  {560.0f, 150.0f}).gameObject();
  ScreenImage(world, "PlayerLevelBadge", &plate, "UI/LevelBadge", {-200.0f, 0.0f, 0.0f}, {96.0f, 96.0f});
  UIText& level = ScreenLabel(world, "PlayerLevel", &plate, {-200.0f, 0.0f, 0.0f}, 44.0f, palette::kWhite, true);
  // Level and name are taken when the scene is built. The level label is not kept anywhere, so it
  // shows a new level only once the scene is built again.
  level.text = std::to_string(GameStatsLevelXP::Instance(engine).level);
  level.outline = 3.0f;
  const NetworkManager* network = NetworkManager::Instance(engine);
  // Covers both a missing network manager and an empty name, so the plate is never blank.
  const std::string name = network && !network->localPlayerName.empty() ? network->localPlayerName : "Player";
  menu.ui_playerName = &ScreenLabel(world, "PlayerName", &plate, {40.0f, -15.0f, 0.0f}, 44.0f, palette::kPanelText, true);
  // The menu keeps this label, which lets it show a changed name without rebuilding the badge.
  menu.ui_playerName->text = name;
}

// The back key closes an open popup first, then retraces the way the buttons came, innermost
// page first; on the start page it asks whether to quit, as the Quit button does.
void WireBackKey(QuitOnEscapeOrBack& backKey, UI_MainMenue& menu, MainMenuPages& pages, UI_NoticeAlert& notice) {
  // The order of registration is the order of precedence. The notice comes first because it can
  // lie over any of the pages below.
  backKey.AddBackStep(*notice.UI_Notice, [&notice] { notice.UI_Notice_Close(); });
  for (GameObject* popup : {menu.ui_questionQUIT, menu.ui_credits}) {
    // The pointer is captured by value, since the loop variable no longer exists when the key is
    // pressed.
    backKey.AddBackStep(*popup, [popup] { popup->SetActive(false); });
  }
  // These two go through the menu, as their own buttons do, so the back key has the same effect as
  // pressing them and does not merely hide the popup.
  backKey.AddBackStep(*menu.ui_questionLogin, [&menu] { menu.button_cancel_Login(); });
  backKey.AddBackStep(*menu.InvitationPopup, [&menu] { menu.DeclineInvitation(); });
  backKey.AskBeforeQuitting([&menu] { menu.button_show_exitquestion(); });
  // Neither the page nor the component is checked, so BuildFriendsPages must have run.
  MultiplayerTandemUI& friends = *menu.ui_friendinvationwaiting->GetComponent<MultiplayerTandemUI>();
  // The inner pages come before the friends page, which is their parent and is still shown while
  // one of them is open. The other way round, one press would leave the friends game instead of
  // going back a step.
  for (GameObject* sub : {friends.UI_RoomList, friends.UI_CreateRoom, friends.UI_JoinRoom}) {
    backKey.AddBackStep(*sub, [&friends] { friends.UI_Button_Back_Multiplayer_Menu(); });
  }
  for (GameObject* page : {menu.ui_friendinvationwaiting, menu.ui_searchingForPlayers}) {
    backKey.AddBackStep(*page, [&menu] { menu.button_ui_cancel_quickmatch_search(); });
  }
  for (GameObject* page : {pages.playPage, pages.optionsPage}) {
    backKey.AddBackStep(*page, [&menu] { menu.menue(1); });
  }
}

}  // namespace

// Builds the menu from the bottom up: the components on one scene object first, then the pages
// that store their pointers in them, then the back key, the button sounds and the fade, which all
// rely on the pages being there. The callbacks keep references to these components for as long as
// the scene lives.
void BuildMainMenuScene(Engine& engine) {
  SceneWorld& world = engine.World();
  GameObject& canvas = MenuCanvas(world);
  MenuTitle(world, canvas, 1620.0f);

  // The controlling components sit apart from the canvas pages, so hiding a page does not stop
  // them.
  GameObject& sceneObjects = world.Create("SceneObjects");
  sceneObjects.tag = "SceneObjects";
  QuitOnEscapeOrBack& backKey = sceneObjects.AddComponent<QuitOnEscapeOrBack>();
  UI_SoundHandler& sound = sceneObjects.AddComponent<UI_SoundHandler>();
  Animator& animator = sceneObjects.AddComponent<Animator>();
  UI_MainMenue& menu = sceneObjects.AddComponent<UI_MainMenue>();
  menu.ui_SoundHandler = &sound;
  menu.mainmenueanimator = &animator;

  // Placed at the canvas origin, so its children use canvas coordinates, and hiding it takes the
  // badge, the start page and the options page away together.
  GameObject& root = ScreenObject(world, "ui_ui", &canvas, {});
  menu.ui_ui = &root;
  BuildPlayerBadge(engine, world, root, menu);
  auto& pages = sceneObjects.AddComponent<MainMenuPages>();
  pages.animator = &animator;
  pages.startPage = &Page(world, "StartPage", &root);
  pages.optionsPage = &Page(world, "OptionsPage", &root);
  // Hung on the canvas and not on the root like the other two pages, so it does not disappear when
  // the root is hidden. The menu gets its own pointer to it below.
  pages.playPage = &Page(world, "ui_playmenue", &canvas);
  menu.ui_playmenue = pages.playPage;
  BuildStartPage(world, *pages.startPage, menu);
  BuildPlayPage(world, *pages.playPage, menu);
  BuildOptionsPage(engine, *pages.optionsPage, menu, pages);
  BuildSearchPage(world, canvas, menu);
  BuildFriendsPages(world, canvas, menu);
  BuildQuestions(world, canvas, menu);
  UI_NoticeAlert& notice = BuildNotice(world, canvas, root);
  // Has to follow every page and question above, because it dereferences the pointers they stored.
  WireBackKey(backKey, menu, pages, notice);

  UIImage& busy = ScreenImage(world, "UI_Busy", &canvas, "UI/Timer", {980.0f, 1820.0f, 0.0f}, {90.0f, 90.0f});
  busy.gameObject().AddComponent<UI_Busy>();
  // Hidden until the menu shows it through the pointer it gets next.
  busy.gameObject().SetActive(false);
  menu.UI_Busy = &busy.gameObject();

  // Every button of the menu answers the pointer with a quiet click.
  for (const auto& object : world.Objects()) {
    // Runs after all the pages are built, since it reaches only the buttons that exist now. Hidden
    // ones are included, but a button created later gets no click from this loop.
    if (object->GetComponent<UIButton>()) {
      object->AddComponent<UI_ButtonSound>();
    }
  }

  // Created last and as large as the canvas, so that it covers everything built before it.
  UIImage& fade = ScreenImage(world, "SceneFade", &canvas, "Scene/Margin", {540.0f, 960.0f, 0.0f}, {1080.0f, 1920.0f}, 5);
  auto& fader = fade.gameObject().AddComponent<Test_SceneFadeIn>();
  // Only the opacity changes, from 1 to 0: the scene starts behind plain white and clears.
  fader.Colorfrom = Color{1.0f, 1.0f, 1.0f, 1.0f};
  fader.ColorTO = Color{1.0f, 1.0f, 1.0f, 0.0f};
  fader.fadeOut = false;  // the menu only fades in; the preload waits for a pairing to release it
}

}  // namespace mb
