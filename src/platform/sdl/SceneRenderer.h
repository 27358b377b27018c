#pragma once
// Draws the running scene onto an SDL renderer: the margins around the letterboxed game screen
// (the scenery behind the scene objects reaches into them),
// the overlay's backdrops, then the scene objects through the scene camera's perspective from
// back to front, then the overlay (images with their fill amount, buttons in their four looks,
// text labels) in creation order. Projection is the camera's own WorldToScreenPoint followed by
// the letterbox, the exact inverse of how a press is mapped into the scene.

#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/sdl/FrameCanvas.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace mb {

class Camera;
class Engine;
class GameObject;
class UIButton;
class UIInputField;

// An overlay element's box in game pixels (bottom-left origin): centre and full size.
struct OverlayBox {
  Vector2 centre;
  Vector2 size;
  bool Contains(Vector2 p) const {
    return p.x >= centre.x - size.x * 0.5f && p.x <= centre.x + size.x * 0.5f && p.y >= centre.y - size.y * 0.5f &&
           p.y <= centre.y + size.y * 0.5f;
  }
};

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);

  void Draw(Engine& engine, const Letterbox& box);

  // Where the camera shows a scene point, in drawable pixels; nothing behind the camera.
  struct Projected {
    Vector2 at;
    float depth;  // along the camera's view, for the size things show at
  };
  static std::optional<Projected> ProjectWithDepth(const Camera& camera, Vector3 world, const Letterbox& box);
  static std::optional<Vector2> Project(const Camera& camera, Vector3 world, const Letterbox& box);
  // The drawable box a scene picture fills: its centre projected, its size at its own depth.
  static std::optional<SDL_FRect> WorldRect(const Camera& camera, const GameObject& object, const Letterbox& box);
  // The scene camera (a game scene has one).
  static const Camera* SceneCamera(const Engine& engine);
  // True when the object sits below the screen overlay's root.
  static bool OnOverlay(const GameObject& object);
  static OverlayBox BoxOf(const GameObject& object);
  // The object's scale through its parents.
  static Vector3 LossyScale(const GameObject& object);

  SpriteCache& Sprites() { return sprites_; }
  TextCache& Texts() { return texts_; }
  int ItemsDrawn() const { return itemsDrawn_; }
  // Off: every turned or tinted picture is turned and tinted by SDL (the yardstick of the baked looks).
  void SetBakedLooks(bool on) { bakedLooks_ = on; }
  // Where the drawing goes; with the software renderer only what changed is drawn again.
  FrameCanvas& Canvas() { return canvas_; }

 private:
  struct WorldItem {
    const GameObject* object;
    int order;
    float depth;
  };
  // The texture moved inside dest by offset picture lengths (x right, y up), wrapping around.
  void DrawScrolled(SDL_Texture* texture, SDL_FRect dest, Vector2 offset, const Color& tint);
  // Covered: the first picture drawn is opaque and fills the game screen.
  void DrawMargins(const Letterbox& box, bool covered);
  bool CoversScreen(const GameObject& object, const Letterbox& box);
  void ClipToGame(const Letterbox& box);
  void DrawWorld(const Engine& engine, const std::vector<WorldItem>& items, const Letterbox& box);
  void DrawOverlayObject(const GameObject& object, const Letterbox& box);
  void DrawTexture(SDL_Texture* texture, SDL_FRect rect, float angle, bool flip, const Color& tint,
                   float fill = 1.0f);
  // An unscaled, untinted blended picture with a large opaque core: the core is copied without
  // blending (several times cheaper for the software renderer), the border around it blended.
  void DrawAroundCore(SDL_Texture* texture, Vector2 at, int tw, int th, const SDL_Rect& core);
  void DrawButton(const GameObject& object, const UIButton& button, const Letterbox& box);
  void DrawInputField(const GameObject& object, const UIInputField& field, const Letterbox& box);
  void DrawText(const GameObject& object, const Letterbox& box);
  // The object's picture at that size: exact when such a texture is held or the object kept
  // its size since the last frame (an unscaled copy is several times cheaper for the software
  // renderer), else a shared one scaled down while it grows or shrinks.
  SDL_Texture* Picture(const GameObject& object, const std::string& name, int width, int height);
  // The object's named picture in dest, turned, mirrored and tinted. A turned or tinted look
  // shown often enough is copied from a texture with that look drawn in (a few new ones a frame
  // at most), as the software renderer turns and tints by the pixel.
  void DrawPicture(const GameObject& object, const std::string& name, SDL_FRect dest, float angle, bool flip,
                   const Color& tint, float fill = 1.0f);
  void Preload(SpritePreload& preload, const Letterbox& box);

  SpriteCache sprites_;
  TextCache texts_;
  FrameCanvas canvas_;
  int itemsDrawn_ = 0;
  std::vector<WorldItem> world_;
  std::vector<std::pair<int, const GameObject*>> overlay_;
  std::vector<TextTexture> glyphs_;
  std::unordered_map<const GameObject*, std::pair<int, int>> sizes_;      // this frame's requests
  std::unordered_map<const GameObject*, std::pair<int, int>> lastSizes_;  // the last frame's
  int bakedThisFrame_ = 0;
  bool bakedLooks_ = true;
  Vector2 drawable_;
};

}  // namespace mb
