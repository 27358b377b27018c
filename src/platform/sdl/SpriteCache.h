#pragma once
// Textures of the named pictures (blocks, board, panels, characters ...), drawn once per size
// and kept. Pictures that grow or shrink are drawn from textures of power-of-two sizes, so they
// reuse a handful; the least recently used textures are let go past a bound.
// Pictures come from the procedural art when it is built in; any name it cannot draw shows as a
// plain rounded tile in a colour of its own.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/TextureRetire.h"

namespace mb {

class SpriteCache {
 public:
  static constexpr std::size_t kMaxEntries = 384;
  static constexpr std::size_t kMaxBytes = 160u << 20;  // the full-screen backdrop alone is 8 MB
  // Baked looks are kept apart, least recently used let go first, so that a stream of passing
  // looks (smoke turning by the degree) neither grows memory nor pushes out the plain pictures.
  static constexpr std::size_t kMaxBaked = 160;
  static constexpr std::size_t kMaxBakedBytes = 24u << 20;

  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // A texture showing the picture at width x height drawable pixels (exact), or one to scale
  // down from for a picture whose size keeps changing: the largest exact one of that name when
  // it is big enough, else the power-of-two size at or above the request.
  SDL_Texture* Get(const std::string& name, int width, int height, bool exact = false);
  // The exact texture if it is already held; nothing is drawn.
  SDL_Texture* Find(const std::string& name, int width, int height);

  // A picture with its turn, mirroring and tint drawn in, for pictures that keep showing the
  // same way: copying it is a plain blend, where the software renderer would otherwise turn
  // or tint every pixel in every frame. Its box is the turned box (art::TurnedSize). Null when
  // the name has no drawn picture, or while it is not held: each call for a look not held
  // counts one showing, and once a look has been shown kShowingsToBake times it is drawn, if
  // allowNew. The showings need not be in a row: a rocking character comes back to each of its
  // turns every rock, where a puff of smoke turning by the degree passes them.
  struct Look {
    int degrees = 0;          // clockwise
    bool flip = false;        // mirrored left to right before the turn
    std::uint32_t tint = ~0u; // 0xAARRGGBB multiplied into every pixel
    bool operator==(const Look&) const = default;
  };
  static constexpr int kShowingsToBake = 8;
  SDL_Texture* GetBaked(const std::string& name, int width, int height, const Look& look, bool allowNew);
  // How many looks have been drawn in so far.
  std::size_t BakesMade() const { return bakesMade_; }
  // The largest centred rectangle of a blended picture's texture that is wholly opaque, when it
  // is worth copying without blending (a quarter of the picture or more); else null.
  const SDL_Rect* OpaqueCore(SDL_Texture* texture) const;
  // True when the named picture looks the same at any turn.
  static bool Round(const std::string& name);
  // True when the name can be baked (the picture comes from the drawn art).
  static bool Bakeable(const std::string& name);
  // Evicted textures go through this (the destructor lets go of the rest itself).
  void SetRetire(TextureRetire retire) { retire_ = std::move(retire); }
  std::size_t Size() const { return entries_.size(); }
  std::size_t BakedSize() const { return baked_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // Names and sizes held, most recently used first (for diagnostics).
  const std::list<std::string>& Held() const { return ages_; }

  // The size of the shared texture for a changing size: the power of two at or above it.
  static int Quantise(int pixels);
  // True for pictures shown at chance sizes with nothing lined up against them (drifting
  // clouds): they are drawn at the nearest of a few size steps, so a sky of random sizes shares
  // a handful of textures instead of holding one per cloud.
  static bool Loose(const std::string& name);
  // True for pictures that fill their box and are opaque throughout (the backdrop, the margins).
  static bool FillsOpaque(const std::string& name);
  // The size step nearest to pixels: steps 6 % apart, so a picture shows at most 3 % off.
  static int SizeStep(float pixels);
  // ARGB pixels of the stand-in picture for a name: a rounded tile.
  static std::vector<std::uint32_t> Placeholder(const std::string& name, int width, int height);

 private:
  SDL_Texture* Create(const std::string& name, int width, int height);
  SDL_Texture* Upload(std::vector<std::uint32_t>& pixels, int width, int height);


  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::list<std::string>::iterator age;
  };
  // Makes room in one shelf (the plain pictures or the baked looks) for bytes more, letting the
  // least recently used go, and files the texture under key.
  SDL_Texture* Keep(std::unordered_map<std::string, Entry>& entries, std::list<std::string>& ages, std::size_t& total,
                    std::size_t maxEntries, std::size_t maxBytes, const std::string& key, SDL_Texture* texture,
                    std::size_t bytes);
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, std::pair<int, int>> largest_;  // biggest exact size per name
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<SDL_Texture*, SDL_Rect> cores_;
  std::unordered_map<std::string, Entry> baked_;
  std::list<std::string> bakedAges_;
  std::size_t bakedBytes_ = 0;
  std::size_t bakesMade_ = 0;
  // Showings of looks not yet baked; forgotten wholesale past a bound, as passing looks pile up.
  static constexpr std::size_t kMaxShowingsKept = 4096;
  std::unordered_map<std::string, int> showings_;
  TextureRetire retire_;
  std::list<std::string> ages_;
};

}  // namespace mb
