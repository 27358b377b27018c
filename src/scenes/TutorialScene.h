#pragma once
// The tutorial scene built in code: the staged board and a staged game screen (name plates,
// turn timer, lead indicator, bottom buttons), the highlights and touch targets the lesson
// points at, the symbol overview, the one dialog box with its button, and the object that
// carries the script, the step machine and the tutorial's sounds.

#include <functional>
#include <vector>

#include "common/SceneCatalogue.h"
#include "engine/Math.h"

namespace mb {

class Engine;
class GameObject;
class TutorialEventHandler;
class TutorialHandler;
class TutorialSoundHandler;
class UIButton;

struct TutorialScene {
  GameObject* handler = nullptr;
  TutorialHandler* script = nullptr;
  TutorialEventHandler* steps = nullptr;
  TutorialSoundHandler* sound = nullptr;
  GameObject* dialogBox = nullptr;
  UIButton* nextButton = nullptr;       // the dialog box's button
  UIButton* overviewTarget = nullptr;   // E[13]
  UIButton* squareTarget = nullptr;     // E[6], the marked square
  GameObject* leaveQuestion = nullptr;  // "Leave the tutorial?", from Skip or Escape
};

TutorialScene BuildTutorialScene(Engine& engine);

// Makes scene 3 loadable by its build index. With a press path the tutorial takes itself,
// pressing through it (demonstrations, screenshots).
void RegisterTutorialScene(Engine& engine, std::function<void(Vector2 screen)> autopilotPress = {});

}  // namespace mb
