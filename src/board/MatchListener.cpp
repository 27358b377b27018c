/*
 * Keeps one listener list per engine, created on first request.
 */
#include "board/MatchListener.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"

namespace mb {

MatchListeners& MatchListeners::Of(Engine& engine) {
  if (auto* listeners = engine.FindService<MatchListeners>()) {
    return *listeners;
  }
  return engine.SetService(std::make_shared<MatchListeners>());
}

void MatchListeners::Remove(MatchListener& listener) {
  // Must not run inside a Notify callback, because erasing invalidates the iterators of that loop.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace mb
