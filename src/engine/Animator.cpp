/*
 * Searches the recorded triggers for an exact name match.
 */
#include "engine/Animator.h"

#include <algorithm>

namespace mb {

bool Animator::WasTriggered(const std::string& name) const {
  return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

}  // namespace mb
