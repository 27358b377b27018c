// A cleared run in the event queue: its banner and voice, the removal one second in, the
// tokens, the four sounds and the points; and the refill event's falling blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "EventQueueScene.h"
#include "effects/ParticleEffectHandler.h"
#include "effects/PointEffectHandler.h"

namespace mb {
namespace {

using test::EventScene;

using test::ExpectFirstFrameAt;
using test::kSlack;
using test::kStep;

// Plays cleared-run and refill events through the queue in 1/60 s frames and checks what they
// leave in the world, the sound queue and the score. A test builds an EventScene, wraps placed
// blocks or refill data in a GameEvent, adds it and steps the runner. The first step presents the
// event, so the clock is read right after it and later moments are measured from that start. Voice
// tests look at sounds still waiting in DelayedSoundEvents, while the full run and refill tests
// play everything out and compare the recorded plays.
constexpr int kCoin = static_cast<int>(FieldObjectTypes::Coin);

// Leaves out tokens already marked destroyed, even if the world still lists them. The returned
// pointers are raw, so use them before stepping far enough for the tokens to land.
std::vector<PointEffectHandler*> Tokens(Engine& engine) {
  std::vector<PointEffectHandler*> tokens;
  for (const auto& object : engine.World().Objects()) {
    if (auto* token = object->GetComponent<PointEffectHandler>(); token && !object->IsDestroyed()) {
      tokens.push_back(token);
    }
  }
  return tokens;
}

class RunEventForEitherSide : public ::testing::TestWithParam<bool> {};

TEST_P(RunEventForEitherSide, ThreeCoinsAreShownRemovedAfterOneSecondAndCountedThreeSecondsLater) {
  const bool myTurn = GetParam();
  EventScene s;
  s.match->MyTurn = myTurn;
  auto run = s.PlaceRun(kCoin, 3);
  // The blocks are destroyed while the test runs. These handles can still be asked afterwards
  // whether their block exists, which the raw pointers in run cannot.
  std::vector<ObjRef<FieldObject>> blocks(run.begin(), run.end());
  s.events->AddEvent(s.RunEvent(run, 100));

  s.runner.Step();
  const float start = s.Clock().time;
  EXPECT_EQ(s.HeadBannerText(), "3 coins: 100") << "the run names its blocks";
  EXPECT_EQ(s.HeadBanner()->GetComponent<Animator>()->playedClips, std::vector<std::string>{"Anims/Event1"});

  // The first block's collider switching off marks the removal frame. The limit of 200 frames is
  // about 3.3 s, well past the expected 1 s, so a removal that never comes fails here instead of
  // hanging.
  ASSERT_TRUE(s.runner.RunUntil([&] { return !blocks[0]->gameObject().GetComponent<BoxCollider>()->enabled; }, 200));
  const float removal = s.Clock().time;
  ExpectFirstFrameAt(removal, start + 1.0f, "the removal");
  for (const auto& block : blocks) {
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->gameObject().GetComponent<BoxCollider>()->enabled);
    // At this point the blocks still exist with their destruction only scheduled; they are checked
    // again as gone after the event has played out.
    EXPECT_TRUE(block->gameObject().DestroyPending());
  }
  // Credited at once, to the side whose turn it is.
  EXPECT_EQ(s.match->LocalPlayerPoints, myTurn ? 100 : 0);
  EXPECT_EQ(s.match->RemotePlayerPoints, myTurn ? 0 : 100);

  // One token per block, waiting 1.5 s, flying 1.5 s into the scorer's label.
  const auto tokens = Tokens(s.engine());
  ASSERT_EQ(tokens.size(), 3u);
  const Vector3 label = (myTurn ? s.events->LocalPointLabel : s.events->RemotePointLabel)->transform.Position();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const PointEffectHandler& token = *tokens[i];
    // PlaceRun fills row 0 from column 0, so token i must start over cell (i, 0). This also fixes
    // the order in which tokens are created.
    const Vector3 screen = s.events->MainCamera->WorldToScreenPoint(CellPosition(static_cast<int>(i), 0));
    EXPECT_EQ(token.EventPoints, 100);
    EXPECT_EQ(token.gameCanvas, s.events->RootUICanvas);
    // EffectStartDelay holds a point on the game clock, not a length. Leaving at removal + 1.5 and
    // flying for 1.5 s, a token lands at removal + 3.0, the moment expected below for Chime2 and
    // the first count step.
    EXPECT_FLOAT_EQ(token.EffectStartDelay, removal + 1.5f);
    EXPECT_FLOAT_EQ(token.EffectLength, 1.5f);
    EXPECT_EQ(token.StartPoint, screen);
    // The middle point joins the label's x with the block's screen y, so the path bends level with
    // the block and in line with the label.
    EXPECT_EQ(token.MiddlePoint, (Vector3{label.x, screen.y, 0.0f}));
    EXPECT_EQ(token.EndPoint, label);
  }

  s.PlayOut();
  // The event lasts 4 s and the removal comes at 1 s, so the queue empties at about removal + 3,
  // just as counting begins. The extra time lets all 20 count steps play.
  s.runner.RunFor(3.5f);  // the counting runs on after the event
  for (const auto& block : blocks) {
    EXPECT_FALSE(block) << "blocks go 1.5 s after the removal";
  }
  EXPECT_TRUE(Tokens(s.engine()).empty()) << "tokens land and go";

  struct Expected {
    const char* path;
    float volume;
    float at;
  };
  for (const Expected& e : {Expected{"SFX/Charge1", 0.075f, removal}, Expected{"SFX/Explosion1", 0.15f, removal + 1.5f},
                            Expected{"SFX/Chime", 0.15f, removal + 1.0f}, Expected{"SFX/Chime2", 0.15f, removal + 3.0f}}) {
    const auto plays = s.Plays(e.path);
    ASSERT_EQ(plays.size(), 1u) << e.path;
    EXPECT_FLOAT_EQ(plays[0].volume, e.volume) << e.path;
    ExpectFirstFrameAt(plays[0].time, e.at, e.path);
  }
  // One of the first three coin voices, one second in.
  std::vector<PlayRecord> voices;
  // The entry is drawn at random, so the plays of all three candidates are gathered and exactly
  // one is expected in total.
  for (int entry = 0; entry < 3; ++entry) {
    for (const PlayRecord& play : s.Plays(s.sound->GameVoicesCoins[static_cast<std::size_t>(entry)]->path)) {
      voices.push_back(play);
    }
  }
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.2f);
  ExpectFirstFrameAt(voices[0].time, start + 1.0f, "the coin voice");

  const auto ticks = s.Plays("SFX/Coin1");
  ASSERT_EQ(ticks.size(), 20u) << "100 points in steps of 5";
  ExpectFirstFrameAt(ticks.front().time, removal + 3.0f, "the first count step");
  UIText* shown = myTurn ? s.match->LocalPlayerScore : s.match->RemotePlayerScore;
  EXPECT_EQ(shown->text, "100");
  EXPECT_EQ(s.events->LastEventType, kEventRunCleared);
}

INSTANTIATE_TEST_SUITE_P(LocalAndOpponent, RunEventForEitherSide, ::testing::Bool());

TEST(RunEvent, TextIsEmptyWithShowTextOff) {
  EventScene s(GameVariant::Online);
  s.events->showText = false;
  s.events->AddEvent(s.RunEvent(s.PlaceRun(kCoin, 4), 200));
  s.runner.Step();
  // An empty string also proves that the banner was built, since HeadBannerText gives "<no
  // banner>" when there is none.
  EXPECT_EQ(s.HeadBannerText(), "");
}

TEST(RunEvent, ChargeGlowGivesWayToTheRemovalEffect) {
  EventScene s;
  // Objects made from this effect template carry its name, which lets count find them below.
  s.events->EventRemoveEffects.front().name = "Puff";
  s.events->AddEvent(s.RunEvent(s.PlaceRun(kCoin, 3), 100));
  auto count = [&](const char* name) {
    return std::count_if(s.engine().World().Objects().begin(), s.engine().World().Objects().end(),
                         [&](const auto& o) { return o->name == name && !o->IsDestroyed(); });
  };
  // Stops at the first frame with any glow, so the count of 3 also requires all blocks to start
  // glowing in the same frame.
  s.runner.RunUntil([&] { return count("ChargeEffect") > 0; }, 200);
  const auto glows = count("ChargeEffect");
  EXPECT_EQ(glows, 3);
  for (const auto& object : s.engine().World().Objects()) {
    if (object->name == "ChargeEffect") {
      EXPECT_FLOAT_EQ(object->transform.Position().z, -0.125f);
    }
  }
  // Leaves 0.2 s over the 1.5 s that pass between the removal and the blocks going.
  s.runner.RunFor(1.7f);
  EXPECT_EQ(count("ChargeEffect"), 0);
  EXPECT_EQ(count("Puff"), 3);
}

struct VoiceCase {
  int type;
  int length;
  std::vector<const char*> allowed;  // empty: no voice
  float delay;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const VoiceCase& c, std::ostream* out) { *out << "type " << c.type << ", run of " << c.length; }

class RunVoices : public ::testing::TestWithParam<VoiceCase> {};

// Reads the waiting sounds after one frame instead of playing them out. Comparing the Collection
// pointer picks out voices of this block type from anything else that waits.
TEST_P(RunVoices, ComeFromTheTypesListByRunLength) {
  const VoiceCase& c = GetParam();
  EventScene s;
  s.events->AddEvent(s.RunEvent(s.PlaceRun(c.type, c.length), 100));
  s.runner.Step();
  const float start = s.Clock().time;
  // The list must exist even for the silent case: a run of 2 gets no voice because of its length,
  // not for lack of a list.
  const ClipList* list = s.sound->RunVoices(c.type);
  ASSERT_NE(list, nullptr);
  std::vector<const DelayedSoundEvent*> voices;
  for (const DelayedSoundEvent& waiting : s.sound->DelayedSoundEvents) {
    if (waiting.Collection == list) {
      voices.push_back(&waiting);
    }
  }
  if (c.allowed.empty()) {
    EXPECT_TRUE(voices.empty());
    return;
  }
  ASSERT_EQ(voices.size(), 1u);
  const std::string path = (*list)[static_cast<std::size_t>(voices[0]->ID)]->path;
  EXPECT_NE(std::find_if(c.allowed.begin(), c.allowed.end(), [&](const char* p) { return path == p; }),
            c.allowed.end())
      << path;
  // PlayDelay is a clock time as well: a run of four of type 3 waits until start + 1.25, the other
  // voiced cases until start + 1.0.
  EXPECT_FLOAT_EQ(voices[0]->PlayDelay, start + c.delay);
  EXPECT_FLOAT_EQ(voices[0]->Volume, 0.2f);
  EXPECT_FLOAT_EQ(voices[0]->Pitch, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    ByTypeAndLength, RunVoices,
    ::testing::Values(
        VoiceCase{1, 3, {"SFX/Voices/coins", "SFX/Voices/greeeat", "SFX/Voices/belissimo_koestlich"}, 1.0f},
        VoiceCase{1, 4, {"SFX/Voices/perfectico", "SFX/Voices/phenomenal", "SFX/Voices/i_need_a_dollar"}, 1.0f},
        VoiceCase{3, 4, {"SFX/Voices/perfectico", "SFX/Voices/banarahma", "SFX/Voices/magnificent"}, 1.25f},
        VoiceCase{3, 3, {"SFX/Voices/banana_split", "SFX/Voices/wonderfuil", "SFX/Voices/delicius"}, 1.0f},
        VoiceCase{0, 5,
                  {"SFX/Voices/diamond_rush", "SFX/Voices/insane", "SFX/Voices/wooohoaaaa", "SFX/Voices/jackpot"},
                  1.0f},
        VoiceCase{6, 2, {}, 0.0f}));

// The expected shares are those of an even draw over the entry range, rounded to a whole number.
// Over 0 to 2, entry 0 gets only 0 to 0.5, a quarter, while entry 1 gets 0.5 to 1.5, a half. Over
// 5 to 8 the width is 3, so the end entries get 0.5/3 = 1/6 and the inner ones 1/3.
TEST(RunVoices, EntryOddsFollowRoundingHalfToEven) {
  EventScene s;
  s.match->GameReady = false;  // the board would find the standing run again after each event
  struct Odds {
    int length;
    std::map<int, double> share;
  };
  for (const Odds& odds : {Odds{3, {{0, 0.25}, {1, 0.5}, {2, 0.25}}},
                           Odds{5, {{5, 1.0 / 6}, {6, 1.0 / 3}, {7, 1.0 / 3}, {8, 1.0 / 6}}}}) {
    auto run = s.PlaceRun(kCoin, odds.length);
    constexpr int kDraws = 1200;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) {
      // Dropping the previous draw's voice keeps the count at exactly one and makes front() the
      // new draw.
      s.sound->DelayedSoundEvents.clear();
      GameEvent e = s.RunEvent(run, 100);
      e.EventDuration = 0.0f;  // presented for one frame; the removal never comes
      s.events->AddEvent(std::move(e));
      s.runner.Step();
      ASSERT_EQ(s.sound->DelayedSoundEvents.size(), 1u);
      ++seen[s.sound->DelayedSoundEvents.front().ID];
      // The second frame finishes the zero-length event, so the next one added is at the head and
      // gets presented at once.
      s.runner.Step();
    }
    for (auto [entry, share] : odds.share) {
      EXPECT_NEAR(seen[entry] / double(kDraws), share, 0.05) << "length " << odds.length << " entry " << entry;
    }
    int total = 0;
    for (auto [entry, n] : seen) {
      total += n;
    }
    EXPECT_EQ(total, kDraws);
    // The next length uses the same cells from column 0, so the old blocks must go first; the step
    // after the loop lets the destruction take effect.
    for (FieldObject* block : run) {
      s.engine().World().Destroy(block->gameObject());
    }
    s.runner.Step();
  }
}

TEST(RunVoices, UnknownBlockTypeWarnsAndStaysSilent) {
  EventScene s;
  GameEvent e = s.RunEvent(s.PlaceRun(kCoin, 3), 100);
  // Overrides the type RunEvent took from the last block; the blocks themselves remain coins.
  e.BlockType = 9;
  s.events->AddEvent(std::move(e));
  s.runner.Step();
  EXPECT_NE(std::find(s.logs.begin(), s.logs.end(), "Warning: GameEventHandler: Sound Voice Case Not Found!"),
            s.logs.end());
  EXPECT_TRUE(s.sound->DelayedSoundEvents.empty());
}

// Refill events: new blocks are made above the board and slide into the top rows.
struct RefillCase {
  const char* name;
  // Number of blocks to add per column, indexed by column.
  std::array<int, 5> fillRows;
  std::vector<int> types;
  // Resting cells in creation order, matching types entry by entry.
  std::vector<Vector3> rests;
  test::Picture settled;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const RefillCase& c, std::ostream* out) { *out << c.name; }

class RefillEvents : public ::testing::TestWithParam<RefillCase> {};

TEST_P(RefillEvents, CreateTheBlocksAboveAndSlideThemToRest) {
  const RefillCase& c = GetParam();
  EventScene s;
  s.events->showText = false;
  GameEvent e = EventScene::Banner(kEventRefill, 3.5f);
  e.FillEvent = true;
  e.FillRows = c.fillRows;
  e.FillBlockTypes = c.types;
  s.board->FillBoard(e);  // the board driver puts a refill on the board as it hands it over
  s.events->AddEvent(std::move(e));
  s.runner.Step();
  const float start = s.Clock().time;
  EXPECT_EQ(s.HeadBannerText(), "Hurry Up");
  // This reference is good only while the event is in the queue, so it is not used after PlayOut.
  GameEvent& refill = s.events->GameEvents.front();
  ASSERT_TRUE(refill.FillBlocksCreated);
  ASSERT_EQ(refill.blocks.size(), c.rests.size());
  EXPECT_EQ(refill.FillTargetPositions, c.rests);
  for (std::size_t k = 0; k < c.rests.size(); ++k) {
    EXPECT_EQ(refill.FillStartPositions[k], (c.rests[k] + Vector3{0.0f, 8.0f, 0.0f}));
    EXPECT_NE(dynamic_cast<SP_FieldObject*>(refill.blocks[k].get()), nullptr);
    EXPECT_EQ(refill.blocks[k]->ObjectTypeAsInt, c.types[k]);
  }
  // Straight down, in step with the moving time.
  s.runner.RunFor(0.75f);
  // Share of the slide already done. With t at 0.25 the block should still be 8 * 0.75 = 6 units
  // above its rest. The check that t is below 1 makes sure a moving block is measured, not a
  // settled one.
  const float t = refill.MoveTime / refill.MoveDuration;
  ASSERT_LT(t, 1.0f);
  EXPECT_NEAR(refill.blocks[0]->transform().Position().y, c.rests[0].y + 8.0f * (1.0f - t), 1e-4f);
  EXPECT_EQ(refill.blocks[0]->transform().Position().x, c.rests[0].x);

  s.PlayOut();
  EXPECT_EQ(s.Board(), test::JoinPicture(c.settled));
  EXPECT_EQ(s.events->LastEventType, kEventRefill);
  const auto harp = s.Plays("SFX/OrientalHarp");
  const auto hurry = s.Plays("SFX/Voices/hurry_up");
  ASSERT_EQ(harp.size(), 1u);
  ASSERT_EQ(hurry.size(), 1u);
  EXPECT_FLOAT_EQ(harp[0].volume, 0.05f);
  EXPECT_FLOAT_EQ(hurry[0].volume, 0.25f);
  ExpectFirstFrameAt(harp[0].time, start + 0.05f, "the harp");
  ExpectFirstFrameAt(hurry[0].time, start + 0.75f, "hurry up");
}

// Types are dealt column by column from the left, and from the top row down within a column. In
// the first case column 1 takes 2 and 5 in rows 4 and 3, then column 4 takes 6 in row 4. The
// pictures list row 4 first.
INSTANTIATE_TEST_SUITE_P(
    Fills, RefillEvents,
    ::testing::Values(
        RefillCase{"TwoInColumnOneOneInColumnFour", {0, 2, 0, 0, 1}, {2, 5, 6},
                   {{1, 4, 0}, {1, 3, 0}, {4, 4, 0}}, {".2..6", ".5...", ".....", ".....", "....."}},
        // A received refill is not trusted: a column takes five at most, and no more blocks
        // are made than there are types.
        RefillCase{"MalformedCountsAreBounded", {9, -3, 0, 0, 0}, {1, 2, 3},
                   {{0, 4, 0}, {0, 3, 0}, {0, 2, 0}}, {"1....", "2....", "3....", ".....", "....."}}),
    [](const ::testing::TestParamInfo<RefillCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mb
