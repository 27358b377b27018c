/*
 * Keeps one draw source per engine as a service and hands out scripted codes before random ones.
 */
#include "board/BlockDraws.h"

#include "board/FieldObjectTypes.h"
#include "engine/Engine.h"

namespace mb {

BlockDraws& BlockDraws::Of(Engine& engine) {
  if (auto* draws = engine.FindService<BlockDraws>()) {
    return *draws;
  }
  return engine.SetService(std::make_shared<BlockDraws>());
}

int BlockDraws::Next(RandomSource& fallback) {
  int code = 0;
  if (!Scripted.empty()) {
    code = Scripted.front();
    Scripted.pop_front();
  } else {
    code = GenerateRandomObjectType(Own ? *Own : fallback);
  }
  // Recorded on both paths, so a copy of Drawn used as Scripted repeats the sequence.
  Drawn.push_back(code);
  return code;
}

int DrawBlockType(Engine& engine) { return BlockDraws::Of(engine).Next(engine.Random()); }

}  // namespace mb
