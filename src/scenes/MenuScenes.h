#pragma once
// The scenes around the matches, registered by build index: the start-up scene (0) with the
// name question and the loading bar, the main menu (1) with every way into a match, the online
// match (2) and a stand-in for the tutorial (3) when those are not registered by their own code.

namespace mb {

class Engine;
class GameObject;
class SceneWorld;

// Names of the menu buttons and fields a driver (tests, screenshots) may press or type into.
namespace menu_names {
inline constexpr const char* kNameField = "NameField";
inline constexpr const char* kSaveName = "SaveNameButton";
inline constexpr const char* kPlay = "PlayButton";
inline constexpr const char* kOptions = "OptionsButton";
inline constexpr const char* kQuit = "QuitButton";
inline constexpr const char* kSinglePlayer = "SinglePlayerButton";
inline constexpr const char* kWithFriend = "WithFriendButton";
inline constexpr const char* kQuickMatch = "QuickMatchButton";
inline constexpr const char* kTutorial = "TutorialButton";
inline constexpr const char* kCancelSearch = "CancelSearchButton";
inline constexpr const char* kHost = "UI_Button_Host";
inline constexpr const char* kJoin = "UI_Button_Join";
inline constexpr const char* kCreateRoom = "CreateRoomButton";
inline constexpr const char* kJoinRoom = "JoinRoomButton";
inline constexpr const char* kRoomList = "UI_Button_RoomList";
inline constexpr const char* kRoomListPage = "UI_RoomList";
inline constexpr const char* kRefreshRooms = "ui_refreshbutton";
inline constexpr const char* kRoomListBack = "UI_RoomList/Back";
inline constexpr const char* kCodeField = "UI_MM_FriendCode";
inline constexpr const char* kCodeLabel = "UI_MM_LabelFriendCode";
inline constexpr const char* kNoticeClose = "NoticeCloseButton";
inline constexpr const char* kBackToMenu = "BackToMenuButton";
}  // namespace menu_names

void RegisterMenuScenes(Engine& engine);

// The objects that outlive every scene (the network manager), made once per run.
void CreateLongLivedObjects(Engine& engine);
// For a run that starts in a later scene: what the start-up scene would have done, without
// asking for a name (the stored one, if any, is used).
void StartWithoutStartUp(Engine& engine);

// The menus' canvas with the island backdrop, and the game's name across the sky.
GameObject& MenuCanvas(SceneWorld& world);
void MenuTitle(SceneWorld& world, GameObject& canvas, float y);

// Builders, also for tests that assemble a scene by hand.
void BuildStartUpScene(Engine& engine);
void BuildMainMenuScene(Engine& engine);

}  // namespace mb
