/*
 * Turns strings into SDL textures and keeps them for reuse. The constructor settles on the font
 * files, and Get then builds a key from text and style, returning the stored texture on a hit. On
 * a miss it evicts from the old end of the age list until both bounds hold, then has Render draw
 * the string with fonts that Font opens once per size, weight and outline. The map, the age list
 * and the byte count describe the same set of entries, so they must change together.
 */
#include "platform/sdl/TextCache.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>

namespace mb {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the
// result within a byte.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The text goes last, after a fixed number of fields, so a '|' inside it cannot be mistaken for a
// separator. Colours enter as the bytes Channel gives, so floats that round alike share an entry.
std::string Key(const std::string& text, const TextStyle& s) {
  char head[96];
  std::snprintf(head, sizeof head, "%d|%d|%d|%02x%02x%02x%02x|%02x%02x%02x|", s.size, s.bold ? 1 : 0, s.outline,
                Channel(s.color.r), Channel(s.color.g), Channel(s.color.b), Channel(s.color.a),
                Channel(s.outlineColor.r), Channel(s.outlineColor.g), Channel(s.outlineColor.b));
  return head + text;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A browser has no fontconfig: the page's data file carries DejaVu Sans in /fonts.
std::string TextCache::FindFontFile(const std::string& pattern) {
  return pattern.find("Bold") != std::string::npos ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
}
#else
std::string TextCache::FindFontFile(const std::string& pattern) {
  std::string file;
  if (!FcInit()) {
    return file;
  }
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) {
    return file;
  }
  // Fontconfig expects both substitutions before a match, the configured rules first and the
  // defaults after them.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}
#endif

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    std::fprintf(stderr, "marbleton: text output unavailable: %s\n", TTF_GetError());
    return;
  }
  regularPath_ = FindFontFile("DejaVu Sans");
  boldPath_ = FindFontFile("DejaVu Sans:style=Bold");
  // fontconfig names its best match even when that is no font file SDL_ttf can read.
  if (!Usable(regularPath_)) {
    // Each weight stands in for the other, so afterwards both paths are usable or both are empty;
    // HasFont relies on this when it looks at the regular one alone.
    regularPath_ = Usable(boldPath_) ? boldPath_ : std::string();
  }
  if (!Usable(boldPath_)) {
    boldPath_ = regularPath_;
  }
}

bool TextCache::Usable(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
  if (font) {
    TTF_CloseFont(font);
  }
  return font != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    SDL_DestroyTexture(entry.texture.texture);
  }
  for (auto& [key, font] : fonts_) {
    TTF_CloseFont(font);
  }
}

TTF_Font* TextCache::Font(int size, bool bold, int outline) {
  const auto key = std::make_tuple(size, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    return it->second;
  }
  TTF_Font* font = TTF_OpenFont(FontPath(bold).c_str(), size);
  if (font && outline > 0) {
    TTF_SetFontOutline(font, outline);
  }
  // A failed open is stored as null too, so the file is not tried again for this key. The outline
  // is a setting of the font object, hence a separate font for each width.
  fonts_[key] = font;
  return font;
}

TextTexture TextCache::Render(const std::string& text, const TextStyle& style) {
  TTF_Font* font = Font(style.size, style.bold, 0);
  if (!font) {
    return {};
  }
  SDL_Surface* inner = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(style.color));
  if (!inner) {
    return {};
  }
  SDL_Surface* result = inner;
  if (style.outline > 0) {
    if (TTF_Font* outlined = Font(style.size, style.bold, style.outline)) {
      if (SDL_Surface* back = TTF_RenderUTF8_Blended(outlined, text.c_str(), ToSdl(style.outlineColor))) {
        SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
        // The outlined picture is larger by the outline on every side, so an outline of 3 puts the
        // plain text at (3, 3).
        SDL_Rect at{style.outline, style.outline, inner->w, inner->h};
        SDL_BlitSurface(inner, nullptr, back, &at);
        SDL_FreeSurface(inner);
        result = back;
      }
    }
  }
  TextTexture out;
  out.texture = SDL_CreateTextureFromSurface(renderer_, result);
  out.width = result->w;
  out.height = result->h;
  SDL_FreeSurface(result);
  if (out.texture) {
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  }
  ++rasterised_;
  return out;
}

TextTexture TextCache::Get(const std::string& text, const TextStyle& style) {
  if (text.empty() || !HasFont() || style.size <= 0) {
    return {};
  }
  const std::string key = Key(text, style);
  if (auto it = entries_.find(key); it != entries_.end()) {
    // splice moves the list node without invalidating iterators, so the entry's age still points
    // at its own key.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.texture;
  }
  // Room is made before the new string is drawn, so the count stays within 256, while the bytes
  // may pass the limit by the last texture added until the next miss.
  while ((entries_.size() >= kMaxEntries || bytes_ > kMaxBytes) && !ages_.empty()) {
    auto oldest = entries_.find(ages_.back());
    // Must mirror the sum added on insertion, four bytes a pixel: 200 x 50 counts as 40000.
    bytes_ -= static_cast<std::size_t>(oldest->second.texture.width) * static_cast<std::size_t>(oldest->second.texture.height) * 4u;
    Retire(retire_, oldest->second.texture.texture);
    entries_.erase(oldest);
    ages_.pop_back();
  }
  ages_.push_front(key);
  Entry& entry = entries_[key];
  entry.age = ages_.begin();
  entry.texture = Render(text, style);
  bytes_ += static_cast<std::size_t>(entry.texture.width) * static_cast<std::size_t>(entry.texture.height) * 4u;
  // The caller gets a copy of the handle, but the cache still owns the texture and may retire it
  // on a later miss.
  return entry.texture;
}

}  // namespace mb
