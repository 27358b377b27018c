#include "scenes/WavyLabel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "ui/UI_TextInfluence.h"
#include "ui/UI_TextInfluenceHandler.h"

namespace mb {

void LetterWave::Update() {
  if (!Label) {
    return;
  }
  Label->letterLift.resize(Letters.size());
  for (std::size_t i = 0; i < Letters.size(); ++i) {
    Label->letterLift[i] = Letters[i] ? Letters[i]->transform().localPosition.y : 0.0f;
  }
}

UI_LabelInfluenceHandler& MakeWavy(SceneWorld& world, UIText& label, const WaveLook& look) {
  GameObject& owner = label.gameObject();
  auto& handler = owner.AddComponent<UI_LabelInfluenceHandler>();
  handler.IsActive = true;
  handler.Speed = look.speed;
  handler.Strength = look.strength;
  handler.StepTimeOffset = look.step;
  if (!label.engine().ShowsScene()) {
    return handler;  // nothing to lift where nothing is shown
  }
  // The letters rest at the origin of their own, invisible objects: their height is the lift.
  for (int i = 0; i < look.letters; ++i) {
    GameObject& letter = world.Create(owner.name + "Letter" + std::to_string(i), &owner);
    handler.TextGlyphList.push_back(&letter.AddComponent<UI_TextInfluence>());
  }
  // Made after the letters, so it reads where they stand this frame, not the last.
  auto& wave = world.Create(owner.name + "Wave", &owner).AddComponent<LetterWave>();
  wave.Label = &label;
  wave.Letters = handler.TextGlyphList;
  return handler;
}

}  // namespace mb
