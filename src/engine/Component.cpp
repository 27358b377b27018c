/*
 * The accessors reach the engine through the owning object, so they work only once object_ is set.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace mb {

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }
const FrameClock& Component::Time() const { return engine().Time(); }
Logger& Component::Log() const { return engine().Log(); }
RandomSource& Component::Random() const { return engine().Random(); }

void Component::SetStepping(bool stepping) {
  // Repeating the current state returns quietly, without notifying the world.
  if (stepping != stepping_) {
    stepping_ = stepping;
    engine().World().SteppingChanged();
  }
}

}  // namespace mb
