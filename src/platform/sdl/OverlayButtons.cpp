#include "platform/sdl/OverlayButtons.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"

namespace mb {

bool OverlayButtons::Step(Engine& engine, SdlInput& input) {
  Vector2 pointer;
  const bool hasPointer = input.PointerPosition(pointer);
  const bool press = input.PrimaryPressBegan();
  UIButton* hit = nullptr;
  for (const auto& object : engine.World().Objects()) {
    auto* button = object->GetComponent<UIButton>();
    if (!button) {
      continue;
    }
    const bool shown = !object->IsDestroyed() && object->ActiveInHierarchy() && button->enabled &&
                       SceneRenderer::OnOverlay(*object);
    const OverlayBox box = SceneRenderer::BoxOf(*object);
    button->hovered = shown && hasPointer && box.Contains(pointer);
    button->pressed = button->hovered && input.PrimaryHeld() && button->interactable;
    if (shown && press && box.Contains(input.PrimaryPressPosition())) {
      hit = button;  // the last drawn, topmost, wins
    }
  }
  if (!hit) {
    return false;
  }
  input.ConsumePress();
  hit->pressed = true;
  hit->Click();
  return true;
}

}  // namespace mb
