#pragma once
// How many objects of a name the running scene holds, not counting those already destroyed.

#include <string>

#include "engine/Engine.h"

namespace mb::test {

inline int CountLive(Engine& engine, const std::string& name) {
  int count = 0;
  for (const auto& object : engine.World().Objects()) {
    count += object->name == name && !object->IsDestroyed() ? 1 : 0;
  }
  return count;
}

}  // namespace mb::test
