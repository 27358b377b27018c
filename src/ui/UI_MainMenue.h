#pragma once
// The main menu: its pages, the audio switches, every way into a match (single player, a
// friends game, the tutorial, quick match with its fallback to an invented opponent), sign-in,
// credits and quitting.

#include <string>

#include "engine/Component.h"

namespace mb {

class Animator;
class GameObject;
class NetworkManager;
class UIImage;
class UIText;
class UI_SoundHandler;

class UI_MainMenue : public Component {
 public:
  UI_MainMenue();
  void Awake() override;
  void Start() override;
  void Update() override;

  void InitializeOptions();
  void menue(int x);
  void ActivateSFX();
  void DeactivateSFX();
  void ActivateBGM();
  void DeactivateBGM();
  void button_ui_play_quickmatch();
  void button_ui_cancel_quickmatch_search();
  void StartDummyClientMatch();
  void StartSingleplayerMatch();
  void button_start_tutorial();
  void button_ui_play_withFriend();
  void button_ui_togglesubmenue();
  void button_showAchievmentsUI() { Click(); }
  void button_showLeaderboardsUI() { Click(); }
  void button_login() { Click(); }
  void button_logout();
  void button_cancel_Login();
  void button_show_credits();
  void button_show_exitquestion();
  void button_ui_exit();
  void button_showfacebook();
  void button_goTOURL(const std::string& x);
  // Stores a new player name from the options page (empty is a name too) and shows it.
  void ChangePlayerName(const std::string& name);
  void AcceptInvitation();
  void DeclineInvitation();

  // "Waited 1:05": minutes and seconds of a search.
  static std::string WaitedText(float seconds);

  UI_SoundHandler* ui_SoundHandler = nullptr;
  GameObject* ui_ui = nullptr;
  GameObject* ui_playmenue = nullptr;
  GameObject* ui_searchingForPlayers = nullptr;
  GameObject* ui_friendinvationwaiting = nullptr;
  GameObject* ui_submenueAchievment = nullptr;
  GameObject* ui_questionQUIT = nullptr;
  GameObject* ui_questionLogin = nullptr;
  GameObject* ui_credits = nullptr;
  Animator* mainmenueanimator = nullptr;
  GameObject* ui_Buton_LogInLogOut_out = nullptr;
  GameObject* ui_Buton_LogInLogOut_in = nullptr;
  UIImage* ui_button_image_login = nullptr;
  // The on-look and the off-look of an audio button: pictures the buttons take.
  UIImage* AudioOnButtonBackgroundImage = nullptr;
  UIImage* AudioOffButtonBackgroundImage = nullptr;
  UIImage* SFXButtonBackground = nullptr;
  UIImage* BGMButtonBackground = nullptr;
  GameObject* InvitationPopup = nullptr;
  GameObject* UI_Busy = nullptr;
  // The search page's line that counts the time waited, a sign that the search goes on.
  UIText* ui_searchWaited = nullptr;
  UIText* ui_playerName = nullptr;  // the name on the menu's plate

  bool DummyClientActive = false;
  float PlayerSearchStartTime = 0.0f;
  float PlayerSearchDummyDelay = 1042.0f;
  float DummyClientStartTime = 0.0f;

  // The maker's page, opened by button_showfacebook; configured with the build.
  std::string MakerAddress;

 private:
  void Click();
  void ShowLook(UIImage* button, bool on);
  void LeaveRoomForMenu();
  void FriendsPath();
  NetworkManager* Network() const;
};

}  // namespace mb
