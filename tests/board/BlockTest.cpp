// Block types, their draw, and the block record.

#include <gtest/gtest.h>

#include <array>

#include "board/FieldObjectTypes.h"
#include "engine/Random.h"
#include "support/BoardFixture.h"

namespace mb {
namespace {

// The table fixes rounding of draw / 100 with ties to the even number: 50 is 0.5 and gives 0, 150
// is 1.5 and gives 2, 250 is 2.5 and gives 2 as well, 550 is 5.5 and gives 6. Rounding halves
// upwards would fail at 50, 250 and 450.
TEST(BlockTypes, DrawBoundariesRoundHalvesToEven) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0}, {50.0f, 0}, {50.01f, 1}, {149.99f, 1}, {150.0f, 2}, {250.0f, 2},
      {350.0f, 4}, {450.0f, 4}, {549.99f, 5}, {550.0f, 6}, {600.0f, 6}};
  for (auto [draw, type] : cases) {
    EXPECT_EQ(ObjectTypeFromDraw(draw), type) << "draw " << draw;
  }
}

// Follows from the rounding above for an even draw from 0 to 600: type 0 gets the 50 wide stretch
// up to 50 and type 6 the one from 550, each 50/600 = 1/12, while the types between get 100/600 =
// 1/6.
TEST(BlockTypes, OddsAreOneTwelfthAtTheEndsAndOneSixthBetween) {
  RandomSource random(42);
  constexpr int kDraws = 240000;
  std::array<int, kBlockTypeCount> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const int type = GenerateRandomObjectType(random);
    ASSERT_TRUE(IsBlockType(type));
    ++counts[static_cast<std::size_t>(type)];
  }
  for (int type = 0; type < kBlockTypeCount; ++type) {
    const double expected = (type == 0 || type == 6) ? 1.0 / 12.0 : 1.0 / 6.0;
    // With 240000 draws the standard deviation of a share is below 0.001, so 0.005 leaves ample
    // room for chance yet still tells 1/12 from 1/6.
    EXPECT_NEAR(counts[static_cast<std::size_t>(type)] / double(kDraws), expected, 0.005) << "type " << type;
  }
}

// Codes just outside 0 to 6 give an empty optional, not zero points.
TEST(BlockTypes, BasePointsFollowTheTypeTable) {
  const float expected[] = {150, 100, 70, 40, 30, 20, 10};
  for (int code = 0; code < kBlockTypeCount; ++code) {
    EXPECT_EQ(BasePoints(code), expected[code]);
  }
  EXPECT_FALSE(BasePoints(-1).has_value());
  EXPECT_FALSE(BasePoints(7).has_value());
}

class BlockRecord : public ::testing::Test {
 protected:
  test::BoardFixture fixture{GameVariant::SinglePlayer};
};

TEST_F(BlockRecord, SetObjectTypeNamesTheObjectAndShowsThePicture) {
  FieldObject& block = fixture.SpawnAt(7, 3);
  EXPECT_EQ(block.gameObject().name, "3");
  EXPECT_EQ(block.ObjectType, FieldObjectTypes::Banana);
  EXPECT_EQ(block.ObjectTypeAsInt, 3);
  EXPECT_EQ(block.ObjectSpriteRenderer->sprite, block.ObjectIcons[3]);
}

// An unknown code changes the record halfway: the integer code and the object's name become 7,
// while the enum type and the picture stay at 2. Code that reads ObjectTypeAsInt and code that
// reads ObjectType then disagree.
TEST_F(BlockRecord, UnknownCodeIsLoggedAndTheOldTypeStays) {
  FieldObject& block = fixture.SpawnAt(7, 2);
  block.SetObjectType(7);
  EXPECT_EQ(block.ObjectType, FieldObjectTypes::Star);
  EXPECT_EQ(block.ObjectTypeAsInt, 7);
  EXPECT_EQ(block.ObjectSpriteRenderer->sprite, block.ObjectIcons[2]);
  EXPECT_EQ(block.gameObject().name, "7");
  ASSERT_EQ(fixture.logs.size(), 1u);
  EXPECT_EQ(fixture.logs[0], "Error: SetObjectType: Unkown ID: 7");
}

TEST_F(BlockRecord, BothVariantsFindTheirOwnCompanions) {
  fixture.runner.Step();
  FieldObject& block = fixture.SpawnAt(7, 1);
  fixture.runner.Step();
  EXPECT_EQ(block.gameEventHandler, fixture.events);
  EXPECT_EQ(block.soundHandler, fixture.sound);
  EXPECT_NE(dynamic_cast<SP_FieldObject*>(&block), nullptr);

  // A second fixture has its own events object, so the check also shows that a block finds the
  // handler of its own world.
  test::BoardFixture online(GameVariant::Online);
  FieldObject& onlineBlock = online.SpawnAt(7, 1);
  online.runner.Step();
  EXPECT_EQ(onlineBlock.gameEventHandler, online.events);
  EXPECT_EQ(dynamic_cast<SP_FieldObject*>(&onlineBlock), nullptr);
}

TEST_F(BlockRecord, RemovalTimerFiresOnceWithEffectAndSound) {
  FieldObject& block = fixture.SpawnAt(7, 4);
  fixture.runner.Step(3);
  // The block is destroyed further down, so its end is watched through a weak reference and the
  // block itself is not touched after that.
  auto weak = block.gameObject().WeakRef();
  block.InitziateRemoveEffect(fixture.Clock().time - 1.0f);  // already in the past
  fixture.runner.Step();  // the next frame removes it
  EXPECT_FALSE(block.RemoveDelayActive);
  EXPECT_EQ(fixture.PlaysOf("SFX/Explosion1"), 1u);
  ASSERT_NE(fixture.engine().World().Find("RemoveEffect"), nullptr);
  EXPECT_EQ(fixture.runner.audio.PlaysOf("SFX/Explosion1")[0].volume, 0.15f);

  // 0.1 s is past the block's 0.05 s but well short of the effect's 1.25 s. The sound count is
  // read again to show that the timer did not fire a second time.
  fixture.runner.RunFor(0.1f);
  EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed()) << "destroyed 0.05 s after firing";
  EXPECT_EQ(fixture.PlaysOf("SFX/Explosion1"), 1u);
  EXPECT_NE(fixture.engine().World().Find("RemoveEffect"), nullptr) << "the effect lasts 1.25 s";
  fixture.runner.RunFor(1.25f);
  EXPECT_EQ(fixture.engine().World().Find("RemoveEffect"), nullptr);
}

}  // namespace
}  // namespace mb
