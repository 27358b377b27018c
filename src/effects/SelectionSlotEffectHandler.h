#pragma once
// The marker around the active block's slot: it grows in when the local player's turn clock
// starts, pulses while the clock runs, and shrinks away once the clock is cleared.

#include <cstdint>

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class MatchController;

class SelectionSlotEffectHandler : public Component {
 public:
  bool OnlyShows() const override { return true; }
  explicit SelectionSlotEffectHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;
  void Start() override;
  void Update() override;

  void ScaleIn(float time);
  void ScaleOut(float time);

  // Length of the grow and of the shrink driven by the turn clock.
  static constexpr float kTransitionLength = 1.0f;

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // sp_SingleplayerHandler in single player
  bool IsActive = false;
  bool RendererActive = false;
  float Speed = 0.125f;
  float scaleDelta = 0.05f;
  Vector3 BaseScale = Vector3::One();
  bool IsScaleIn = false;
  bool IsScaleOut = false;
  bool InTransition = false;
  float ScaleLength = 0.0f;
  float ScaleTime = 0.0f;
  // For a marker whose owner hides it between turns (a halo that also shows the opponent's
  // aim): each time it shows again it starts over at full size, so the next local turn grows
  // it in afresh and the opponent's turn shows it steady.
  bool RestsWhenShown = false;

 private:
  void StartOverAtRest();
  void FollowTurnClock();
  // False when the shrink has just ended and the frame is over.
  bool Animate();
  void Pulse();

  bool stepped_ = false;
  std::uint64_t lastStepFrame_ = 0;
};

class SP_SelectionSlotEffectHandler : public SelectionSlotEffectHandler {
 public:
  SP_SelectionSlotEffectHandler() : SelectionSlotEffectHandler(GameVariant::SinglePlayer) {}
};

// A triangle wave rising from 0 to length and back with slope 1.
float PingPong(float t, float length);

}  // namespace mb
