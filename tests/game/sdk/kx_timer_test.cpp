// The services' timers: ids, carry-over of long frames, repeats, late calls, clearing,
// the time scale (1, the finish slow motion's 0.25 and the pause's 0) and the pause rule.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/sdk/kx_timer.h"
#include "sdk_fixture.h"

namespace {

// Timers are scheduled through static functions into one shared list, which a component on a node
// made on demand serves at the end of each frame. Cases schedule first and then step frames by
// hand, so every expected count follows from the step length, the time scale and the delay. A
// timer collects scaled frame time, runs at most once a frame and keeps what is left over. Loops
// over several rows clear the list at the start of each row, because it outlives the row's local
// variables.
class KxTimerTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Time::SetMaximumDeltaTime(10.0f);  // the long-frame cases step 7 s at once
  }
  engine::Runtime rt;
};

TEST_F(KxTimerTest, IdsStartAt1001AndTheServiceMakesItsPersistentNode) {
  EXPECT_EQ(engine::GameObject::Find("TimerNode"), nullptr);
  EXPECT_EQ(KxTimer::SetTimeout(1, [] {}), 1001);
  // One-shots and intervals draw their ids from the same counter.
  EXPECT_EQ(KxTimer::SetInterval(1, [] {}, -1), 1002);
  engine::GameObject* node = engine::GameObject::Find("TimerNode");
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->GetComponent<KxTimer>(), nullptr);
  rt.Tick(0.1);
  EXPECT_EQ(node->scene(), &rt.persistentScene()) << "the node survives scene loads";
  // Scheduled after the node exists, to show that it is found again rather than made a second
  // time.
  KxTimer::SetTimeout(1, [] {});
  int nodes = 0;
  rt.ForEachObject([&](engine::GameObject& go) {
    nodes += go.name == "TimerNode" ? 1 : 0;
    return true;
  });
  EXPECT_EQ(nodes, 1) << "one node for every timer";
}

TEST_F(KxTimerTest, ATimeoutRunsAtTheEndOfTheFrameThatReachesItsDelay) {
  std::vector<std::int64_t> ranAt;
  // Frames count from 1 and last 1 s each, so a delay of 3 s is reached in frame 3 and not one
  // frame later.
  KxTimer::SetTimeout(3, [&] { ranAt.push_back(engine::Time::frameCount()); });
  for (int i = 0; i < 6; ++i) rt.Tick(1.0);
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_EQ(ranAt[0], 3);
  EXPECT_EQ(KxTimer::liveCount(), 0) << "a one-shot leaves the list";
}

// A frame long enough for two runs still gives one, and the other follows in the next frame. No
// time is lost: 7 + 8 = 15 s make five runs of 3 s.
TEST_F(KxTimerTest, ALongFrameFiresOnceAndCarriesTheRestOver) {
  std::vector<std::int64_t> firedIn;
  KxTimer::SetInterval(3, [&] { firedIn.push_back(engine::Time::frameCount()); }, -1);
  rt.Tick(7.0);  // frame 1: fires, 4 s carried
  for (int i = 0; i < 8; ++i) rt.Tick(1.0);
  // 4 carried ≥ 3 → frame 2 (2 carried + 1), frame 3 (3 → 0), then every third frame.
  EXPECT_EQ(firedIn, (std::vector<std::int64_t>{1, 2, 3, 6, 9}));
}

TEST_F(KxTimerTest, TimesCountDownAndZeroOrBelowRepeatsForever) {
  struct Case {
    int times;
    int expectedIn10;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 10}, Case{-1, 10}}) {
    SCOPED_TRACE(c.times);
    // An endless timer of the previous row would still hold a reference to that row's finished
    // counter, so it has to go before the next tick.
    KxTimer::ClearTimers();
    int runs = 0;
    KxTimer::SetInterval(1, [&] { ++runs; }, c.times);
    for (int i = 0; i < 10; ++i) rt.Tick(1.0);
    EXPECT_EQ(runs, c.expectedIn10);
  }
}

TEST_F(KxTimerTest, TimersFollowTheGameTimeScale) {
  struct Case {
    const char* what;
    float scale;
    int framesToFire;  // a 2 s timer, frames of 0.5 s; 0: never in 200 frames
  };
  const Case cases[] = {
      {"normal time", 1.0f, 4},
      {"finish slow motion", 0.25f, 16},
      {"paused game", 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KxTimer::ClearTimers();
    engine::Time::SetTimeScale(c.scale);
    int firedAt = 0, frame = 0;
    // Records the row's own frame number, as the engine's frame count runs on from one row to the
    // next.
    KxTimer::SetTimeout(2, [&] { firedAt = frame; });
    // At scale 0.25 a 0.5 s frame adds 0.125 s, so 2 s take 16 frames. At scale 0 nothing is
    // added, the loop runs out and firedAt stays 0.
    for (frame = 1; frame <= 200 && firedAt == 0; ++frame) rt.Tick(0.5);
    EXPECT_EQ(firedAt, c.framesToFire);
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(KxTimerTest, CallerLateSchedulesOneRunPerCallbackUntilItHasRun) {
  int runs = 0;
  // Function objects cannot be compared with each other, so the shared pointer is what lets two
  // requests be recognised as the same callback.
  const auto f = std::make_shared<const std::function<void()>>([&] { ++runs; });
  KxTimer::CallerLate(1, f);
  KxTimer::CallerLate(1, f);
  EXPECT_EQ(KxTimer::liveCount(), 1);
  for (int i = 0; i < 3; ++i) rt.Tick(1.0);
  EXPECT_EQ(runs, 1);
  KxTimer::CallerLate(1, f);  // after the run it may be scheduled again
  for (int i = 0; i < 3; ++i) rt.Tick(1.0);
  EXPECT_EQ(runs, 2);
  // Cleared before it ran, it may be scheduled again too.
  KxTimer::CallerLate(5, f);
  // Clearing must also forget that the callback was waiting; otherwise the next request would be
  // dropped as a duplicate and the count would stay at 2.
  KxTimer::ClearTimers();
  KxTimer::CallerLate(1, f);
  for (int i = 0; i < 2; ++i) rt.Tick(1.0);
  EXPECT_EQ(runs, 3);
}

TEST_F(KxTimerTest, ClearingAndLookingUpTimers) {
  int a = 0, b = 0;
  const int ida = KxTimer::SetInterval(1, [&] { ++a; }, -1);
  const int idb = KxTimer::SetTimeout(2, [&] { ++b; });
  ASSERT_NE(KxTimer::GetTimer(ida), nullptr);
  // The life is the delay in seconds, as it was passed in.
  EXPECT_EQ(KxTimer::GetTimer(ida)->life, 1.0f);
  EXPECT_EQ(KxTimer::GetTimer(99999), nullptr);
  rt.Tick(1.0);
  // The interval has run once by now and must not run again. The one-shot has 1 s of its 2 s and
  // fires in the next frame, untouched by the removal of its neighbour.
  KxTimer::ClearTimer(ida);
  EXPECT_EQ(KxTimer::GetTimer(ida), nullptr);
  for (int i = 0; i < 3; ++i) rt.Tick(1.0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  KxTimer::ClearTimer(idb);  // already gone after its last run: nothing changes
  // An id that was never handed out is ignored in the same way.
  KxTimer::ClearTimer(424242);
  EXPECT_EQ(KxTimer::liveCount(), 0);
}

// All three timers are due in the same frame, so the list grows and shrinks while it is being
// walked. The first callback removes the second timer before its turn, and the timer it adds goes
// to the end, which puts it after the third.
TEST_F(KxTimerTest, CallbacksMayAddAndClearTimersDuringThePass) {
  std::vector<std::string> order;
  int second = -1;
  KxTimer::SetTimeout(1, [&] {
    order.push_back("first");
    // Added during the pass: served in the same pass with this frame's time (1 s).
    KxTimer::SetTimeout(0.5f, [&] { order.push_back("added"); });
    KxTimer::ClearTimer(second);
  });
  // The first callback captures this variable by reference and reads it only when it runs, so it
  // sees the real id and not -1.
  second = KxTimer::SetTimeout(1, [&] { order.push_back("second"); });
  const int third = KxTimer::SetTimeout(1, [&] {
    order.push_back("third");
    EXPECT_EQ(KxTimer::GetTimer(1003), nullptr) << "a one-shot is gone as it runs";
  });
  // Ties the number used inside the callback to the id really handed out.
  EXPECT_EQ(third, 1003);
  rt.Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "added"}));
}

TEST_F(KxTimerTest, NothingFiresWhileTheApplicationIsPausedAndTimersContinueAfter) {
  int runs = 0;
  KxTimer::SetInterval(2, [&] { ++runs; }, -1);
  rt.Tick(1.0);
  rt.SetApplicationPaused(true);
  // Ten seconds would be enough for five runs of a 2 s interval; while paused they add nothing to
  // it.
  for (int i = 0; i < 10; ++i) rt.Tick(1.0);
  EXPECT_EQ(runs, 0);
  rt.SetApplicationPaused(false);
  rt.Tick(1.0);  // the second it had, plus this one
  EXPECT_EQ(runs, 1);
}

TEST_F(KxTimerTest, ASecondTimerComponentDoesNotServeTimersTwiceAFrame) {
  int runs = 0;
  KxTimer::SetInterval(1, [&] { ++runs; }, -1);
  // Now two components are called each frame over the one shared list. If both served it, the
  // timer would collect 2 s a frame and run 8 times in 4 frames.
  engine::GameObject::Create("SceneTimer")->AddComponent<KxTimer>();
  for (int i = 0; i < 4; ++i) rt.Tick(1.0);
  EXPECT_EQ(runs, 4);
}

}  // namespace
