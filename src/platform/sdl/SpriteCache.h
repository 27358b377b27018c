#pragma once
// Textures of the named pictures (blocks, board, panels, characters ...), drawn once per size
// and kept. Sizes are rounded up to a few steps per octave so that growing and shrinking
// pictures reuse a handful of textures; the least recently used ones are let go past a bound.
// Pictures come from the procedural art when it is built in; any name it cannot draw shows as a
// plain rounded tile in a colour of its own.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace mb {

class SpriteCache {
 public:
  static constexpr std::size_t kMaxEntries = 384;
  static constexpr std::size_t kMaxBytes = 160u << 20;  // the full-screen backdrop alone is 8 MB

  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // A texture showing the picture at width x height drawable pixels, or (not exact) at the size
  // step at or above that, for pictures whose size keeps changing.
  SDL_Texture* Get(const std::string& name, int width, int height, bool exact = false);
  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }

  // The size a texture is drawn at for a request: the next of eight steps per octave.
  static int Quantise(int pixels);
  // ARGB pixels of the stand-in picture for a name: a rounded tile.
  static std::vector<std::uint32_t> Placeholder(const std::string& name, int width, int height);

 private:
  SDL_Texture* Create(const std::string& name, int width, int height);

  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::list<std::string>::iterator age;
  };
  std::size_t bytes_ = 0;
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> ages_;
};

}  // namespace mb
