/*
 * Parses timed presses and plays them strictly in list order from an object kept across scene
 * loads, at most one per frame.
 */
#include "scenes/ScriptedPresses.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

bool ParseScriptedPress(const std::string& text, ScriptedPress& press) {
  // Splits at the last '@', so "A@B@2" means button "A@B" at 2 seconds.
  const std::size_t at = text.rfind('@');
  press.button = text.substr(0, at);
  press.at = 0.0f;
  if (at == std::string::npos) {
    return !press.button.empty();
  }
  const std::string time = text.substr(at + 1);
  char* end = nullptr;
  press.at = std::strtof(time.c_str(), &end);
  return !press.button.empty() && !time.empty() && end && *end == '\0' && press.at >= 0.0f;
}

void ScriptedPresses::Awake() { engine().World().DontDestroyOnLoad(gameObject()); }

void ScriptedPresses::Update() {
  if (next_ >= Presses.size() || Time().time < Presses[next_].at) {
    return;
  }
  GameObject* object = engine().World().Find(Presses[next_].button);
  // Returning without advancing retries next frame, so a hidden button also holds back every later
  // press.
  if (!object || !object->ActiveInHierarchy()) {
    return;
  }
  if (auto* button = object->GetComponent<UIButton>()) {
    Log().Info("Scripted press: " + Presses[next_].button + " at frame " + std::to_string(Time().frameCount));
    button->Click();
  }
  // An object that is shown but has no UIButton is skipped, not waited for.
  ++next_;
}

void AddScriptedPresses(Engine& engine, std::vector<ScriptedPress> presses) {
  auto& script = engine.World().Create("ScriptedPresses").AddComponent<ScriptedPresses>();
  script.Presses = std::move(presses);
}

}  // namespace mb
