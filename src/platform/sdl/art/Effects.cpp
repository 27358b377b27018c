// Small effect pictures: point tokens, glows, smoke, trails, bursts.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddEffectSprites(SpriteList&) {}
}  // namespace mb::art
