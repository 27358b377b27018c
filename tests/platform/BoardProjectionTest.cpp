// The board's still pictures and its blocks seen through the renderer's own projection: the
// frame's cells must coincide with the blocks at rest, and each notch must sit where a press on
// its slot lands, at any window size.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "board/BoardGeometry.h"
#include "board/FieldObject.h"
#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SceneRenderer.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

struct DrawableCase {
  const char* name;
  float width, height;
};
void PrintTo(const DrawableCase& c, std::ostream* out) { *out << c.name; }

class BoardProjection : public ::testing::TestWithParam<DrawableCase> {
 protected:
  void SetUp() override {
    scene_ = BuildSinglePlayerScene(runner_.engine());
    runner_.Step();
    scene_.match->SetDiffuculty(0.5f);
    ASSERT_TRUE(runner_.RunUntil([this] { return Block({4, 4}) && Block({0, 0}); }, 900));
    runner_.RunFor(3.0f);  // the opening blocks have dropped into place
  }

  FieldObject* Block(Cell c) const {
    return scene_.board->BoardBlocks[static_cast<std::size_t>(5 * c.y + c.x)].get();
  }

  SDL_FRect Drawn(const GameObject& object) const {
    const auto rect = SceneRenderer::WorldRect(*scene_.camera, object, box_);
    EXPECT_TRUE(rect.has_value()) << object.name;
    return rect.value_or(SDL_FRect{});
  }

  SDL_FRect BlockAt(Cell cell) {
    FieldObject* block = Block(cell);
    EXPECT_NE(block, nullptr);
    return block ? Drawn(block->ObjectSpriteRenderer->gameObject()) : SDL_FRect{};
  }

  HeadlessRunner runner_{7};
  SinglePlayerScene scene_;
  Letterbox box_{GetParam().width, GetParam().height};
};

TEST_P(BoardProjection, TheFramesCellsCoincideWithTheBlocksAtRest) {
  const GameObject* frameObject = runner_.engine().World().Find("BoardFrame");
  ASSERT_NE(frameObject, nullptr);
  const SDL_FRect frame = Drawn(*frameObject);
  // The frame's cells fill the inner 5/5.6 of it, centred: cell k's centre lies 0.3 + k + 0.5
  // cells in from the frame's edge. The blocks may be drawn a little smaller than their cell,
  // so their centres are compared.
  const float cell = frame.w / 5.6f;
  const float tolerance = 0.5f + box_.scale;  // half a drawable pixel, and a game pixel of rounding
  for (const Cell c : {Cell{0, 0}, Cell{4, 4}, Cell{4, 0}, Cell{0, 4}, Cell{2, 3}}) {
    const SDL_FRect block = BlockAt(c);
    const float cellX = frame.x + cell * (0.8f + static_cast<float>(c.x));
    const float cellY = frame.y + cell * (0.8f + static_cast<float>(4 - c.y));  // rows count up, pixels down
    EXPECT_NEAR(block.x + block.w * 0.5f, cellX, tolerance) << "cell " << c.x << "," << c.y;
    EXPECT_NEAR(block.y + block.h * 0.5f, cellY, tolerance) << "cell " << c.x << "," << c.y;
    EXPECT_LE(block.w, cell + tolerance) << "a block at rest is no wider than its cell";
  }
}

TEST_P(BoardProjection, EachNotchIsDrawnWhereItsSlotIs) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const GameObject* notch = runner_.engine().World().Find("SlotNotch" + std::to_string(slot));
    ASSERT_NE(notch, nullptr);
    const SDL_FRect drawn = Drawn(*notch);
    const auto at = SceneRenderer::Project(*scene_.camera, SlotPosition(slot), box_);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(drawn.x + drawn.w * 0.5f, at->x, 0.5f) << "slot " << slot;
    EXPECT_NEAR(drawn.y + drawn.h * 0.5f, at->y, 0.5f) << "slot " << slot;
  }
}

INSTANTIATE_TEST_SUITE_P(Drawables, BoardProjection,
                         ::testing::Values(DrawableCase{"Portrait540x960", 540.0f, 960.0f},
                                           DrawableCase{"Small450x800", 450.0f, 800.0f},
                                           DrawableCase{"LetterboxedWide1600x900", 1600.0f, 900.0f},
                                           DrawableCase{"Native1080x1920", 1080.0f, 1920.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace mb
