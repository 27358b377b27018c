#pragma once
// The tutorial's script: at scene start it writes the 31 steps of the lesson, in order, into the
// step machine on the same scene object. The scene hands it the highlights and touch targets
// (TutorialEventObjects), the staged objects with animations (TutorialObjects) and the dialog box.

#include <vector>

#include "engine/Component.h"

namespace mb {

class GameObject;
class TutorialEventHandler;

class TutorialHandler : public Component {
 public:
  bool HasUpdate() const override { return false; }
  // Hides every highlight, then builds the steps. Both happen here rather than at creation, as
  // the scene fills the arrays after adding the component; either way before the first step runs.
  void Start() override;

  // Entries the script needs: E[0]-E[6], E[12]-E[14] and O[0] ... O[30].
  static constexpr int kEventObjectCount = 15;
  static constexpr int kObjectCount = 31;
  static constexpr int kStepCount = 31;

  TutorialEventHandler* tutorialEventHandler = nullptr;
  std::vector<GameObject*> TutorialEventObjects;
  std::vector<GameObject*> TutorialObjects;
  GameObject* TutorialDialogBox = nullptr;

 private:
  void BuildScript();
};

}  // namespace mb
