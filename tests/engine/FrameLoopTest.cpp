// The engine's frame loop, scene objects, scene loading, line queries and free bodies.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animator.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

// Writes every hook it sees into a shared trace.
class Tracer : public Component {
 public:
  Tracer(std::vector<std::string>& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  void Awake() override { trace_.push_back(name_ + ".Awake"); }
  void Start() override { trace_.push_back(name_ + ".Start"); }
  void Update() override { trace_.push_back(name_ + ".Update"); }
  bool HasGUI() const override { return true; }
  void OnGUI() override { trace_.push_back(name_ + ".OnGUI"); }
  void OnDestroy() override { trace_.push_back(name_ + ".OnDestroy"); }

 private:
  std::vector<std::string>& trace_;
  std::string name_;
};

// Creates a Tracer on a new object from inside its own Update.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>& trace) : trace_(trace) {}
  void Update() override {
    if (!spawned_) {
      spawned_ = true;
      engine().World().Create("child").AddComponent<Tracer>(trace_, "C");
    }
  }

 private:
  std::vector<std::string>& trace_;
  bool spawned_ = false;
};

TEST(FrameLoop, HooksRunInCreationOrderAndSpawnsWaitAFrame) {
  std::vector<std::string> trace;  // outlives the runner, whose objects write to it when destroyed
  HeadlessRunner runner;
  SceneWorld& world = runner.engine().World();
  world.Create("a").AddComponent<Tracer>(trace, "A");
  world.Create("s").AddComponent<Spawner>(trace);
  world.Create("b").AddComponent<Tracer>(trace, "B");
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Awake", "B.Awake"})) << "Awake on creation";
  trace.clear();
  runner.Step();
  // Pending Starts come first, then Updates in creation order, then OnGUI. Creating C inside the
  // Spawner's Update runs C.Awake on the spot, between A.Update and B.Update, because the Spawner
  // was created between A and B. C gets no Start, Update or OnGUI until the next frame, although
  // it existed before B was updated.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "C.Awake", "B.Update", "A.OnGUI",
                                             "B.OnGUI"}));
  trace.clear();
  runner.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Start", "A.Update", "B.Update", "C.Update", "A.OnGUI", "B.OnGUI",
                                             "C.OnGUI"}));
}

// The Tracer sits on the child while the parent is switched, so activity has to be inherited.
// Hiding postpones Start but does not lose it: it runs in the first frame after the parent is
// shown, ahead of that frame's Update.
TEST(FrameLoop, HiddenObjectsAreNotSteppedAndStartWhenShown) {
  std::vector<std::string> trace;  // outlives the runner, whose objects write to it when destroyed
  HeadlessRunner runner;
  GameObject& parent = runner.engine().World().Create("parent");
  GameObject& child = runner.engine().World().Create("child", &parent);
  child.AddComponent<Tracer>(trace, "C");
  parent.SetActive(false);
  trace.clear();
  runner.Step(3);
  EXPECT_TRUE(trace.empty());
  parent.SetActive(true);
  runner.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Start", "C.Update", "C.OnGUI"}));
}

// The first frame runs at time 0, so 51 frames advance the clock by 50 steps of 0.02 s, which is
// 1.0 s. The sum is compared with a tolerance because 0.02 has no exact float form, while the step
// itself must match exactly.
TEST(FrameLoop, ClockStepsAtTheFixedRate) {
  HeadlessRunner runner(0, 0.02f);
  runner.Step(51);
  EXPECT_NEAR(runner.engine().Time().time, 1.0f, 1e-4f);
  EXPECT_EQ(runner.engine().Time().frameCount, 51u);
  EXPECT_EQ(runner.engine().Time().deltaTime, 0.02f);
  EXPECT_EQ(runner.engine().Time().smoothDeltaTime, 0.02f);
}

TEST(SceneObjects, DestroyAfterADelayTakesChildrenAlong) {
  std::vector<std::string> trace;  // outlives the runner, whose objects write to it when destroyed
  HeadlessRunner runner;
  SceneWorld& world = runner.engine().World();
  GameObject& parent = world.Create("parent");
  world.Create("child", &parent).AddComponent<Tracer>(trace, "C");
  runner.Step();
  const float start = runner.engine().Time().time;
  world.Destroy(parent, 0.5f);
  world.Destroy(parent, 2.0f);  // the earlier request wins
  // The parent reference dangles once the object is destroyed, so the test watches a weak
  // reference and does not touch parent again.
  auto weak = parent.WeakRef();
  ASSERT_TRUE(runner.RunUntil([&] { return weak.expired(); }, 100));
  // Destruction happens while a frame runs, so it may come up to one step after the requested
  // time.
  EXPECT_NEAR(runner.engine().Time().time - start, 0.5f, runner.StepSeconds() + 1e-4f);
  EXPECT_EQ(trace.back(), "C.OnDestroy");
  EXPECT_EQ(world.Find("child"), nullptr);
}

TEST(SceneObjects, FoundByTagAndReferencesNoticeDestruction) {
  HeadlessRunner runner;
  SceneWorld& world = runner.engine().World();
  GameObject& a = world.Create("a");
  a.tag = "fruit";
  GameObject& b = world.Create("b");
  b.tag = "fruit";
  world.Create("c").tag = "floor";
  auto& animator = a.AddComponent<Animator>();
  ObjRef<Animator> ref(&animator);
  EXPECT_EQ(world.FindWithTag("fruit"), &a);
  EXPECT_EQ(world.FindGameObjectsWithTag("fruit"), (std::vector<GameObject*>{&a, &b}));
  world.Destroy(a);
  // A frame runs before the checks, so they say nothing about what the references report straight
  // after Destroy.
  runner.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ref == &animator) << "a destroyed reference never equals a live component";
  EXPECT_EQ(world.FindGameObjectsWithTag("fruit"), (std::vector<GameObject*>{&b}));
}

TEST(SceneObjects, TemplatesAndParentsPlaceInWorldSpace) {
  HeadlessRunner runner;
  SceneWorld& world = runner.engine().World();
  GameObject& parent = world.Create("parent");
  parent.transform.localPosition = {10.0f, 0.0f, 0.0f};
  parent.transform.localRotation = Quaternion::AngleAxis(90.0f, Vector3::Forward());
  const Prefab prefab{"Thing", [](GameObject& o) { o.tag = "thing"; }};
  // Instantiate takes a world position even when a parent is given. The parent stands at (10, 0,
  // 0), so (10, 1, 0) is an offset of (0, 1, 0). The quarter turn about z points the parent's x
  // axis along world y, which makes that offset 1 along local x.
  GameObject& thing = world.Instantiate(prefab, {10.0f, 1.0f, 0.0f}, Quaternion::Identity(), &parent);
  EXPECT_EQ(thing.tag, "thing");
  EXPECT_EQ(thing.name, "Thing");
  EXPECT_NEAR(thing.transform.Position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(thing.transform.localPosition.x, 1.0f, 1e-5f) << "one unit along the parent's turned x axis";
}

TEST(SceneLoading, ReplacesAllButPersistentObjects) {
  HeadlessRunner runner;
  Engine& engine = runner.engine();
  int builds = 0;
  engine.Scenes().RegisterScene(1, "Menu", [&](Engine& e) {
    ++builds;
    e.World().Create("menu object");
  });
  GameObject& keeper = engine.World().Create("keeper");
  engine.World().DontDestroyOnLoad(keeper);
  engine.World().Create("temporary");
  engine.Scenes().LoadScene(1);
  EXPECT_EQ(builds, 0) << "loads happen at the end of the frame";
  runner.Step();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Menu");
  EXPECT_NE(engine.World().Find("keeper"), nullptr);
  EXPECT_EQ(engine.World().Find("temporary"), nullptr);
  EXPECT_NE(engine.World().Find("menu object"), nullptr);

  engine.Scenes().LoadScene(9);
  runner.Step();
  EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1) << "an unknown index is logged and ignored";
}

TEST(SceneLoading, BackgroundLoadWaitsForActivation) {
  HeadlessRunner runner;
  Engine& engine = runner.engine();
  engine.Scenes().RegisterScene(2, "Game", [](Engine& e) { e.World().Create("game object"); });
  // While activation is held back, ten frames leave progress at 0.9 and the builder has not run.
  // The load is done, with progress 1.0, once activation is allowed and another frame has passed.
  auto load = engine.Scenes().LoadSceneAsync(2);
  load->allowSceneActivation = false;
  runner.Step(10);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.World().Find("game object"), nullptr);
  load->allowSceneActivation = true;
  runner.Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_NE(engine.World().Find("game object"), nullptr);
}

// Three fruit boxes stand at x = 0, 1 and 2, with a floor box centred one unit below the first.
// The expected distances follow from sides of length 1: each box reaches 0.5 from its centre, and
// neighbouring fruit boxes touch.
class LineQueries : public ::testing::Test {
 protected:
  LineQueries() {
    for (int x = 0; x < 3; ++x) {
      Box("fruit", {static_cast<float>(x), 0.0f, 0.0f});
    }
    Box("floor", {0.0f, -1.0f, 0.0f});
    mask = runner.engine().Physics().Group("fruit");
  }
  GameObject& Box(const char* group, Vector3 at) {
    GameObject& o = runner.engine().World().Create(group);
    o.transform.localPosition = at;
    o.AddComponent<BoxCollider>(group);
    return o;
  }
  HeadlessRunner runner;
  GroupMask mask = 0;
};

TEST_F(LineQueries, NearestFirstWithinLengthAndGroup) {
  // The near faces lie at x = -0.5, 0.5 and 1.5, so from x = -1 the hits are at 0.5, 1.5 and 2.5.
  // A length of 2 leaves out the last.
  auto hits = runner.engine().Physics().RaycastAll({-1.0f, 0.0f, 0.0f}, Vector3::Right(), 5.0f, mask);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0.5f);
  EXPECT_FLOAT_EQ(hits[2].distance, 2.5f);
  EXPECT_EQ(hits[0].gameObject->transform.Position().x, 0.0f);
  EXPECT_EQ(runner.engine().Physics().RaycastAll({-1.0f, 0.0f, 0.0f}, Vector3::Right(), 2.0f, mask).size(), 2u);
  const GroupMask both = runner.engine().Physics().Groups({"fruit", "floor"});
  // Straight down from y = 5, the fruit top at 0.5 is 4.5 away and the floor top at -0.5 is 5.5
  // away. Both lie within 6, so only the mask explains the two different counts.
  EXPECT_EQ(runner.engine().Physics().RaycastAll({0.0f, 5.0f, 0.0f}, Vector3::Down(), 6.0f, both).size(), 2u);
  EXPECT_EQ(runner.engine().Physics().RaycastAll({0.0f, 5.0f, 0.0f}, Vector3::Down(), 6.0f, mask).size(), 1u);
}

TEST_F(LineQueries, StartInsideABoxAndDisabledCollidersAreNotFound) {
  // The ray begins at the centre of the first box, and a box that contains the start gives no hit.
  // That leaves the boxes at 1 and 2.
  auto hits = runner.engine().Physics().RaycastAll({0.0f, 0.0f, 0.0f}, Vector3::Right(), 5.0f, mask);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->transform.Position().x, 1.0f);
  hits[0].collider->enabled = false;
  RaycastHit nearest;
  ASSERT_TRUE(runner.engine().Physics().Raycast({0.0f, 0.0f, 0.0f}, Vector3::Right(), 5.0f, mask, nearest));
  EXPECT_EQ(nearest.gameObject->transform.Position().x, 2.0f);
}

TEST(FreeBodies, FallUnderGravityAfterAnImpulse) {
  HeadlessRunner runner;
  GameObject& block = runner.engine().World().Create("block");
  auto& body = block.AddComponent<Rigidbody>();
  runner.Step(10);
  EXPECT_EQ(block.transform.Position(), Vector3::Zero()) << "kinematic bodies stay put";
  body.isKinematic = false;
  // The expected values take the impulse as a velocity of (1, 5, 0), as for unit mass. After one
  // second x is 1 and y is 5 - 4.905 = 0.095. The wider tolerance on y leaves room for the error
  // of integrating gravity in steps.
  body.AddForce({1.0f, 5.0f, 0.0f}, ForceMode::Impulse);
  body.AddTorque({0.0f, 0.0f, 20.0f}, ForceMode::Impulse);
  runner.RunFor(1.0f);
  EXPECT_NEAR(block.transform.Position().x, 1.0f, 0.05f);
  EXPECT_NEAR(block.transform.Position().y, 5.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NE(block.transform.Rotation(), Quaternion::Identity());
}

TEST(RandomSource, ClosedIntervalsAndExplicitRanges) {
  RandomSource random(3);
  bool sawLow = false;
  bool sawHigh = false;
  // The seed is fixed, so each run draws the same numbers. Reaching both ends is demanded only of
  // the range 0 to 3, which is narrow enough for 200000 rounds to hit them. The checks for 0 and
  // for 3 use separate draws.
  for (int i = 0; i < 200000; ++i) {
    const float v = random.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const int k = random.RangeInclusive(1, 998);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 998);
    const int e = random.RangeExclusive(0, 15);
    ASSERT_GE(e, 0);
    ASSERT_LT(e, 15);
    sawLow |= random.RangeInclusive(0, 3) == 0;
    sawHigh |= random.RangeInclusive(0, 3) == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  RandomSource a(5);
  RandomSource b(5);
  EXPECT_EQ(a.Range(0.0f, 600.0f), b.Range(0.0f, 600.0f)) << "the same seed, the same draws";
  EXPECT_EQ(a.RangeExclusive(4, 4), 4) << "an empty range gives its start";
}

TEST(Log, FiveKindsReachEverySubscriber) {
  Logger log;
  log.SetStandardErrorSink(false);
  std::vector<std::string> seen;
  const int id = log.Subscribe([&](LogType type, const std::string& line) { seen.push_back(std::string(LogTypeName(type)) + ":" + line); });
  log.Info("plain");
  log.Warning("careful");
  log.Error(Logger::Text("SetObjectType: Unkown ID: ", 7));
  log.Write(LogType::Assert, "assert");
  log.Write(LogType::Exception, "thrown");
  log.Unsubscribe(id);
  log.Info("unheard");
  EXPECT_EQ(seen, (std::vector<std::string>{"Log:plain", "Warning:careful", "Error:SetObjectType: Unkown ID: 7",
                                            "Assert:assert", "Exception:thrown"}));
}

TEST(HeadlessPlatform, RecordsPlaysAndFeedsScriptedPresses) {
  HeadlessRunner runner;
  auto clip = runner.audio.LoadClip("SFX/NoSuchSound");
  // A path without a sound still gives a clip, silent and of a fixed length, so playing and timing
  // can be tested without the asset.
  EXPECT_TRUE(clip->silent);
  EXPECT_EQ(clip->length, HeadlessAudio::kMissingClipLength);
  GameObject& player = runner.engine().World().Create("player");
  auto& source = player.AddComponent<AudioSource>();
  source.clip = clip;
  source.volume = 0.5f;
  source.pitch = 2.0f;
  source.Play();
  ASSERT_EQ(runner.audio.Plays().size(), 1u);
  EXPECT_EQ(runner.audio.Plays()[0].path, "SFX/NoSuchSound");
  EXPECT_EQ(runner.audio.Plays()[0].pitch, 2.0f);
  EXPECT_TRUE(source.IsPlaying());
  runner.RunFor(0.6f);  // a 1 s clip at double pitch lasts half a second
  EXPECT_FALSE(source.IsPlaying());

  runner.input.SchedulePress(0.5f, {10.0f, 20.0f});
  int began = 0;
  // PrimaryPressBegan must be true in exactly one frame, not for as long as a press lasts.
  // Counting over all 120 frames would also catch a repeat.
  for (int i = 0; i < 120; ++i) {
    runner.Step();
    began += runner.input.PrimaryPressBegan() ? 1 : 0;
  }
  EXPECT_EQ(began, 1);
  EXPECT_EQ(runner.input.PrimaryPressPosition().y, 20.0f);
}

TEST(Camera, ScreenAndScenePointsRoundTrip) {
  HeadlessRunner runner;
  GameObject& object = runner.engine().World().Create("camera");
  object.transform.localPosition = {2.0f, 2.5f, -10.0f};
  auto& camera = object.AddComponent<Camera>();
  for (Vector3 p : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{-1.0f, 4.0f, 0.0f}, Vector3{5.0f, 5.0f, 0.0f}}) {
    // The points lie at z = 0 and the camera at z = -10, so screen.z, the depth in front of the
    // camera, is 10. ScreenToWorldPoint uses that depth to get back to the same plane.
    const Vector3 screen = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  // This point shares the camera's x and y, so it is straight ahead and must land in the middle of
  // the screen.
  const Vector3 centre = camera.WorldToScreenPoint({2.0f, 2.5f, 0.0f});
  EXPECT_NEAR(centre.x, runner.input.ScreenSize().x / 2, 1e-2f);
}

}  // namespace
}  // namespace mb
