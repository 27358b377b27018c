/*
 * Animates small scene pieces and turns input into calls: each Update reads the engine's clock,
 * button or key state and acts on it at once. The warning and the bell rest until Activate starts
 * them, and the bell also stops itself. Pages registered for the back key are tried in the order
 * they were added.
 */
#include "ui/UI_Widgets.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/UI_SoundHandler.h"

namespace mb {

void ConnectionWarningHandler::Activate(bool active) {
  IsActive = active;
  gameObject().SetActive(active);
}

void ConnectionWarningHandler::Update() {
  if (!IsActive) {
    return;
  }
  if (auto* image = gameObject().GetComponent<UIImage>()) {
    image->color.a = std::cos(Time().time * Speed) * 0.3f + 0.5f;
  }
}

void UI_IndicatorBell::Activate() {
  transform().localRotation = Quaternion::Identity();
  Timer = 0.0f;
  IsActive = true;
}

void UI_IndicatorBell::Update() {
  if (!IsActive) {
    return;
  }
  Timer += Time().smoothDeltaTime;
  // Falls from 1 to 0 over the duration: with the default 5 s, 2.5 s in gives 0.5, so a swing of
  // 20 degrees is down to 10.
  const float k = 1.0f - Timer / EffectDuration;
  if (k <= 0.0f) {
    transform().localRotation = Quaternion::Identity();
    IsActive = false;
    return;
  }
  transform().localRotation = Quaternion::Euler(0.0f, 0.0f, -std::cos(Speed * Timer) * Strengh * k);
}

void UI_Busy::Update() {
  if (IsActive) {
    transform().localRotation =
        transform().localRotation * Quaternion::Euler(0.0f, 0.0f, -Speed * Time().smoothDeltaTime);
  }
}

void UI_ButtonSound::Start() {
  if (GameObject* scene = engine().World().FindWithTag("SceneObjects")) {
    sound_ = scene->GetComponent<UI_SoundHandler>();
  }
  button_ = gameObject().GetComponent<UIButton>();
}

void UI_ButtonSound::Update() {
  const bool hovered = button_ && button_->hovered;
  if (hovered && !wasHovered_ && sound_) {
    sound_->PlayAudioClip(0, 0.005f, 1.0f);
  }
  // Kept for the next frame, so a pointer resting on the button sounds once.
  wasHovered_ = hovered;
}

void BackKey::Update() {
  if (back && engine().Input().GetKeyDown(Key::Escape)) back();
}

void QuitOnEscapeOrBack::Update() {
  if (!engine().Input().GetKeyDown(Key::Escape)) return;
  for (auto& [page, back] : steps_) {
    if (page->ActiveInHierarchy()) {
      back();
      return;
    }
  }
  if (ask_) {
    ask_();
    return;
  }
  engine().Platform().Quit();
}

}  // namespace mb
