#pragma once
// The invented opponents a single-player match can pose as when online matchmaking found
// nobody: 60 names with a level and a strength, higher levels going with stronger play.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace mb {

class RandomSource;

struct DummyClient {
  DummyClient(std::string name, int level, float diffFactor)
      : Name(std::move(name)), Level(level), DifficultyFactor(diffFactor) {}

  std::string Name;
  int Level = 0;
  float DifficultyFactor = -1.0f;
};

class SP_DummyClients : public Component {
 public:
  void Awake() override { DummyClients = BuiltInClients(); }

  // Any entry of the list, each equally likely.
  static const DummyClient& GetRandomClient(const std::vector<DummyClient>& dummyClients, RandomSource& random);
  static std::vector<DummyClient> BuiltInClients();

  std::vector<DummyClient> DummyClients;
};

}  // namespace mb
