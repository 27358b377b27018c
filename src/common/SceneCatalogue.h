#pragma once
// The program's scenes by build index, with the name each is registered under: the one place
// a scene number is written down.

namespace mb {

enum SceneIndex : int {
  kStartUpScene = 0,       // name question and loading bar; holds the long-lived objects
  kMainMenuScene = 1,      // every way into a match
  kOnlineGameScene = 2,    // pairing and rematch load it
  kTutorialScene = 3,      // the scripted lesson
  kSinglePlayerScene = 4,  // against the computer opponent
  kDummyClientScene = 5,   // the single-player scene presented as an online match
};

inline constexpr int kSceneCount = 6;

// The name a scene is registered under, for logs and the scene manager's listing.
constexpr const char* SceneName(SceneIndex scene) {
  switch (scene) {
    case kStartUpScene: return "StartUp";
    case kMainMenuScene: return "MainMenu";
    case kOnlineGameScene: return "OnlineGame";
    case kTutorialScene: return "Tutorial";
    case kSinglePlayerScene: return "SinglePlayerGame";
    case kDummyClientScene: return "DummyClientGame";
  }
  return "";
}

}  // namespace mb
