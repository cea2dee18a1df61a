/*
 * Drives a Runtime by hand with chosen frame lengths and checks what one Tick does: how many fixed
 * steps it takes, what the clocks read, and in which order its phases run. Components either count
 * their own callbacks or write to a Journal, and the tests compare those records with worked-out
 * values. Objects are created through static calls, so a Runtime has to exist before the first
 * GameObject::Create. Journals are declared ahead of the Runtime, since locals are destroyed in
 * reverse order.
 */
#include "recorder.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts FixedUpdate / Update calls and the clock values seen inside them.
struct Counter : Component {
  int fixed = 0;
  int updates = 0;
  // The -1 start values cannot come from a real frame, so they show that a callback has not run
  // yet.
  float lastDelta = -1.0f;
  float fixedDelta = -1.0f;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = Time::deltaTime();
  }
  void Update() override {
    ++updates;
    lastDelta = Time::deltaTime();
  }
};

struct TimeScaleCase {
  float scale;
  int frames;
  double dt;
  int expectedFixedSteps;
  double expectedGameTime;
};

class TimeScaleTest : public ::testing::TestWithParam<TimeScaleCase> {};

TEST_P(TimeScaleTest, FixedStepsFollowScaledTime) {
  const TimeScaleCase& c = GetParam();
  Runtime rt;
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  // A zero-length tick runs Start and one Update without adding time, which is why the update
  // count below is frames + 1.
  rt.Tick(0.0);  // Start
  Time::SetTimeScale(c.scale);
  for (int i = 0; i < c.frames; ++i) rt.Tick(c.dt);
  // At scale 0.25, 60 frames of 1/60 s give 0.25 s of game time; 0.25 / 0.02 is 12.5, so 12 whole
  // steps run.
  EXPECT_EQ(counter->fixed, c.expectedFixedSteps);
  EXPECT_NEAR(Time::time(), c.expectedGameTime, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), c.frames * c.dt, 1e-6);
  EXPECT_EQ(counter->updates, c.frames + 1);  // Update runs even when time is frozen
  EXPECT_NEAR(counter->lastDelta, c.dt * c.scale, 1e-6);
  // The frozen case takes no fixed step, so fixedDelta would still hold -1 there.
  if (c.expectedFixedSteps > 0) {
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(TimeScaleCase{1.0f, 60, 1.0 / 60.0, 50, 1.0},
                                           TimeScaleCase{0.0f, 60, 1.0 / 60.0, 0, 0.0},
                                           TimeScaleCase{0.25f, 60, 1.0 / 60.0, 12, 0.25},
                                           TimeScaleCase{1.0f, 10, 0.02, 10, 0.2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FrameLoopTest, LongFrameIsCappedByMaximumDeltaTime) {
  Runtime rt;
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  rt.Tick(0.0);
  Time::SetMaximumDeltaTime(0.1f);
  rt.Tick(5.0);  // a stall: the game must not try to catch up 250 steps
  // Only 0.1 s of the 5 s stall enters game time, and 0.1 / 0.02 gives 5 steps; the realtime clock
  // still counts all 5 s.
  EXPECT_EQ(counter->fixed, 5);
  EXPECT_NEAR(Time::time(), 0.1, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-6);
}

TEST(FrameLoopTest, PhasesRunInDocumentedOrder) {
  Journal j;  // outlives the runtime: teardown still writes to it
  Runtime rt;
  for (Phase p : {Phase::FrameStart, Phase::FixedStep, Phase::Deferred, Phase::EndOfFrame, Phase::Render}) {
    // Each label carries the phase's enum value; p is copied because the loop variable is gone
    // when the hook runs.
    rt.AddHook(p, [&j, p] { j.Add("hook" + std::to_string(static_cast<int>(p))); });
  }
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(j, "a");
  struct Late : Component {
    Journal* j = nullptr;
    void Start() override {
      RegisterMethod("Ping", [this] { j->Add("invoke"); });
      Invoke("Ping", 0.03f);
      StartCoroutine(Run());
    }
    Routine Run() {
      co_await NextFrame{};
      j->Add("routine");
    }
  };
  auto* late = GameObject::Create("b")->AddComponent<Late>();
  // Setting the pointer after AddComponent is early enough, as only code reached from Start reads
  // it, and Start waits for the first tick.
  late->j = &j;
  j.Clear();
  rt.Tick(0.02);
  rt.Tick(0.02);
  // Second frame, exactly one fixed step.
  ASSERT_GE(j.lines.size(), 10u);
  // The first frame also logs a.Start, so only the last ten lines are compared.
  std::vector<std::string> second(j.lines.end() - 10, j.lines.end());
  EXPECT_EQ(second, (std::vector<std::string>{"hook0", "a.FixedUpdate", "hook1", "a.Update", "routine", "invoke",
                                              "hook2", "a.LateUpdate", "hook3", "hook4"}))
      << ::testing::PrintToString(j.lines);
}

TEST(FrameLoopTest, ComponentAddedDuringFixedStepStartsBeforeUpdate) {
  Journal j;  // outlives the runtime: teardown still writes to it
  Runtime rt;
  struct Adder : Component {
    Journal* j = nullptr;
    bool done = false;
    void FixedUpdate() override {
      // Without this guard, each further fixed step would add another object.
      if (done) return;
      done = true;
      GameObject::Create("late")->AddComponent<Recorder>(*j, "late");
    }
  };
  GameObject::Create("adder")->AddComponent<Adder>()->j = &j;
  rt.Tick(0.02);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                               "late.LateUpdate"}));
}

}  // namespace
