// The main menu's own rules: the welcome voice once per run and never with sound off, clicks
// judged before a switch changes, the switches kept in the settings, and a failed sign-in.

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "online/GPInvitationHandler.h"
#include "online/NetworkManager.h"
#include "profile/GameStatistics.h"
#include "profile/LocalGameServices.h"
#include "ui/MenuFlowSupport.h"
#include "ui/UI_MainMenue.h"

namespace mb {
namespace {

namespace n = menu_names;
using test::MenuProgram;

// Starts a whole menu program for each case, over a temporary folder, and works it by named
// buttons, typed text, keys or direct calls to the menu. ToMenu takes most cases past the name
// question to the main menu. Results are read from the objects shown, the program's store, and the
// sounds and platform requests that the headless runner records. Labels and key presses need a
// Step to take effect, so the order of press, step and check matters.
constexpr const char* kWelcome = "SFX/Voices/welcome_to_marbleton";
constexpr const char* kClick = "SFX/click";

// Saves the name field untouched, so every test that comes this way starts with an empty player
// name. Anything the program should find at its start, such as a stored setting, must be put in
// place before this call.
void ToMenu(MenuProgram& program) {
  program.Start();
  program.Press(n::kSaveName);
  ASSERT_TRUE(program.RunUntilScene(kMainMenuScene, 10.0f));
  program.runner.Step();
}

TEST(MainMenu, NoWelcomeWithSoundOffAndNoneOnALaterVisit) {
  test::TempFolder folder;
  MenuProgram program(1, folder.Path());
  // Written before the program starts, so it counts as a choice kept from an earlier run.
  program.store.SetInt("Marbleton_SFXKey", 0);
  ToMenu(program);
  EXPECT_TRUE(program.runner.audio.PlaysOf(kWelcome).empty());
  // With sound on and the menu loaded again, only the rule of one welcome per run keeps the voice
  // silent.
  program.Find<UI_MainMenue>()->ActivateSFX();
  program.engine().Scenes().LoadScene(kMainMenuScene);
  program.runner.Step();
  program.runner.Step();
  EXPECT_TRUE(program.runner.audio.PlaysOf(kWelcome).empty()) << "the one chance of the run has passed";
}

TEST(MainMenu, TurningSoundOnGivesNoClickAndOffGivesOne) {
  test::TempFolder folder;
  MenuProgram program(2, folder.Path());
  ToMenu(program);
  UI_MainMenue& menu = *program.Find<UI_MainMenue>();
  // Drops the sounds of start-up and of the name page, so the counts below belong to the switches
  // alone.
  program.runner.audio.ClearPlays();
  menu.DeactivateSFX();
  EXPECT_EQ(program.runner.audio.PlaysOf(kClick).size(), 1u);
  EXPECT_EQ(program.store.GetInt("Marbleton_SFXKey"), 0);
  menu.ActivateSFX();
  // Still 1: turning sound on added none, as sound was off when the click was judged.
  EXPECT_EQ(program.runner.audio.PlaysOf(kClick).size(), 1u);
  EXPECT_EQ(program.store.GetInt("Marbleton_SFXKey"), 1);
  menu.DeactivateBGM();
  EXPECT_EQ(program.store.GetInt("Marbleton_BGMKey"), 0);
  // A switch that is off borrows the background of the off image; the two sprites are compared by
  // name.
  EXPECT_EQ(menu.BGMButtonBackground->sprite.name, menu.AudioOffButtonBackgroundImage->sprite.name);
}

TEST(MainMenu, TheOptionsPageShowsTheSwitchesAndGoesBack) {
  test::TempFolder folder;
  MenuProgram program(3, folder.Path());
  ToMenu(program);
  program.Press(n::kOptions);
  program.runner.Step();
  GameObject* sound = program.Shown("SFXButton");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetComponent<UIButton>()->label, "Sound: on");
  program.Press("SFXButton");
  program.runner.Step();
  // The same button object is read again after a frame, which brings its label up to date.
  EXPECT_EQ(sound->GetComponent<UIButton>()->label, "Sound: off");
  program.Press("OptionsBackButton");
  program.runner.Step();
  EXPECT_TRUE(program.Shown(n::kPlay));
}

// A game-services account whose sign-in is refused.
class RefusingServices : public IGameServices {
 public:
  bool IsSignedIn() const override { return false; }
  // Answers at once, inside the call, so the refusal has arrived by the time the press returns and
  // the test needs no wait.
  void SignIn(std::function<void(bool)> completion) override { completion(false); }
  std::string UserName() const override { return ""; }
  void ReportProgress(const std::string&, double, std::function<void(bool)> completion) override {
    // The completion is optional here and is called only when one was given.
    if (completion) completion(false);
  }
};

TEST(MainMenu, AFailedSignInAsksToSignInAndReturnsToTheStartPage) {
  test::TempFolder folder;
  MenuProgram program(4, folder.Path());
  RefusingServices services;
  // Set before the program starts, so the account is in place when the friends button asks for it.
  program.engine().SetGameServices(&services);
  ToMenu(program);
  program.Press(n::kPlay);
  program.Press(n::kWithFriend);
  EXPECT_TRUE(program.Shown("LoginQuestion"));
  EXPECT_FALSE(program.Shown("FriendsGame"));
  EXPECT_TRUE(program.Shown(n::kPlay)) << "back on the start page";
}

TEST(MainMenu, AnEmptyNameStillPlaysWithFriends) {
  test::TempFolder folder;
  MenuProgram program(8, folder.Path());
  // Built over the program's own store, the one in which the name page saves the name.
  LocalGameServices services(program.store);
  program.engine().SetGameServices(&services);
  ToMenu(program);
  // HasKey tells a name saved as empty from one never saved, since the value alone may not show
  // the difference.
  ASSERT_TRUE(program.store.HasKey("MBT2_PlayerName"));
  ASSERT_EQ(program.store.GetString("MBT2_PlayerName"), "") << "the name was saved empty";
  program.Press(n::kPlay);
  program.Press(n::kWithFriend);
  // An empty name must not be taken for an account that is not signed in, which would bring up the
  // question.
  EXPECT_FALSE(program.Shown("LoginQuestion"));
  EXPECT_TRUE(program.Shown("FriendsGame"));
}

TEST(MainMenu, AnInvitationIsAcceptedOrDeclinedFromItsPopup) {
  // Each answer gets a program and folder of its own, so the first cannot leave its state to the
  // second.
  for (const bool accept : {true, false}) {
    test::TempFolder folder;
    MenuProgram program(9, folder.Path());
    ToMenu(program);
    GPInvitationHandler& invitations = GPInvitationHandler::Instance(program.engine());
    // The popup and its flag are set by hand in place of an invitation arriving. Both answers must
    // clear both of them.
    program.Find<UI_MainMenue>()->InvitationPopup->SetActive(true);
    invitations.InvitationPopupVisible = true;
    program.Press(accept ? "InvitationAcceptButton" : "InvitationDeclineButton");
    EXPECT_FALSE(program.Shown("InvitationPopup")) << accept;
    EXPECT_FALSE(invitations.InvitationPopupVisible) << accept;
    EXPECT_EQ(NetworkManager::Instance(program.engine())->IsBusy, accept) << "busy while an accepted one joins";
  }
}

TEST(MainMenu, ReturnSavesTheNameAndALongNameSaysItIsCut) {
  test::TempFolder folder;
  MenuProgram program(10, folder.Path());
  program.Start();
  UIInputField* field = program.Shown(n::kNameField)->GetComponent<UIInputField>();
  // 26 characters: the first name's 11, the space and the 8 of "Johansen" make 20, so "-Smith" is
  // cut off.
  field->Type("Bartholomew Johansen-Smith");
  program.runner.Step();
  EXPECT_EQ(field->text, "Bartholomew Johansen");
  EXPECT_EQ(program.Shown("NameQuestionHint")->GetComponent<UIText>()->text, "Names are cut at 20 characters");
  // Held for one frame and then released; the wait for the next scene does the further stepping.
  program.runner.input.SetKey(Key::Return, true);
  program.runner.Step();
  program.runner.input.SetKey(Key::Return, false);
  ASSERT_TRUE(program.RunUntilScene(kMainMenuScene, 10.0f)) << "Return saves, as the button does";
  EXPECT_EQ(program.store.GetString("MBT2_PlayerName"), "Bartholomew Johansen");
}

TEST(MainMenu, TheNameIsChangedFromTheOptionsPage) {
  test::TempFolder folder;
  MenuProgram program(11, folder.Path());
  ToMenu(program);
  program.Press(n::kOptions);
  program.runner.Step();
  UIInputField* field = program.Shown("OptionsNameField")->GetComponent<UIInputField>();
  // Empty because ToMenu saved the field untouched.
  EXPECT_EQ(field->text, "") << "the name saved at the first start";
  field->Type("Pebble");
  // One press has to reach three places: the stored name, the network manager's nickname and the
  // label in the menu.
  program.Press("OptionsSaveNameButton");
  EXPECT_EQ(program.store.GetString("MBT2_PlayerName"), "Pebble");
  EXPECT_EQ(NetworkManager::Instance(program.engine())->localPlayerName, "Pebble") << "the nickname of the next room";
  EXPECT_EQ(program.engine().World().Find("PlayerName")->GetComponent<UIText>()->text, "Pebble");
}

TEST(MainMenu, TheMakersPageOpensInTheBrowser) {
  test::TempFolder folder;
  MenuProgram program(5, folder.Path());
  ToMenu(program);
  program.Find<UI_MainMenue>()->button_showfacebook();
  // The headless platform notes the address in a list, so the test can count the requests.
  ASSERT_EQ(program.runner.platform.openedAddresses.size(), 1u);
  // Only the start is compared, so the page may move without breaking the test.
  EXPECT_EQ(program.runner.platform.openedAddresses[0].rfind("https://", 0), 0u);
}

TEST(MainMenu, ThePointerOnAButtonClicksQuietlyOnce) {
  test::TempFolder folder;
  MenuProgram program(7, folder.Path());
  ToMenu(program);
  program.runner.audio.ClearPlays();
  UIButton* play = program.Shown(n::kPlay)->GetComponent<UIButton>();
  // Set by hand and left on for three frames: the first is the pointer entering, the others are it
  // staying.
  play->hovered = true;
  program.runner.Step(3);
  const auto clicks = program.runner.audio.PlaysOf(kClick);
  ASSERT_EQ(clicks.size(), 1u) << "entering clicks, staying does not";
  EXPECT_FLOAT_EQ(clicks[0].volume, 0.005f);
}

// One full key press: a frame down and a frame up. The second frame lets the release be seen, so
// that calls in a row count as separate presses.
void PressEscape(MenuProgram& program) {
  program.runner.input.SetKey(Key::Escape, true);
  program.runner.Step();
  program.runner.input.SetKey(Key::Escape, false);
  program.runner.Step();
}

TEST(MainMenu, EscapeClosesAPopupAndAsksBeforeQuitting) {
  test::TempFolder folder;
  MenuProgram program(6, folder.Path());
  ToMenu(program);
  program.Press("CreditsButton");
  ASSERT_TRUE(program.Shown("Credits"));
  // With a popup open, Escape is used up by closing it and must not also bring up the quit
  // question.
  PressEscape(program);
  EXPECT_FALSE(program.Shown("Credits"));
  EXPECT_FALSE(program.runner.platform.quitRequested) << "Escape on the credits closes them";
  EXPECT_FALSE(program.Shown("QuitQuestion"));

  PressEscape(program);
  EXPECT_TRUE(program.Shown("QuitQuestion")) << "Escape on the start page asks, as the Quit button does";
  EXPECT_FALSE(program.runner.platform.quitRequested);
  PressEscape(program);
  EXPECT_FALSE(program.Shown("QuitQuestion")) << "and Escape again stays";
  EXPECT_FALSE(program.runner.platform.quitRequested);

  // The question was closed by the last Escape, so this one opens it again; only its Yes button
  // asks the platform to quit.
  PressEscape(program);
  program.Press("QuitYesButton");
  EXPECT_TRUE(program.runner.platform.quitRequested);
}

}  // namespace
}  // namespace mb
