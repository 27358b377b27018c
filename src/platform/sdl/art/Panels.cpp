// UI pieces: panels, buttons, name plates, badges, the lead track, timer and bubble.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddPanelSprites(SpriteList&) {}
}  // namespace mb::art
