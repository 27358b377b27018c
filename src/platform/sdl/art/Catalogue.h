// The sprite catalogue: each name with its design box and the function that draws it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace mb::art {

// Draws into a box of w x h user units. For a sprite with a design box the units are the design
// box's (the picture is fitted, proportions kept, centred); otherwise they are the pixels asked.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Sprite {
  std::string name;
  double designWidth = 0;   // 0: the sprite fills whatever box it is asked for
  double designHeight = 0;
  DrawFn draw;
  bool round = false;  // looks the same at any turn about its centre (a radial glow)
};

using SpriteList = std::vector<Sprite>;

// Each file of the catalogue adds its own family of names.
void AddBlockSprites(SpriteList& list);
void AddBoardSprites(SpriteList& list);
void AddScenerySprites(SpriteList& list);
void AddCharacterSprites(SpriteList& list);
void AddPanelSprites(SpriteList& list);
void AddBannerSprites(SpriteList& list);
void AddEffectSprites(SpriteList& list);
void AddIconSprites(SpriteList& list);

const SpriteList& Catalogue();
const Sprite* FindSprite(std::string_view name);

}  // namespace mb::art
