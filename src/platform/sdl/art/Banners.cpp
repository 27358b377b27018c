// The event ribbons that cross the screen; the client writes their text.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddBannerSprites(SpriteList&) {}
}  // namespace mb::art
