#pragma once
// Presses on-screen buttons by name at set game times, across scene loads: scripted runs and
// screenshots of menus without a person at the controls.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace mb {

class Engine;

struct ScriptedPress {
  std::string button;  // the object's name
  float at = 0.0f;     // game time, seconds
};

// "NAME@SECONDS" (or just "NAME", pressed as soon as it is shown); false for a bad time.
bool ParseScriptedPress(const std::string& text, ScriptedPress& press);

class ScriptedPresses : public Component {
 public:
  void Awake() override;
  // Presses the next button once its time has come and it is shown; then the one after.
  void Update() override;

  std::vector<ScriptedPress> Presses;

 private:
  std::size_t next_ = 0;
};

// A surviving object that carries the script.
void AddScriptedPresses(Engine& engine, std::vector<ScriptedPress> presses);

}  // namespace mb
