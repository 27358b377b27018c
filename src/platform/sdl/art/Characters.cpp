// The two monkeys at their crank, in their four animation states.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddCharacterSprites(SpriteList&) {}
}  // namespace mb::art
