#include "platform/sdl/FrameCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace mb {

namespace {
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  // splitmix64's finaliser over the running value: order matters, as drawing order does.
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

std::uint64_t Bits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);  // the browser's standard library has no std::bit_cast
  return bits;
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}
}  // namespace

FrameCanvas::~FrameCanvas() {
  for (SDL_Texture* texture : retired_) {
    SDL_DestroyTexture(texture);
  }
}

void FrameCanvas::Retire(SDL_Texture* texture) {
  if (keep_ && inFrame_) {
    retired_.push_back(texture);
  } else {
    SDL_DestroyTexture(texture);
  }
}

void FrameCanvas::SetKeep(bool keep) {
  keep_ = keep;
  forget_ = true;
}

void FrameCanvas::Begin(int width, int height) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    forget_ = true;
  }
  commands_.clear();
  inFrame_ = true;
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameCanvas::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  clip_ = clip ? *clip : SDL_Rect{};
  if (!keep_) {
    SDL_RenderSetClipRect(renderer_, clip);
  }
}

void FrameCanvas::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod,
                       SDL_BlendMode blend, float angle, SDL_RendererFlip flip) {
  Command command{Kind::Copy, texture, source, dest, angle, flip, mod, blend, clipped_, clip_, {}, false, 0};
  Take(command);
}

void FrameCanvas::Fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend) {
  Command command{Kind::Fill, nullptr, {}, rect, 0.0f, SDL_FLIP_NONE, colour, blend, clipped_, clip_, {}, false, 0};
  Take(command);
}

void FrameCanvas::Clear(SDL_Color colour) {
  const SDL_FRect all{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  Command command{Kind::Clear, nullptr, {}, all, 0.0f, SDL_FLIP_NONE, colour, SDL_BLENDMODE_NONE, false, {}, {}, false, 0};
  Take(command);
}

void FrameCanvas::Take(const Command& command) {
  if (keep_) {
    Keep(command);
  } else {
    Run(command);
  }
}

void FrameCanvas::Run(const Command& command) {
  switch (command.kind) {
    case Kind::Clear:
      if (keep_) {
        // Cut to the changed area: a clear ignores the clip rectangle, a fill keeps to it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, command.mod.r, command.mod.g, command.mod.b, command.mod.a);
        SDL_RenderFillRectF(renderer_, &command.dest);
      } else {
        SDL_SetRenderDrawColor(renderer_, command.mod.r, command.mod.g, command.mod.b, command.mod.a);
        SDL_RenderClear(renderer_);
      }
      return;
    case Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer_, command.blend);
      SDL_SetRenderDrawColor(renderer_, command.mod.r, command.mod.g, command.mod.b, command.mod.a);
      SDL_RenderFillRectF(renderer_, &command.dest);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      return;
    case Kind::Copy: {
      SDL_Texture* texture = command.texture;
      SDL_BlendMode own = SDL_BLENDMODE_BLEND;
      SDL_GetTextureBlendMode(texture, &own);
      SDL_SetTextureColorMod(texture, command.mod.r, command.mod.g, command.mod.b);
      SDL_SetTextureAlphaMod(texture, command.mod.a);
      SDL_SetTextureBlendMode(texture, command.blend);
      if (command.angle == 0.0f && command.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &command.source, &command.dest);
      } else {
        SDL_RenderCopyExF(renderer_, texture, &command.source, &command.dest, static_cast<double>(command.angle),
                          nullptr, command.flip);
      }
      // The renderer took the modes with the copy; the texture keeps its own blend mode, which
      // tells an opaque picture from a see-through one.
      SDL_SetTextureBlendMode(texture, own);
      return;
    }
  }
}

std::uint64_t FrameCanvas::TextureSerial(SDL_Texture* texture) {
  // A texture let go and a new one made at the same address must not look alike: each texture
  // is numbered the first time it is drawn.
  void* held = SDL_GetTextureUserData(texture);
  if (!held) {
    held = reinterpret_cast<void*>(static_cast<std::uintptr_t>(nextSerial_++));
    SDL_SetTextureUserData(texture, held);
  }
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(held));
}

SDL_Rect FrameCanvas::Bounds(const Command& command) const {
  const SDL_FRect& d = command.dest;
  float x0 = d.x;
  float y0 = d.y;
  float x1 = d.x + d.w;
  float y1 = d.y + d.h;
  if (command.angle != 0.0f) {
    const float radians = command.angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const float hw = (d.w * c + d.h * s) * 0.5f;
    const float hh = (d.w * s + d.h * c) * 0.5f;
    const float cx = d.x + d.w * 0.5f;
    const float cy = d.y + d.h * 0.5f;
    x0 = cx - hw;
    x1 = cx + hw;
    y0 = cy - hh;
    y1 = cy + hh;
  }
  // Two pixels of slack each way for SDL's rounding; a box far past the window is held to a
  // reach that still covers it, so that no coordinate overflows an int (nor a lost one, NaN).
  const auto whole = [](float v, bool up) {
    constexpr float kReach = 1.0e6f;
    if (std::isnan(v)) {
      return 0;
    }
    return static_cast<int>(std::clamp(up ? std::ceil(v) : std::floor(v), -kReach, kReach));
  };
  const int left = whole(x0, false) - 2;
  const int top = whole(y0, false) - 2;
  const SDL_Rect box{left, top, whole(x1, true) + 2 - left, whole(y1, true) + 2 - top};
  SDL_Rect out{0, 0, 0, 0};
  const SDL_Rect window{0, 0, width_, height_};
  if (!Intersect(box, window, out)) {
    return SDL_Rect{0, 0, 0, 0};
  }
  if (command.clipped) {
    SDL_Rect inside{0, 0, 0, 0};
    return Intersect(out, command.clip, inside) ? inside : SDL_Rect{0, 0, 0, 0};
  }
  return out;
}

void FrameCanvas::Keep(Command command) {
  command.bounds = command.kind == Kind::Clear ? SDL_Rect{0, 0, width_, height_} : Bounds(command);
  if (command.bounds.w <= 0 || command.bounds.h <= 0) {
    return;
  }
  std::uint64_t h = Mix(static_cast<std::uint64_t>(command.kind), command.texture ? TextureSerial(command.texture) : 0);
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(command.source.x)) << 32) |
                 static_cast<std::uint32_t>(command.source.y));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(command.source.w)) << 32) |
                 static_cast<std::uint32_t>(command.source.h));
  h = Mix(h, (Bits(command.dest.x) << 32) | Bits(command.dest.y));
  h = Mix(h, (Bits(command.dest.w) << 32) | Bits(command.dest.h));
  h = Mix(h, (Bits(command.angle) << 32) | static_cast<std::uint64_t>(command.flip));
  h = Mix(h, (static_cast<std::uint64_t>(command.mod.r) << 24) | (static_cast<std::uint64_t>(command.mod.g) << 16) |
                 (static_cast<std::uint64_t>(command.mod.b) << 8) | command.mod.a |
                 (static_cast<std::uint64_t>(command.blend) << 32));
  // The clip shapes what is drawn only through the bounds, which the tiles see.
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(command.bounds.x)) << 32) |
                 static_cast<std::uint32_t>(command.bounds.y));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(command.bounds.w)) << 32) |
                 static_cast<std::uint32_t>(command.bounds.h));
  command.signature = h;
  // SDL truncates the box of a copy; one at its texture's size is a plain blit, exact when cut.
  command.whole = command.kind == Kind::Copy &&
                  (command.angle != 0.0f || command.flip != SDL_FLIP_NONE ||
                   static_cast<int>(command.dest.w) != command.source.w ||
                   static_cast<int>(command.dest.h) != command.source.h);
  commands_.push_back(command);
}

bool FrameCanvas::TileRange(const SDL_Rect& r, int& c0, int& c1, int& r0, int& r1) const {
  if (r.w <= 0 || r.h <= 0 || columns_ <= 0 || rows_ <= 0) {
    return false;
  }
  c0 = std::clamp(r.x / kTile, 0, columns_ - 1);
  c1 = std::clamp((r.x + r.w - 1) / kTile, 0, columns_ - 1);
  r0 = std::clamp(r.y / kTile, 0, rows_ - 1);
  r1 = std::clamp((r.y + r.h - 1) / kTile, 0, rows_ - 1);
  return true;
}

void FrameCanvas::End() {
  inFrame_ = false;
  drewPart_ = false;
  if (!keep_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const std::size_t count = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  tiles_.assign(count, 0);
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  for (const Command& command : commands_) {
    if (!TileRange(command.bounds, c0, c1, r0, r1)) {
      continue;
    }
    for (int row = r0; row <= r1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        std::uint64_t& tile = tiles_[static_cast<std::size_t>(row * columns_ + column)];
        tile = Mix(tile, command.signature);
      }
    }
  }
  const bool all = forget_ || lastTiles_.size() != count;
  dirty_.assign(count, all ? 1 : 0);
  if (!all) {
    for (std::size_t i = 0; i < count; ++i) {
      dirty_[i] = tiles_[i] != lastTiles_[i] ? 1 : 0;
    }
    // A picture drawn whole takes every tile it covers with it once one of them changes, and
    // that may take further pictures along.
    for (bool grew = true; grew;) {
      grew = false;
      for (const Command& command : commands_) {
        if (!command.whole || !TileRange(command.bounds, c0, c1, r0, r1)) {
          continue;
        }
        bool any = false;
        bool every = true;
        for (int row = r0; row <= r1; ++row) {
          for (int column = c0; column <= c1; ++column) {
            const bool d = dirty_[static_cast<std::size_t>(row * columns_ + column)] != 0;
            any = any || d;
            every = every && d;
          }
        }
        if (any && !every) {
          for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
              dirty_[static_cast<std::size_t>(row * columns_ + column)] = 1;
            }
          }
          grew = true;
        }
      }
    }
  }
  // Dirty tiles as rectangles: runs along each row, stacked while the run below matches.
  areas_.clear();
  std::size_t open = 0;  // areas_ from here on end at the row above
  std::size_t redrawn = 0;
  for (int row = 0; row < rows_; ++row) {
    const std::size_t rowStart = areas_.size();
    for (int column = 0; column < columns_;) {
      if (!dirty_[static_cast<std::size_t>(row * columns_ + column)]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns_ && dirty_[static_cast<std::size_t>(row * columns_ + column)]) {
        ++column;
      }
      redrawn += static_cast<std::size_t>(column - first);
      const SDL_Rect run{first * kTile, row * kTile, (column - first) * kTile, kTile};
      bool stacked = false;
      for (std::size_t i = open; i < rowStart; ++i) {
        SDL_Rect& above = areas_[i];
        if (above.x == run.x && above.w == run.w && above.y + above.h == run.y) {
          above.h += kTile;
          stacked = true;
          break;
        }
      }
      if (!stacked) {
        areas_.push_back(run);
      }
    }
    // Areas that did not reach this row are closed; moved before the open ones.
    std::size_t keep = open;
    for (std::size_t i = open; i < areas_.size(); ++i) {
      if (areas_[i].y + areas_[i].h < (row + 1) * kTile) {
        std::swap(areas_[keep++], areas_[i]);
      }
    }
    open = keep;
  }
  redrawn_ = count ? static_cast<float>(redrawn) / static_cast<float>(count) : 0.0f;
  drewPart_ = !all;
  const SDL_Rect window{0, 0, width_, height_};
  for (SDL_Rect& area : areas_) {
    SDL_Rect inside{0, 0, 0, 0};
    Intersect(area, window, inside);  // the last column and row of tiles may reach past it
    area = inside;
  }
  for (const Command& command : commands_) {
    SDL_Rect cut{0, 0, 0, 0};
    if (command.whole) {
      if (!TileRange(command.bounds, c0, c1, r0, r1) || !dirty_[static_cast<std::size_t>(r0 * columns_ + c0)]) {
        continue;
      }
      SDL_RenderSetClipRect(renderer_, command.clipped ? &command.clip : nullptr);
      Run(command);
      continue;
    }
    for (const SDL_Rect& area : areas_) {
      if (!Intersect(area, command.bounds, cut)) {
        continue;
      }
      SDL_RenderSetClipRect(renderer_, &cut);
      Run(command);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (SDL_Texture* texture : retired_) {
    SDL_DestroyTexture(texture);  // SDL runs the copies still queued for it first
  }
  retired_.clear();
  lastTiles_.swap(tiles_);
  forget_ = false;
}

}  // namespace mb
