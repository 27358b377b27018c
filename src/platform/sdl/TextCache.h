#pragma once
// Text drawn with SDL2_ttf in the system's DejaVu Sans (found through fontconfig; bold for
// banners). Each rendered string is kept as a texture and reused while it is still shown, so
// nothing is rasterised again frame after frame; strings not drawn for a while are let go
// past a bound. Numbers are drawn digit by digit (see SceneRenderer), so a counting score
// reuses ten pictures instead of making one per value.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/Sprite.h"
#include "platform/sdl/TextureRetire.h"

namespace mb {

struct TextStyle {
  int size = 48;  // drawable pixels
  bool bold = false;
  int outline = 0;
  Color color;
  Color outlineColor;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

class TextCache {
 public:
  static constexpr std::size_t kMaxEntries = 256;
  static constexpr std::size_t kMaxBytes = 8u << 20;

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when no font file SDL_ttf can open was found; Get then returns empty textures.
  bool HasFont() const { return !regularPath_.empty(); }
  const std::string& FontPath(bool bold) const { return bold ? boldPath_ : regularPath_; }

  TextTexture Get(const std::string& text, const TextStyle& style);
  // Evicted textures go through this (the destructor lets go of the rest itself).
  void SetRetire(TextureRetire retire) { retire_ = std::move(retire); }
  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // How many strings were rasterised so far (for tests of the cache).
  std::uint64_t Rasterised() const { return rasterised_; }

  // The file of a font pattern such as "DejaVu Sans:style=Bold", or empty.
  static std::string FindFontFile(const std::string& pattern);
  static bool Usable(const std::string& path);  // SDL_ttf opens it

 private:
  TTF_Font* Font(int size, bool bold, int outline);
  TextTexture Render(const std::string& text, const TextStyle& style);

  struct Entry {
    TextTexture texture;
    std::list<std::string>::iterator age;
  };
  SDL_Renderer* renderer_;
  std::string regularPath_;
  std::string boldPath_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> ages_;  // most recently used first
  std::uint64_t rasterised_ = 0;
  std::size_t bytes_ = 0;
  TextureRetire retire_;
};

}  // namespace mb
