/*
 * Turns the world's objects into a frame of canvas calls. Draw sorts the active objects into a
 * world list and an overlay list, then paints margins, negative overlay layers, world sprites and
 * the remaining overlay, in that order. Most pictures pass through DrawPicture, which picks the
 * cheapest way to get the look, and end in DrawTexture, which hands them to the canvas. The size
 * maps carry each object's requested size over to the next frame, so that Picture can tell steady
 * objects from growing ones.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"

namespace mb {

namespace {
// Clamps first, so that values outside 0 to 1 cannot wrap around in the byte, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The turn about the screen axis; a rotation that tips the picture out of the screen plane (the
// preview blocks stand turned like cubes) shows it upright, as a cube looks alike from any side.
float ScreenAngleDegrees(const Quaternion& q) {
  if (std::fabs(q.x) > 1e-4f || std::fabs(q.y) > 1e-4f) {
    return 0.0f;
  }
  // For a pure z turn, z and w are the sine and cosine of half the angle. At 90 degrees both are
  // about 0.707, atan2 gives 45, and doubling restores 90.
  return 2.0f * std::atan2(q.z, q.w) * 180.0f / std::numbers::pi_v<float>;
}

// Game pixels covered by one world unit at this depth. The field of view is the full vertical
// angle in degrees, so dividing by 360 yields half of it in radians. With 60 degrees at depth 10
// the half height is about 5.77 units, and 960 / 5.77 gives roughly 166 pixels per unit.
float PixelsPerUnit(const Camera& camera, float depth) {
  const float halfHeight = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f) * depth;
  return Letterbox::kGameHeight * 0.5f / halfHeight;
}

TextStyle StyleOf(float size, bool bold, float outline, const Color& color, const Color& outlineColor) {
  TextStyle style;
  style.size = static_cast<int>(size + 0.5f);
  style.bold = bold;
  // A positive outline never rounds away: 0.3 pixels still becomes 1, while zero or less means
  // none.
  style.outline = outline > 0.0f ? std::max(1, static_cast<int>(outline + 0.5f)) : 0;
  style.color = Color{color.r, color.g, color.b, 1.0f};  // alpha is applied when drawing
  style.outlineColor = outlineColor;
  return style;
}

const SpriteRenderer* ShownSprite(const GameObject& object) {
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  return sprite && sprite->enabled && !sprite->sprite.name.empty() ? sprite : nullptr;
}
}  // namespace

namespace {
// SDL's software renderer draws into the window's own memory, which keeps the last frame.
bool KeepsFrame(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

// Both callbacks capture this, so the renderer has to stay at one address for as long as its
// caches may call them.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : sprites_(renderer), texts_(renderer), canvas_(renderer, KeepsFrame(renderer)) {
  // A picture evicted mid-frame may already be among the frame's kept calls.
  sprites_.SetRetire([this](SDL_Texture* texture) { canvas_.Retire(texture); });
  texts_.SetRetire([this](SDL_Texture* texture) { canvas_.Retire(texture); });
}

// The result may be null; Draw and DrawWorld both check for that and leave the world sprites out.
const Camera* SceneRenderer::SceneCamera(const Engine& engine) {
  return const_cast<Engine&>(engine).World().FindObjectOfType<Camera>();
}

std::optional<SceneRenderer::Projected> SceneRenderer::ProjectWithDepth(const Camera& camera, Vector3 world,
                                                                         const Letterbox& box) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  // Points at or behind the camera have no place on the screen, and PixelsPerUnit divides by a
  // value proportional to this depth, so it must be above zero.
  if (screen.z <= 1e-6f) {
    return std::nullopt;
  }
  return Projected{box.ToDrawable({screen.x, screen.y}), screen.z};
}

std::optional<Vector2> SceneRenderer::Project(const Camera& camera, Vector3 world, const Letterbox& box) {
  const auto projected = ProjectWithDepth(camera, world, box);
  if (!projected) {
    return std::nullopt;
  }
  return projected->at;
}

// A sprite is one world unit square before scaling. At 166 game pixels per unit and a box scale of
// 0.5, a scale of 2 gives a side of 166 drawable pixels. The sign of the scale is dropped here
// because DrawWorld turns a negative x into a flip.
std::optional<SDL_FRect> SceneRenderer::WorldRect(const Camera& camera, const GameObject& object,
                                                  const Letterbox& box) {
  const auto projected = ProjectWithDepth(camera, object.transform.Position(), box);
  if (!projected) {
    return std::nullopt;
  }
  const Vector3 scale = LossyScale(object);
  const float ppu = PixelsPerUnit(camera, projected->depth) * box.scale;
  const float w = std::fabs(scale.x) * ppu;
  const float h = std::fabs(scale.y) * ppu;
  return SDL_FRect{projected->at.x - w * 0.5f, projected->at.y - h * 0.5f, w, h};
}

// The walk starts at the object itself, so the canvas object counts as overlay too.
bool SceneRenderer::OnOverlay(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->transform.Parent()) {
    if (o->GetComponent<UICanvas>()) {
      return true;
    }
  }
  return false;
}

// Multiplies the local scales component by component up to the root. Signs survive: one mirrored
// ancestor gives a negative x, and two cancel out.
Vector3 SceneRenderer::LossyScale(const GameObject& object) {
  Vector3 scale = Vector3::One();
  for (const GameObject* o = &object; o; o = o->transform.Parent()) {
    scale = Vector3::Scale(scale, o->transform.localScale);
  }
  return scale;
}

// The position is the centre of the box. Without a UIRect the size falls back to 100 by 100 before
// scaling. Rotation is not considered, so a turned object keeps its upright box, for presses as
// well as for drawing.
OverlayBox SceneRenderer::BoxOf(const GameObject& object) {
  const Vector3 at = object.transform.Position();
  const Vector3 scale = LossyScale(object);
  const auto* rect = object.GetComponent<UIRect>();
  const Vector2 size = rect ? rect->size : Vector2{100.0f, 100.0f};
  return {{at.x, at.y}, {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)}};
}

void SceneRenderer::DrawTexture(SDL_Texture* texture, SDL_FRect rect, float angle, bool flip, const Color& tint,
                                float fill) {
  if (!texture || rect.w <= 0.5f || rect.h <= 0.5f || tint.a <= 0.0f) {
    return;
  }
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // A texture within two pixels of the box is drawn at its own size: an unscaled copy is much
  // cheaper for the software renderer and looks the same.
  if (std::fabs(rect.w - static_cast<float>(tw)) <= 2.0f && std::fabs(rect.h - static_cast<float>(th)) <= 2.0f) {
    // Half the difference goes to each side, so the picture stays centred: a 100 pixel texture in
    // a 101.4 pixel box moves in by 0.7.
    rect.x += (rect.w - static_cast<float>(tw)) * 0.5f;
    rect.y += (rect.h - static_cast<float>(th)) * 0.5f;
    rect.w = static_cast<float>(tw);
    rect.h = static_cast<float>(th);
  }
  SDL_Rect source{0, 0, tw, th};
  // A partial fill crops the source and narrows the target by the same factor, so the left part
  // shows unstretched. At 0.25 a 200 pixel texture gives its first 50 columns.
  if (fill < 1.0f) {
    const float f = std::clamp(fill, 0.0f, 1.0f);
    source.w = static_cast<int>(static_cast<float>(tw) * f + 0.5f);
    rect.w *= f;
  }
  const SDL_RendererFlip flipMode = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  // An opaque picture drawn see-through (a fade, a dimmed screen) blends for this copy only.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  const SDL_BlendMode blend = mode == SDL_BLENDMODE_NONE && tint.a < 1.0f ? SDL_BLENDMODE_BLEND : mode;
  // DrawAroundCore copies at full colour and alpha with no scaling, turn, flip or crop, so each of
  // those has to be ruled out first. The exact size comparison works because the snapping above
  // assigned the texture's own size. An unblended texture needs no core, being a plain copy
  // already.
  const SDL_Rect* core = mode == SDL_BLENDMODE_BLEND && tint.a >= 1.0f && fill >= 1.0f && std::fabs(angle) < 0.01f &&
                                 !flip && rect.w == static_cast<float>(tw) && rect.h == static_cast<float>(th) &&
                                 Channel(tint.r) == 255 && Channel(tint.g) == 255 && Channel(tint.b) == 255
                             ? sprites_.OpaqueCore(texture)
                             : nullptr;
  if (core) {
    // Placed as SDL places a whole copy: at the truncated corner, so the pieces meet it exactly.
    DrawAroundCore(texture, {std::trunc(rect.x), std::trunc(rect.y)}, tw, th, *core);
  } else {
    // Angles under a hundredth of a degree are passed as exactly zero, so float noise does not
    // count as a turn.
    canvas_.Copy(texture, source, rect, {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)}, blend,
                 std::fabs(angle) < 0.01f ? 0.0f : angle, flipMode);
  }
  ++itemsDrawn_;
}

// Splits the texture into five pieces that must not overlap, since a see-through pixel blended
// twice would come out denser. For a 100 by 80 texture with a core of 80 by 60 at (10, 10), the
// strips above and below are 100 by 10 and the side strips 10 by 60. Together with the core they
// cover all 8000 pixels once.
void SceneRenderer::DrawAroundCore(SDL_Texture* texture, Vector2 at, int tw, int th, const SDL_Rect& core) {
  auto copy = [&](SDL_Rect piece, SDL_BlendMode blend) {
    // A core that touches an edge of the texture leaves an empty strip there.
    if (piece.w > 0 && piece.h > 0) {
      const SDL_FRect to{at.x + static_cast<float>(piece.x), at.y + static_cast<float>(piece.y),
                         static_cast<float>(piece.w), static_cast<float>(piece.h)};
      canvas_.Copy(texture, piece, to, {255, 255, 255, 255}, blend);
    }
  };
  // The see-through border around the core blends; the core itself is a plain copy.
  copy({0, 0, tw, core.y}, SDL_BLENDMODE_BLEND);
  copy({0, core.y + core.h, tw, th - core.y - core.h}, SDL_BLENDMODE_BLEND);
  copy({0, core.y, core.x, core.h}, SDL_BLENDMODE_BLEND);
  copy({core.x + core.w, core.y, tw - core.x - core.w, core.h}, SDL_BLENDMODE_BLEND);
  copy(core, SDL_BLENDMODE_NONE);
}

// Sizes are rounded as in the drawing code, and texts go through the same StyleOf as DrawText, so
// that the later requests ask for the same entries.
void SceneRenderer::Preload(SpritePreload& preload, const Letterbox& box) {
  for (const SpritePreload::Entry& entry : preload.pictures) {
    sprites_.Get(entry.sprite.name, static_cast<int>(entry.size.x * box.scale + 0.5f),
                 static_cast<int>(entry.size.y * box.scale + 0.5f), true);
  }
  // Preloaded texts take the outline colour of a default UIText; a label with another outline
  // colour asks for a different style.
  const Color outline = UIText{}.outlineColor;
  for (const SpritePreload::TextEntry& entry : preload.texts) {
    texts_.Get(entry.text, StyleOf(entry.fontSize * box.scale, entry.bold, entry.outline * box.scale, entry.color, outline));
  }
  // Draw looks at this flag, so each list is worked through once.
  preload.done = true;
}

// Chooses between an exact texture and a shared one. A held exact texture is used at once.
// Otherwise the object must have asked for the same size in the previous frame before an exact one
// is requested, so an animated size does not cause a new texture every frame. An object at a new
// size therefore starts with a shared texture and can change to an exact one a frame later.
SDL_Texture* SceneRenderer::Picture(const GameObject& object, const std::string& name, int width, int height) {
  const std::pair<int, int> size{width, height};
  sizes_[&object] = size;
  if (SDL_Texture* held = sprites_.Find(name, width, height)) {
    return held;
  }
  // The addresses in these maps serve as keys and are never followed, so an entry may outlive its
  // object.
  auto last = lastSizes_.find(&object);
  const bool steady = last != lastSizes_.end() && last->second == size;
  if (steady) {
    return sprites_.Get(name, width, height, true);
  }
  // A shared texture is never made larger than the window (a full-screen dim fading in would
  // take a 2048-square one): past the window's size the shared one is the window's size.
  const auto shared = [](int pixels, float window) {
    const int quantised = SpriteCache::Quantise(pixels);
    return static_cast<float>(quantised) > window ? std::max(pixels, static_cast<int>(window)) : quantised;
  };
  // With a window 1080 wide and a quantised size beyond that, a request for 1050 becomes 1080, and
  // one for 1100 stays 1100.
  const int w = shared(width, drawable_.x);
  const int h = shared(height, drawable_.y);
  // If either side differs from its quantised size, the last argument is true, as in the exact
  // requests.
  return sprites_.Get(name, w, h, w != SpriteCache::Quantise(width) || h != SpriteCache::Quantise(height));
}

namespace {
// New looks drawn in one frame at most: a burst of them (a scene starting) spreads over frames.
constexpr int kBakesPerFrame = 2;

// Packs the bytes as alpha, red, green, blue from the top: opaque red is 0xFFFF0000. Opaque white
// has all bits set, which DrawPicture compares with ~0u to recognise an untinted picture.
std::uint32_t Packed(const Color& c) {
  return (static_cast<std::uint32_t>(Channel(c.a)) << 24) | (static_cast<std::uint32_t>(Channel(c.r)) << 16) |
         (static_cast<std::uint32_t>(Channel(c.g)) << 8) | static_cast<std::uint32_t>(Channel(c.b));
}
}  // namespace

// Tries the cheap ways first: skip what lies outside the window, replace black pictures by a fill,
// then use a texture with the look baked in. What remains goes through Picture and is turned and
// tinted while copying. The adjustments to dest and angle in between come before the size and look
// are computed, because those select the cached texture.
void SceneRenderer::DrawPicture(const GameObject& object, const std::string& name, SDL_FRect dest, float angle,
                                bool flip, const Color& tint, float fill) {
  // Nothing off the window is drawn, nor a texture made for it (the margins' skies of a window
  // without margins).
  const float reach = std::max(dest.w, dest.h) * 0.5f;  // a turned picture's corners
  // A turned corner passes the upright edge by at most half the other side. A 300 by 400 picture
  // has a half diagonal of 250, which is 100 beyond its sides, within the reach of 200.
  if (dest.x + dest.w + reach < 0.0f || dest.y + dest.h + reach < 0.0f || dest.x - reach > drawable_.x ||
      dest.y - reach > drawable_.y) {
    return;
  }
  // Comparing channels rather than floats lets a tint that rounds to zero count as black.
  if (Channel(tint.r) == 0 && Channel(tint.g) == 0 && Channel(tint.b) == 0 && fill >= 1.0f &&
      std::fabs(angle) < 0.01f && SpriteCache::FillsOpaque(name)) {
    // An opaque picture tinted black (a screen dimmed behind a panel) is a see-through black
    // fill: the same pixels, with no full-screen texture held for it.
    canvas_.Fill(dest, {0, 0, 0, Channel(tint.a)}, SDL_BLENDMODE_BLEND);
    ++itemsDrawn_;
    return;
  }
  if (SpriteCache::Loose(name) && dest.w >= 1.0f && dest.h >= 1.0f) {
    // Kept centred, the picture shows at its size step: larger or smaller by a few per cent.
    const float longer = std::max(dest.w, dest.h);
    // If the step for a longer side of 100 were 96, f would be 0.96 and a 100 by 50 picture would
    // become 96 by 48, moved by 2 and 1 to keep its centre. The check for sides of at least one
    // pixel keeps this division away from zero.
    const float f = static_cast<float>(SpriteCache::SizeStep(longer)) / longer;
    // Sixteenths first, so that float noise on a side of n and a half pixels cannot round it
    // up for one cloud and down for the next.
    const auto whole = [](float pixels) { return std::round(std::round(pixels * 16.0f) / 16.0f); };
    // Sides of 12.499 and 12.501 both become 200 sixteenths, which is 12.5, and so both round to
    // 13.
    const float w = whole(dest.w * f);
    const float h = whole(dest.h * f);
    dest = {dest.x + (dest.w - w) * 0.5f, dest.y + (dest.h - h) * 0.5f, w, h};
  }
  // A round picture turned looks as it does unturned, which the software renderer copies at a
  // fraction of the cost.
  if (angle != 0.0f && !flip && SpriteCache::Round(name)) {
    angle = 0.0f;
  }
  const int w = static_cast<int>(dest.w + 0.5f);
  const int h = static_cast<int>(dest.h + 0.5f);
  SpriteCache::Look look;
  // Whole degrees from 0 to 359 keep the number of different looks bounded: -30.4 rounds to -30
  // and becomes 330. A picture drawn without a baked texture still turns by its unrounded angle.
  look.degrees = static_cast<int>(std::lround(angle)) % 360;
  look.degrees += look.degrees < 0 ? 360 : 0;
  look.flip = flip;
  look.tint = Packed(tint);
  const bool plain = look.degrees == 0 && !flip && look.tint == ~0u;
  // A partial fill is left out because the baked texture is drawn whole.
  if (bakedLooks_ && !plain && fill >= 1.0f && tint.a > 0.0f && w > 0 && h > 0) {
    const std::size_t bakes = sprites_.BakesMade();
    SDL_Texture* baked = sprites_.GetBaked(name, w, h, look, bakedThisFrame_ < kBakesPerFrame);
    // The change in the cache's counter shows whether this call made a new texture or found an old
    // one, so only new ones use up the frame's allowance. A null result falls through to the
    // ordinary copy below.
    bakedThisFrame_ += static_cast<int>(sprites_.BakesMade() - bakes);
    if (baked) {
      int tw = 0;
      int th = 0;
      SDL_QueryTexture(baked, nullptr, nullptr, &tw, &th);
      // A turned picture can need a texture of other proportions than dest, so it is placed by the
      // common centre at its own size. Turn, flip and tint are already in its pixels and must not
      // be applied again.
      const float cx = dest.x + dest.w * 0.5f;
      const float cy = dest.y + dest.h * 0.5f;
      const SDL_FRect turned{cx - static_cast<float>(tw) * 0.5f, cy - static_cast<float>(th) * 0.5f,
                             static_cast<float>(tw), static_cast<float>(th)};
      DrawTexture(baked, turned, 0.0f, false, Color{});
      return;
    }
  }
  DrawTexture(Picture(object, name, w, h), dest, angle, flip, tint, fill);
}

// Tells whether this image hides the whole game screen, so that DrawMargins can leave out the
// clear. A wrong yes would leave old pixels visible, so every doubt returns false. The edges may
// coincide: centre 540 with width 1080 spans 0 to 1080 and passes.
bool SceneRenderer::CoversScreen(const GameObject& object, const Letterbox& box) {
  const auto* image = object.GetComponent<UIImage>();
  if (!image || !image->enabled || image->sprite.name.empty() || image->color.a < 1.0f || image->fillAmount < 1.0f ||
      std::fabs(ScreenAngleDegrees(object.transform.Rotation())) >= 0.01f) {
    return false;
  }
  const OverlayBox area = BoxOf(object);
  if (area.centre.x - area.size.x * 0.5f > 0.0f || area.centre.x + area.size.x * 0.5f < Letterbox::kGameWidth ||
      area.centre.y - area.size.y * 0.5f > 0.0f || area.centre.y + area.size.y * 0.5f < Letterbox::kGameHeight) {
    return false;
  }
  // Find is used rather than Get, so the question makes no texture; until one of this size is held
  // the answer is no and the window is cleared.
  SDL_Texture* held = sprites_.Find(image->sprite.name, static_cast<int>(area.size.x * box.scale + 0.5f),
                                    static_cast<int>(area.size.y * box.scale + 0.5f));
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  return held && SDL_GetTextureBlendMode(held, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

void SceneRenderer::DrawScrolled(SDL_Texture* texture, SDL_FRect dest, Vector2 offset, const Color& tint) {
  int tw = 0;
  int th = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0 || tint.a <= 0.0f) {
    return;
  }
  // The picture's v runs up and texture rows run down: a growing offset moves it downwards.
  auto wrapped = [](float v, int length) {
    // Subtracting the floor brings negative offsets into range: -0.25 of 200 pixels becomes 0.75,
    // or 150. Rounding can reach the full length, as 0.999 of 200 does, and the remainder turns
    // that into 0.
    const int at = static_cast<int>(std::lround((v - std::floor(v)) * static_cast<float>(length)));
    return at % length;
  };
  const int sx = wrapped(offset.x, tw);
  const int sy = wrapped(-offset.y, th);
  // The running dx and dy count texture pixels; these factors convert them to drawable pixels.
  const float fx = dest.w / static_cast<float>(tw);
  const float fy = dest.h / static_cast<float>(th);
  const SDL_Color mod{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &blend);
  // Up to four pieces of the one texture: from the offset to its far edges, then the rest.
  const int columns[2][2] = {{sx, tw - sx}, {0, sx}};
  // Each pair is a start and a length. With sx 50 in a 200 pixel texture, columns 50 to 199 are
  // drawn first and columns 0 to 49 follow on their right. An offset of zero makes the second
  // piece empty, and it is skipped below.
  const int rows[2][2] = {{sy, th - sy}, {0, sy}};
  float dy = 0.0f;
  for (const auto& row : rows) {
    float dx = 0.0f;
    for (const auto& column : columns) {
      if (row[1] > 0 && column[1] > 0) {
        const SDL_Rect source{column[0], row[0], column[1], row[1]};
        const SDL_FRect to{dest.x + dx * fx, dest.y + dy * fy, static_cast<float>(column[1]) * fx,
                           static_cast<float>(row[1]) * fy};
        canvas_.Copy(texture, source, to, mod, blend);
        ++itemsDrawn_;
      }
      dx += static_cast<float>(column[1]);
    }
    dy += static_cast<float>(row[1]);
  }
}

void SceneRenderer::DrawMargins(const Letterbox& box, bool covered) {
  canvas_.SetClip(nullptr);
  // Margins thinner than a pixel count as none: a 1080 by 1921 window has an offsetY of 0.5 and
  // takes the clearing path.
  const bool margins = box.offsetX >= 1.0f || box.offsetY >= 1.0f;
  // Clearing the whole window is a full-screen write of its own; skipped when pictures cover it.
  if (!margins && !covered) {
    canvas_.Clear({0x2E, 0x7B, 0xD6, 0xFF});
  }
  if (margins) {
    const int w = static_cast<int>(box.drawableWidth);
    const int h = static_cast<int>(box.drawableHeight);
    // The picture spans the whole window, not just the strips, and the game screen is drawn over
    // its middle.
    DrawTexture(sprites_.Get("Scene/Margin", w, h, true), {0.0f, 0.0f, box.drawableWidth, box.drawableHeight}, 0.0f,
                false, Color{});
  }
}

// Applied after the backdrops, and lifted again by DrawMargins in the next frame.
void SceneRenderer::ClipToGame(const Letterbox& box) {
  const SDL_Rect game{static_cast<int>(std::floor(box.offsetX)), static_cast<int>(std::floor(box.offsetY)),
                      static_cast<int>(std::ceil(Letterbox::kGameWidth * box.scale)),
                      static_cast<int>(std::ceil(Letterbox::kGameHeight * box.scale))};
  canvas_.SetClip(&game);
}

void SceneRenderer::DrawWorld(const Engine& engine, const std::vector<WorldItem>& items, const Letterbox& box) {
  const Camera* camera = SceneCamera(engine);
  if (!camera) {
    return;
  }
  for (const WorldItem& item : items) {
    const GameObject& object = *item.object;
    const SpriteRenderer* sprite = ShownSprite(object);
    const auto rect = WorldRect(*camera, object, box);
    if (!sprite || !rect) {
      continue;
    }
    // The angle is negated because game y runs up, making positive turns anticlockwise, while SDL
    // turns clockwise in its downward y.
    DrawPicture(object, sprite->sprite.name, *rect, -ScreenAngleDegrees(object.transform.Rotation()),
                LossyScale(object).x < 0.0f, sprite->color);
  }
}

// Builds the label from cached pieces, measures the whole row, then places the pieces from left to
// right. Colour and outline are part of the cached pictures, so only the label's alpha is applied
// while drawing.
void SceneRenderer::DrawText(const GameObject& object, const Letterbox& box) {
  const auto* label = object.GetComponent<UIText>();
  if (!label || !label->enabled || label->text.empty() || label->color.a <= 0.0f) {
    return;
  }
  const Vector3 scale = LossyScale(object);
  const TextStyle style = StyleOf(label->fontSize * std::fabs(scale.y) * box.scale, label->bold,
                                  label->outline * box.scale, label->color, label->outlineColor);
  const Vector3 at3 = object.transform.Position();
  const Vector2 at = box.ToDrawable({at3.x, at3.y});
  const float angle = -ScreenAngleDegrees(object.transform.Rotation());
  const Color tint{1.0f, 1.0f, 1.0f, label->color.a};
  // Numbers change every frame while a score counts up and with every run's banner: digits are
  // set one by one from cached pictures, so only the fixed words between them are kept as strings.
  std::vector<TextTexture>& glyphs = glyphs_;
  glyphs.clear();
  const std::string& text = label->text;
  // A wavy label is set letter by letter (a letter is a character with its UTF-8 continuation).
  const bool wavy = !label->letterLift.empty();
  // Only an upright label is split. Each texture turns about its own centre, so separate pieces of
  // a turned label would not stay in one line.
  if (std::fabs(angle) < 0.01f) {
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t end = i + 1;
      if (wavy) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes of an accented
        // letter stay in one piece.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
          ++end;
        }
      } else if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
        // A run without digits is kept whole: "Score 120" becomes "Score ", "1", "2" and "0".
        end = text.find_first_of("0123456789", i);
        end = end == std::string::npos ? text.size() : end;
      }
      glyphs.push_back(texts_.Get(text.substr(i, end - i), style));
      i = end;
    }
  } else {
    glyphs.push_back(texts_.Get(text, style));
  }
  // Outlined pictures overlap by their outline on both sides.
  const auto overlap = static_cast<float>(2 * style.outline);
  float w = 0.0f;
  float h = 0.0f;
  for (const TextTexture& g : glyphs) {
    w += static_cast<float>(g.width) - overlap;
    h = std::max(h, static_cast<float>(g.height));
  }
  // The loop takes the overlap off every piece, but the last has no neighbour, so it is added back
  // once. Two pieces 30 wide with an outline of 2 give 26 + 26 + 4 = 56.
  w += overlap;
  // The object's position is the middle of the row by default, its left edge for Left and its
  // right edge for Right.
  float left = at.x - w * 0.5f;
  if (label->align == TextAlign::Left) {
    left = at.x;
  } else if (label->align == TextAlign::Right) {
    left = at.x - w;
  }
  const float liftScale = std::fabs(scale.y) * box.scale;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const TextTexture& g = glyphs[i];
    // Lifts pair with pieces by index, which works because a wavy upright label has one piece per
    // letter. Letters beyond the end of the list stay on the line.
    const float lift = wavy && i < label->letterLift.size() ? label->letterLift[i] * liftScale : 0.0f;
    if (g.texture) {
      // Pieces advance by whole pixels, so rounding moves them alike and the spacing stays even.
      // The lift is subtracted because drawable y grows downwards.
      DrawTexture(g.texture, {std::round(left), std::round(at.y - h * 0.5f - lift), static_cast<float>(g.width),
                              static_cast<float>(g.height)}, angle, false, tint);
    }
    left += static_cast<float>(g.width) - overlap;
  }
}

// Disabled wins over pressed, and pressed over hovered. A named UIImage sprite replaces the look,
// but the drop and the disabled fading still apply to it.
void SceneRenderer::DrawButton(const GameObject& object, const UIButton& button, const Letterbox& box) {
  const OverlayBox area = BoxOf(object);
  const char* look = kButtonLook;
  float drop = 0.0f;
  Color tint{};
  if (!button.interactable) {
    look = kButtonDisabledLook;
    tint.a = 0.5f;
  } else if (button.pressed) {
    look = kButtonPressedLook;
    drop = 4.0f;
  } else if (button.hovered) {
    look = kButtonHoverLook;
  }
  const auto* image = object.GetComponent<UIImage>();
  if (image && !image->sprite.name.empty()) {
    // The alphas multiply: an image at 0.8 on a disabled button shows at 0.4.
    tint = Color{image->color.r, image->color.g, image->color.b, image->color.a * tint.a};
    look = image->sprite.name.c_str();
  }
  const Vector2 topLeft = box.ToDrawable({area.centre.x - area.size.x * 0.5f, area.centre.y + area.size.y * 0.5f - drop});
  DrawTexture(Picture(object, look, static_cast<int>(area.size.x * box.scale + 0.5f),
                      static_cast<int>(area.size.y * box.scale + 0.5f)),
              {topLeft.x, topLeft.y, area.size.x * box.scale, area.size.y * box.scale}, 0.0f, false, tint);
  if (!button.label.empty()) {
    TextStyle style;
    // The label follows the button's height up to a limit: a height of 100 gives 42 game pixels,
    // and from about 115 upwards it stays at 48.
    style.size = static_cast<int>(std::min(48.0f, area.size.y * 0.42f) * box.scale + 0.5f);
    style.bold = true;
    style.color = Color{0.227f, 0.165f, 0.102f, 1.0f};
    const TextTexture text = texts_.Get(button.label, style);
    const Vector2 c = box.ToDrawable({area.centre.x, area.centre.y - drop});
    const auto w = static_cast<float>(text.width);
    const auto h = static_cast<float>(text.height);
    DrawTexture(text.texture, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, 0.0f, false, Color{1.0f, 1.0f, 1.0f, tint.a});
  }
}

// A panel with the text (or the grey placeholder) left-aligned, and a caret while focused.
void SceneRenderer::DrawInputField(const GameObject& object, const UIInputField& field, const Letterbox& box) {
  const OverlayBox area = BoxOf(object);
  const Vector2 topLeft = box.ToDrawable({area.centre.x - area.size.x * 0.5f, area.centre.y + area.size.y * 0.5f});
  const SDL_FRect dest{topLeft.x, topLeft.y, area.size.x * box.scale, area.size.y * box.scale};
  const char* look = "UI/Panel";
  DrawTexture(Picture(object, look, static_cast<int>(dest.w + 0.5f), static_cast<int>(dest.h + 0.5f)), dest, 0.0f,
              false, Color{});
  const bool empty = field.text.empty();
  std::string shown = empty ? field.placeholder : field.text;
  // Focusing an empty field replaces the placeholder with the caret alone.
  if (field.focused) {
    shown = (empty ? std::string() : shown) + "|";
  }
  if (shown.empty()) {
    return;
  }
  TextStyle style;
  style.size = static_cast<int>(std::min(52.0f, area.size.y * 0.45f) * box.scale + 0.5f);
  style.color = empty && !field.focused ? Color{0.55f, 0.5f, 0.45f, 1.0f} : Color{0.227f, 0.165f, 0.102f, 1.0f};
  const TextTexture text = texts_.Get(shown, style);
  const auto w = static_cast<float>(text.width);
  const auto h = static_cast<float>(text.height);
  const float left = dest.x + 24.0f * box.scale;
  DrawTexture(text.texture, {left, dest.y + (dest.h - h) * 0.5f, w, h}, 0.0f, false, Color{});
}

// An enabled field or button draws itself completely and ends the call, so a UIText on the same
// object is not drawn. Other objects may combine image, sprite and label, with the label last and
// therefore on top.
void SceneRenderer::DrawOverlayObject(const GameObject& object, const Letterbox& box) {
  const auto* rect = object.GetComponent<UIRect>();
  if (const auto* field = object.GetComponent<UIInputField>(); field && field->enabled) {
    DrawInputField(object, *field, box);
    return;
  }
  if (const auto* button = object.GetComponent<UIButton>(); button && button->enabled) {
    DrawButton(object, *button, box);
    return;
  }
  const OverlayBox area = BoxOf(object);
  const Vector2 topLeft = box.ToDrawable({area.centre.x - area.size.x * 0.5f, area.centre.y + area.size.y * 0.5f});
  const SDL_FRect dest{topLeft.x, topLeft.y, area.size.x * box.scale, area.size.y * box.scale};
  // Either cause flips the picture; both together still flip it once.
  const bool flip = (rect && rect->flipX) || LossyScale(object).x < 0.0f;
  const float angle = -ScreenAngleDegrees(object.transform.Rotation());
  if (const auto* image = object.GetComponent<UIImage>(); image && image->enabled && !image->sprite.name.empty()) {
    // Any offset selects the scrolled path, which takes no angle, flip or fill amount.
    if (image->textureOffset.x != 0.0f || image->textureOffset.y != 0.0f) {
      DrawScrolled(Picture(object, image->sprite.name, static_cast<int>(dest.w + 0.5f), static_cast<int>(dest.h + 0.5f)),
                   dest, image->textureOffset, image->color);
    } else {
      DrawPicture(object, image->sprite.name, dest, angle, flip, image->color, image->fillAmount);
    }
  }
  if (const SpriteRenderer* sprite = ShownSprite(object)) {
    DrawPicture(object, sprite->sprite.name, dest, angle, flip, sprite->color);
  }
  DrawText(object, box);
}

// Rebuilds both lists, sorts them and paints from back to front between the canvas's Begin and
// End. The lists hold plain pointers to the world's objects, so they are valid for this frame
// only.
void SceneRenderer::Draw(Engine& engine, const Letterbox& box) {
  itemsDrawn_ = 0;
  drawable_ = {box.drawableWidth, box.drawableHeight};
  canvas_.Begin(static_cast<int>(box.drawableWidth), static_cast<int>(box.drawableHeight));
  const Camera* camera = SceneCamera(engine);
  world_.clear();
  overlay_.clear();
  for (const auto& shared : engine.World().Objects()) {
    const GameObject& object = *shared;
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
      continue;
    }
    // Done while collecting, so the textures are requested before anything in this frame is drawn.
    if (auto* preload = object.GetComponent<SpritePreload>(); preload && !preload->done) {
      Preload(*preload, box);
    }
    if (OnOverlay(object)) {
      const auto* rect = object.GetComponent<UIRect>();
      // Objects without a UIRect get layer 0 and so land in front of the world.
      overlay_.emplace_back(rect ? rect->layer : 0, &object);
    } else if (const SpriteRenderer* sprite = camera ? ShownSprite(object) : nullptr) {
      const Vector3 local = camera->WorldToScreenPoint(object.transform.Position());
      if (local.z > 1e-3f) {
        world_.push_back({&object, sprite->sortingOrder, local.z});
      }
    }
  }
  // Farther sprites come first whatever their sorting order: depth 10 is drawn before depth 8. The
  // sorting order decides only between exactly equal depths, and the stable sort leaves full ties
  // in the world's object order.
  std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  std::stable_sort(overlay_.begin(), overlay_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // After the sort the front entry is the first picture painted. It can stand in for the clear
  // only on a negative layer, because layers from 0 up are painted after the world.
  DrawMargins(box, !overlay_.empty() && overlay_.front().first < 0 && CoversScreen(*overlay_.front().second, box));
  auto firstFront = std::find_if(overlay_.begin(), overlay_.end(), [](const auto& item) { return item.first >= 0; });
  // The scenery behind the scene's objects reaches into the letterbox margins; the rest of the
  // game screen stays inside its own rectangle.
  for (auto it = overlay_.begin(); it != firstFront; ++it) {
    DrawOverlayObject(*it->second, box);
  }
  ClipToGame(box);
  DrawWorld(engine, world_, box);
  for (auto it = firstFront; it != overlay_.end(); ++it) {
    DrawOverlayObject(*it->second, box);
  }
  canvas_.End();
  // Swapped only after all drawing, since Picture compares against the previous frame's sizes
  // while it fills the new ones. Objects not drawn through Picture in this frame drop out and
  // count as new next time.
  lastSizes_.swap(sizes_);
  sizes_.clear();
  bakedThisFrame_ = 0;
}

}  // namespace mb
