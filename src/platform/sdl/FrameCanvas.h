#pragma once
// The scene renderer's drawing calls for one frame. With a GPU renderer each call goes straight
// to SDL. SDL's software renderer blends every pixel on the processor and its window keeps the
// last frame, so there the calls are kept until the frame is done, compared tile by tile with
// the last frame's, and drawn again only where they changed: each call clipped to the changed
// area, in the order it was made. A scaled or turned picture is drawn whole or not at all, as
// SDL places its pixels a little differently when it is cut by a clip rectangle.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace mb {

class FrameCanvas {
 public:
  // Keep: draw only what changed (for a renderer whose target keeps its pixels between frames).
  FrameCanvas(SDL_Renderer* renderer, bool keep) : renderer_(renderer), keep_(keep) {}
  ~FrameCanvas();
  FrameCanvas(const FrameCanvas&) = delete;
  FrameCanvas& operator=(const FrameCanvas&) = delete;

  // The frame's drawable size; a new size draws the whole frame.
  void Begin(int width, int height);
  // Later calls are clipped to this rectangle (null: the whole window).
  void SetClip(const SDL_Rect* clip);
  // The texture's source rectangle into dest, colour and alpha modulated, in this blend mode,
  // turned clockwise about dest's centre and mirrored as asked.
  void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod, SDL_BlendMode blend,
            float angle = 0.0f, SDL_RendererFlip flip = SDL_FLIP_NONE);
  void Fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend);
  // The whole window in one colour, whatever the clip.
  void Clear(SDL_Color colour);
  // Draws what changed since the last frame (everything, the first time), then clears the clip.
  void End();
  // Lets go of a texture once nothing of the frame under way can still draw it.
  void Retire(SDL_Texture* texture);
  // Something else drew over the window (the diagnostics layer): the next frame is drawn whole.
  void Forget() { forget_ = true; }

  bool Keeps() const { return keep_; }
  void SetKeep(bool keep);
  // The share of the window's tiles the last frame drew again, 0 to 1.
  float RedrawnShare() const { return redrawn_; }
  // The areas the last frame drew again while the window kept the rest (inside the window, none
  // when nothing changed); null when it drew the whole window or keeps nothing.
  const std::vector<SDL_Rect>* DrawnAreas() const { return drewPart_ ? &areas_ : nullptr; }

  static constexpr int kTile = 64;

 private:
  enum class Kind : std::uint8_t { Copy, Fill, Clear };
  struct Command {
    Kind kind;
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;
    float angle;
    SDL_RendererFlip flip;
    SDL_Color mod;
    SDL_BlendMode blend;
    bool clipped;
    SDL_Rect clip;
    SDL_Rect bounds;  // the pixels it may touch, inside its clip and the window
    bool whole;       // drawn whole or not at all (scaled or turned)
    std::uint64_t signature;
  };

  // Kept for the frame's end, or run at once when nothing is kept.
  void Take(const Command& command);
  void Run(const Command& command);
  void Keep(Command command);
  std::uint64_t TextureSerial(SDL_Texture* texture);
  SDL_Rect Bounds(const Command& command) const;
  // Tiles a rectangle covers, as inclusive tile column and row ranges.
  bool TileRange(const SDL_Rect& r, int& c0, int& c1, int& r0, int& r1) const;

  SDL_Renderer* renderer_;
  bool keep_;
  bool forget_ = true;
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::uint64_t nextSerial_ = 1;
  float redrawn_ = 1.0f;
  bool drewPart_ = false;
  bool inFrame_ = false;
  std::vector<Command> commands_;
  std::vector<SDL_Texture*> retired_;  // evicted during the frame, let go at its end
  std::vector<std::uint64_t> tiles_;      // this frame's calls over each tile, folded
  std::vector<std::uint64_t> lastTiles_;  // the last frame's
  std::vector<std::uint8_t> dirty_;
  std::vector<SDL_Rect> areas_;  // the dirty tiles as rectangles
};

}  // namespace mb
