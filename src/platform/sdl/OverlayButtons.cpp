/*
 * Walks the world's objects once for text fields and once for buttons, using the same boxes the
 * renderer draws. Fields go first: when one takes the press, the button pass is skipped for that
 * frame. Otherwise the pass refreshes the hover and press flags, and the click waits until the
 * walk has ended.
 */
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
  if (StepFields(engine, input)) {
    return true;
  }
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
  // Clicking only after the loop means a handler that adds or removes objects cannot disturb the
  // iteration.
  input.ConsumePress();
  hit->pressed = true;
  hit->Click();
  return true;
}

bool OverlayButtons::StepFields(Engine& engine, SdlInput& input) {
  const bool press = input.PrimaryPressBegan();
  UIInputField* focused = nullptr;
  UIInputField* hit = nullptr;
  for (const auto& object : engine.World().Objects()) {
    auto* field = object->GetComponent<UIInputField>();
    if (!field) {
      continue;
    }
    const bool shown = !object->IsDestroyed() && object->ActiveInHierarchy() && field->enabled && field->interactable;
    // A field that gets hidden or disabled loses focus here, so it cannot go on receiving text.
    if (!shown) {
      field->focused = false;
      continue;
    }
    if (press && SceneRenderer::BoxOf(*object).Contains(input.PrimaryPressPosition())) {
      hit = field;
    }
    if (field->focused) {
      focused = field;
    }
  }
  // A press outside the shown fields leaves hit null, which differs from a focused field and so
  // clears its focus.
  if (press && hit != focused) {
    if (focused) {
      focused->focused = false;
    }
    focused = hit;
    if (hit) {
      hit->focused = true;
    }
  }
  const std::string typed = input.TakeTypedText();
  if (focused) {
    focused->Type(typed);
    for (int i = input.BackspacesTyped(); i > 0; --i) {
      focused->Backspace();
    }
  }
  if (hit) {
    input.ConsumePress();
  }
  return hit != nullptr;
}

}  // namespace mb
