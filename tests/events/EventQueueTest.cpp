// The game event queue: order, timing, banners and their texts, turn arrows, combos and the
// match-end sounds, run through real frames.

#include <gtest/gtest.h>

#include "EventQueueScene.h"
#include "effects/PointEffectHandler.h"
#include "events/AnimationEvent.h"

namespace mb {
namespace {

using test::EventScene;

using test::ExpectFirstFrameAt;
using test::kSlack;
using test::kStep;

// Steps the event queue through real frames and checks which event is at its head, what its banner
// shows and what it leaves behind. Events enter through AddEvent or are pushed straight onto
// GameEvents; only the first way updates LastAddedEventType. One step presents the head event,
// finishing it takes a later frame, and its successor starts the frame after that. Sound and
// achievement checks compare the recorded plays and reports with the clock read just after
// presentation. Logs pile up over a scene's life, so lines are counted before and after a step.
std::size_t CountLogs(const std::vector<std::string>& logs, const std::string& needle) {
  std::size_t n = 0;
  for (const std::string& line : logs) {
    n += line.find(needle) != std::string::npos ? 1 : 0;
  }
  return n;
}

// The scene has already run a frame when its constructor returns, so this is the state after
// start-up. A type of -1 means that no event has been finished or added yet.
TEST(EventQueue, StartsEmptyWithBothArrowsHidden) {
  EventScene s;
  EXPECT_FALSE(s.events->IsPlayingEvent);
  EXPECT_EQ(s.events->LastEventType, -1);
  EXPECT_EQ(s.events->LastAddedEventType, -1);
  EXPECT_TRUE(s.events->showText);
  EXPECT_FALSE(s.events->UI_LeftPlayer_Arrow->ActiveSelf());
  EXPECT_FALSE(s.events->UI_RightPlayer_Arrow->ActiveSelf());
}

// Two zero-length events take four frames: present, finish, present, finish. IsPlayingEvent stays
// true in the gap between them because the second is still queued.
TEST(EventQueue, ZeroDurationIsPresentedOneFrameAndTheNextStartsAFrameLater) {
  EventScene s;
  s.events->AddEvent(EventScene::Banner(kEventLocalTurn, 0.0f));
  s.events->AddEvent(EventScene::Banner(kEventOpponentTurn, 0.0f));

  s.runner.Step();  // the first is presented
  EXPECT_TRUE(s.events->IsPlayingEvent);
  EXPECT_EQ(s.HeadBannerText(), "Your Turn");
  EXPECT_TRUE(s.events->UI_LeftPlayer_Arrow->ActiveSelf());
  EXPECT_FALSE(s.events->UI_RightPlayer_Arrow->ActiveSelf());

  s.runner.Step();  // ... and finished; the second waits for the next frame
  EXPECT_EQ(s.events->LastEventType, kEventLocalTurn);
  ASSERT_EQ(s.events->GameEvents.size(), 1u);
  // Being at the head is not enough: the second event stays inactive until a frame presents it.
  EXPECT_FALSE(s.events->GameEvents.front().EventActive);
  EXPECT_TRUE(s.events->IsPlayingEvent);

  s.runner.Step();
  EXPECT_EQ(s.HeadBannerText(), "Opponent\u2019s Turn");
  EXPECT_FALSE(s.events->UI_LeftPlayer_Arrow->ActiveSelf());
  EXPECT_TRUE(s.events->UI_RightPlayer_Arrow->ActiveSelf());

  s.runner.Step();
  EXPECT_TRUE(s.events->GameEvents.empty());
  EXPECT_FALSE(s.events->IsPlayingEvent);
  EXPECT_EQ(s.events->LastEventType, kEventOpponentTurn);
}

TEST(EventQueue, FinishedBannersAreDestroyed) {
  EventScene s;
  s.events->AddEvent(EventScene::Banner(kEventLocalTurn, 0.5f));
  s.runner.Step();
  // A weak pointer watches the banner without keeping it alive, which a shared one would do.
  std::weak_ptr<GameObject> banner = s.events->GameEvents.front().EventSpriteObject;
  ASSERT_FALSE(banner.expired());
  EXPECT_EQ(banner.lock()->transform.Parent(), s.events->EventParent);
  s.PlayOut();
  // The queue is empty once the event finishes; one more frame gives the banner's destruction time
  // to take effect.
  s.runner.Step();
  EXPECT_TRUE(banner.expired() || banner.lock()->IsDestroyed());
}

TEST(EventQueue, TurnBannerWaitsBehindARunAndLeavesLastAddedTypeAlone) {
  EventScene s;
  s.match->MyTurn = true;
  auto run = s.PlaceRun(static_cast<int>(FieldObjectTypes::Coin), 3);
  s.events->AddEvent(s.RunEvent(run, 100));
  // The match controllers append turn banners directly.
  s.events->GameEvents.push_back(EventScene::Banner(kEventLocalTurn, 2.75f));
  EXPECT_EQ(s.events->LastAddedEventType, kEventRunCleared);

  s.runner.Step();
  const float runStart = s.Clock().time;
  // A size of 1 means the run event has just left the queue. The limit of 1000 frames is over 16
  // s, far beyond the run's 4 s.
  ASSERT_TRUE(s.runner.RunUntil([&] { return s.events->GameEvents.size() == 1; }, 1000));
  // The run ends in the first frame past its 4 s, so the clock may overshoot by at most one frame
  // plus rounding slack.
  EXPECT_GT(s.Clock().time, runStart + 4.0f);
  EXPECT_LE(s.Clock().time, runStart + 4.0f + kStep + kSlack);
  EXPECT_EQ(s.events->LastEventType, kEventRunCleared);
  // In the frame that finishes the run, the turn banner is not yet active and must not have
  // touched the arrow.
  EXPECT_FALSE(s.events->GameEvents.front().EventActive);
  EXPECT_FALSE(s.events->UI_LeftPlayer_Arrow->ActiveSelf());

  s.runner.Step();
  EXPECT_EQ(s.HeadBannerText(), "Your Turn");
  EXPECT_TRUE(s.events->UI_LeftPlayer_Arrow->ActiveSelf());
  s.PlayOut();
  EXPECT_EQ(s.events->LastEventType, kEventLocalTurn);
  EXPECT_EQ(s.events->LastAddedEventType, kEventRunCleared);
  EXPECT_FALSE(s.events->IsPlayingEvent);
}

TEST(EventQueue, UnknownTypeLogsEveryFrameOfItsDurationThenFinishes) {
  EventScene s;
  s.events->AddEvent(EventScene::Banner(9, 0.1f));
  const std::string line = "Log: GameEventHandler: Update() SwitchCase EventType: (9) not Found!";
  int presented = 0;
  // The cap on presented frames ends the loop even if the event never finishes.
  while (!s.events->GameEvents.empty() && presented < 100) {
    const std::size_t before = CountLogs(s.logs, line);
    s.runner.Step();
    const std::size_t added = CountLogs(s.logs, line) - before;
    if (s.events->GameEvents.empty()) {
      EXPECT_EQ(added, 0u) << "the finishing frame presents nothing";
    } else {
      EXPECT_EQ(added, 1u) << "frame " << presented;
      // An unknown type holds its place in the queue for its whole duration but gets no banner.
      EXPECT_EQ(s.HeadBanner(), nullptr);
      ++presented;
    }
  }
  // At 1/60 s a frame, the sixth frame after the start falls on 0.1 s give or take rounding. The
  // event ends there after 6 presented frames, or one frame later after 7.
  EXPECT_GE(presented, 6);
  EXPECT_LE(presented, 7);
  EXPECT_EQ(s.events->LastEventType, 9);
}

// Which banner texts follow showText, per variant. The banner templates here carry their own
// text "BANNER", so a line the queue does not set stays "BANNER".
struct BannerTextCase {
  GameVariant variant;
  bool showText;
  int type;
  // Matters for combo events only; the other cases pass 0.
  int comboCounter;
  const char* expected;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const BannerTextCase& c, std::ostream* out) { *out << "type " << c.type << ": " << (c.expected ? c.expected : "(no text)"); }

class BannerTexts : public ::testing::TestWithParam<BannerTextCase> {};

TEST_P(BannerTexts, ShowTheLineOfTheirTypeAndSwitch) {
  const BannerTextCase c = GetParam();
  EventScene s(c.variant);
  for (Prefab& banner : s.events->EventSprites) {
    // The copy is taken before build is replaced, and the lambda owns it. Calling banner.build
    // from inside the new function would call itself without end.
    const Prefab plain = banner;
    banner.build = [plain](GameObject& object) {
      plain.build(object);
      object.GetComponentInChildren<UIText>()->text = "BANNER";
    };
  }
  s.events->showText = c.showText;
  GameEvent e = EventScene::Banner(c.type, 1.0f);
  e.EventComboCounter = c.comboCounter;
  if (c.type == kEventRefill) {
    e.FillEvent = true;
  }
  s.events->AddEvent(std::move(e));
  s.runner.Step();
  EXPECT_EQ(s.HeadBannerText(), c.expected);
}

constexpr GameVariant kOn = GameVariant::Online;
constexpr GameVariant kSp = GameVariant::SinglePlayer;

// An empty result means the queue wrote a blank line, while "BANNER" means it left the line alone.
// Won and lost events leave it alone even with texts on, and so does a combo of 9, which is past
// the ladder. The refill text appears whichever way the switch is set.
INSTANTIATE_TEST_SUITE_P(
    BothVariants, BannerTexts,
    ::testing::Values(
        BannerTextCase{kOn, true, kEventLocalTurn, 0, "Your Turn"},
        BannerTextCase{kSp, false, kEventLocalTurn, 0, ""},
        BannerTextCase{kSp, true, kEventOpponentTurn, 0, "Opponent\u2019s Turn"},
        BannerTextCase{kOn, false, kEventOpponentTurn, 0, ""},
        BannerTextCase{kOn, false, kEventRefill, 0, "Hurry Up"},
        BannerTextCase{kSp, false, kEventRefill, 0, "Hurry Up"},
        BannerTextCase{kOn, true, kEventWon, 0, "BANNER"},
        BannerTextCase{kSp, true, kEventLost, 0, "BANNER"},
        // The combo ladder with texts on.
        BannerTextCase{kOn, true, kEventCombo, 2, "DOUBLE COMBO"},
        BannerTextCase{kSp, true, kEventCombo, 3, "TRIPPLE COMBO"},
        BannerTextCase{kOn, true, kEventCombo, 4, "MEGA COMBO"},
        BannerTextCase{kSp, true, kEventCombo, 5, "ULTRA COMBO"},
        BannerTextCase{kOn, true, kEventCombo, 6, "ULTIMATE COMBO"},
        BannerTextCase{kSp, true, kEventCombo, 7, "DOMINATE COMBO"},
        BannerTextCase{kOn, true, kEventCombo, 8, "EPIC COMBO"},
        BannerTextCase{kSp, true, kEventCombo, 9, "BANNER"},
        // Texts off: online blanks 2-5, single player only 2 and 3 (3 as one space).
        BannerTextCase{kOn, false, kEventCombo, 2, ""},
        BannerTextCase{kSp, false, kEventCombo, 2, ""},
        BannerTextCase{kOn, false, kEventCombo, 3, ""},
        BannerTextCase{kSp, false, kEventCombo, 3, " "},
        BannerTextCase{kOn, false, kEventCombo, 4, ""},
        BannerTextCase{kSp, false, kEventCombo, 4, "MEGA COMBO"},
        BannerTextCase{kOn, false, kEventCombo, 5, ""},
        BannerTextCase{kSp, false, kEventCombo, 5, "ULTRA COMBO"},
        BannerTextCase{kOn, false, kEventCombo, 6, "ULTIMATE COMBO"},
        BannerTextCase{kOn, false, kEventCombo, 8, "EPIC COMBO"},
        BannerTextCase{kSp, false, kEventCombo, 8, "EPIC COMBO"},
        BannerTextCase{kOn, false, kEventCombo, 9, "BANNER"}));

struct ComboCase {
  GameVariant variant;
  bool myTurn;
  int counter;
  const char* voice;        // nullptr: silent
  const char* achievement;  // nullptr: none reported
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const ComboCase& c, std::ostream* out) { *out << "combo " << c.counter << (c.myTurn ? ", local turn" : ", opponent turn"); }

class ComboAnnouncements : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ComboAnnouncements, SayTheComboAndReportSinglePlayerAchievements) {
  const ComboCase c = GetParam();
  EventScene s(c.variant);
  s.match->MyTurn = c.myTurn;
  GameEvent e = EventScene::Banner(kEventCombo, 2.5f);
  e.EventComboCounter = c.counter;
  s.events->AddEvent(std::move(e));
  s.runner.Step();
  const float start = s.Clock().time;
  GameObject* banner = s.HeadBanner();
  ASSERT_NE(banner, nullptr);
  // Exactly one clip in the list shows that the animation is started once, not again on every
  // presented frame.
  EXPECT_EQ(banner->GetComponent<Animator>()->playedClips, std::vector<std::string>{"Anims/Event4"});
  s.PlayOut();

  std::vector<PlayRecord> said;
  // Searches every combo voice, not just the expected one, so a wrong or additional voice fails
  // the size check.
  for (const auto& clip : s.sound->GameComboVoices) {
    for (const PlayRecord& play : s.Plays(clip->path)) {
      said.push_back(play);
    }
  }
  if (c.voice) {
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].path, c.voice);
    EXPECT_FLOAT_EQ(said[0].volume, 0.25f);
    ExpectFirstFrameAt(said[0].time, start + 0.25f, "the combo voice");
  } else {
    EXPECT_TRUE(said.empty());
  }
  if (c.achievement) {
    // The event is on screen for 2.5 s, about 150 frames, yet may report only once, with the full
    // 100 percent.
    ASSERT_EQ(s.services.reports.size(), 1u);
    EXPECT_EQ(s.services.reports[0].first, c.achievement);
    EXPECT_EQ(s.services.reports[0].second, 100.0);
  } else {
    EXPECT_TRUE(s.services.reports.empty());
  }
}

// A report needs single player, the local turn and a combo on the ladder. The combo of 4 on the
// opponent's turn and the online combo of 5 are spoken but not reported; 9 and 12 are neither.
INSTANTIATE_TEST_SUITE_P(
    BothVariants, ComboAnnouncements,
    ::testing::Values(ComboCase{kSp, true, 2, "SFX/Voices/double_combo", "achievement_double_combo"},
                      ComboCase{kSp, true, 3, "SFX/Voices/triple_combo", "achievement_tripple_combo"},
                      ComboCase{kSp, true, 8, "SFX/Voices/epic_combo", "achievement_epic_combo"},
                      ComboCase{kSp, false, 4, "SFX/Voices/mega_combo", nullptr},
                      ComboCase{kOn, true, 5, "SFX/Voices/ultra_combo", nullptr},
                      ComboCase{kSp, true, 9, nullptr, nullptr},
                      ComboCase{kOn, true, 12, nullptr, nullptr}));

TEST(EventQueue, ComboWithoutGameServicesPlaysOn) {
  EventScene s(GameVariant::SinglePlayer);
  // Takes away the recorder that the scene installed. A single-player double combo on the local
  // turn is a case that would report, so the missing services really are reached.
  s.engine().SetGameServices(nullptr);
  s.match->MyTurn = true;
  GameEvent e = EventScene::Banner(kEventCombo, 0.5f);
  e.EventComboCounter = 2;
  s.events->AddEvent(std::move(e));
  s.PlayOut();
  // PlayOut does not fail when it runs out of frames, so this check is what proves that the event
  // finished.
  EXPECT_EQ(s.events->LastEventType, kEventCombo);
}

struct MatchEndCase {
  int type;
  const char* clip;
  const char* music;  // at 0.15
  const char* voice;  // at 0.2
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const MatchEndCase& c, std::ostream* out) { *out << c.clip; }

class MatchEndEvents : public ::testing::TestWithParam<MatchEndCase> {};

TEST_P(MatchEndEvents, PlayTheirSoundsOnceAndStopTheMusic) {
  const MatchEndCase c = GetParam();
  EventScene s;
  AudioSource& music = s.handlerObject->AddComponent<AudioSource>();
  music.clip = s.engine().Audio().LoadClip("SFX/Music");
  music.loop = true;
  // The music has to be running beforehand, or finding it stopped later would prove nothing.
  music.Play();
  // The sound component stops the music through this pointer, so it must be set before the event
  // is presented.
  s.sound->BGMSource = &music;
  s.events->AddEvent(EventScene::Banner(c.type, 8.0f));
  s.runner.Step();
  const float start = s.Clock().time;
  EXPECT_EQ(s.HeadBanner()->GetComponent<Animator>()->playedClips, std::vector<std::string>{c.clip});
  EXPECT_FALSE(music.IsPlaying());
  s.PlayOut();
  for (auto [path, volume] : {std::pair{c.music, 0.15f}, std::pair{c.voice, 0.2f}}) {
    const auto plays = s.Plays(path);
    ASSERT_EQ(plays.size(), 1u) << path;
    EXPECT_FLOAT_EQ(plays[0].volume, volume) << path;
    // These sounds start in the presenting frame itself, with no delay. Counting them only after
    // the full 8 s, about 480 frames, shows that they are not started again while the banner stays
    // up.
    EXPECT_FLOAT_EQ(plays[0].time, start) << path;
  }
  EXPECT_EQ(s.events->LastEventType, c.type);
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, MatchEndEvents,
                         ::testing::Values(MatchEndCase{kEventWon, "Anims/Event5", "SFX/Win3", "SFX/Voices/you_win"},
                                           MatchEndCase{kEventLost, "Anims/Event6", "SFX/Lose1",
                                                        "SFX/Voices/you_lose"}));

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// The banner's animation plays its sound hooks through the scene's sound component.
TEST(EventBanner, CarriesTheSceneSoundComponentForItsHooks) {
  for (GameVariant variant : {GameVariant::Online, GameVariant::SinglePlayer}) {
    test::EventScene s(variant);
    // Pushed directly, as the match controllers do, so the banner must get its sound component on
    // this way in too.
    s.events->GameEvents.push_back(test::EventScene::Banner(kEventLocalTurn, 2.75f));
    s.runner.Step();
    GameObject* banner = s.HeadBanner();
    ASSERT_NE(banner, nullptr);
    auto* hooks = banner->GetComponent<AnimationEvent>();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->soundHandler, s.sound);
    EXPECT_EQ(hooks->Variant, variant);
    // Calls the hook by hand in place of the animation. The play is recorded at once, with no
    // frame stepped before the check.
    hooks->PlaySoundMedVolume(27);
    EXPECT_EQ(s.runner.audio.PlaysOf("SFX/click").size(), 1u);
  }
}

}  // namespace
}  // namespace mb
