/*
 * Checks how tweens live and advance apart from transforms: timing, delays, loops, callbacks,
 * killing, and ties to targets. Tests tween plain local variables through getters and setters,
 * step frames of a fixed length and read back the value, the callback counters and the state of
 * the handle. FloatTo tweens are expected to move linearly, so a midway value is a straight
 * fraction of the range, while Tweens::To follows the default ease unless given one. The service
 * advances tweens once per frame between Update and LateUpdate, and several tests depend on that
 * order and on the order of creation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_test_util.h"

namespace engine {
namespace {

using testing::FrameProbe;
using TweenTest = testing::TweenFixture;

struct EndFrameCase {
  float duration;
  double frame;
  // The first frame at which the summed time reaches the duration: 0.25 s in steps of 0.1 takes 3,
  // because two frames reach only 0.2.
  int framesToEnd;
};

class TweenEndFrameTest : public testing::TweenFixture, public ::testing::WithParamInterface<EndFrameCase> {};

TEST_P(TweenEndFrameTest, LandsOnTheEndValueOnTheFrameItsDurationIsReached) {
  const EndFrameCase c = GetParam();
  float value = 0.0f;
  int completions = 0;
  auto t = FloatTo(value, 10.0f, c.duration)->OnComplete([&] { ++completions; });
  // Stops one frame early, so the checks catch a tween that ends too soon as well as one that
  // never moved.
  Run(c.framesToEnd - 1, c.frame);
  EXPECT_LT(value, 10.0f);
  EXPECT_GT(value, 0.0f);
  EXPECT_FALSE(t->IsComplete());
  EXPECT_EQ(completions, 0);
  Run(1, c.frame);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t->IsActive()) << "auto-kill is the default";
  // Extra frames show that a finished tween neither writes nor completes again.
  Run(5, c.frame);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

// Float frame times summed up fall a hair short of round durations (3 x 0.1f < 0.3f);
// the tween must still end on the third frame, not the fourth.
INSTANTIATE_TEST_SUITE_P(Durations, TweenEndFrameTest,
                         ::testing::Values(EndFrameCase{1.0f, 1.0 / 60.0, 60}, EndFrameCase{0.5f, 0.1, 5},
                                           EndFrameCase{0.3f, 0.1, 3}, EndFrameCase{0.25f, 0.1, 3},
                                           EndFrameCase{2.0f, 1.0 / 30.0, 60}));

TEST_F(TweenTest, DefaultEaseIsOutQuadAndComesFromTheSettings) {
  float a = 0.0f;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f);
  Run(5, 0.1);
  // OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at half time, hence 7.5; a linear tween would be at 5.
  EXPECT_NEAR(a, 7.5f, 1e-4f);

  Tweens::Settings().defaultEase = Ease::Linear;
  float b = 0.0f;
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f);
  Run(5, 0.1);
  EXPECT_NEAR(b, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DelayCountsBeforeTheStart) {
  float value = 0.0f;
  int starts = 0;
  auto t = FloatTo(value, 10.0f, 0.5f)->SetDelay(0.5f)->OnStart([&] { ++starts; });
  // Delay and duration are 0.5 s each, so the tween starts on frame 5 and ends on frame 10. This
  // stops one frame short of the start.
  Run(4, 0.1);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(t->IsPlaying()) << "a tween waiting out its delay is playing";
  Run(1, 0.1);
  EXPECT_EQ(starts, 1) << "starts on the frame the delay runs out";
  EXPECT_NEAR(value, 0.0f, 1e-4f);
  // One frame after the start is 0.1 of 0.5 s, a fifth of the way to 10.
  Run(1, 0.1);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  Run(3, 0.1);
  EXPECT_FALSE(t->IsComplete());
  Run(1, 0.1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ReadsTheStartValueWhenItStartsNotWhenCreated) {
  float value = 0.0f;
  FloatTo(value, 10.0f, 1.0f)->SetDelay(0.2f);
  Run(1, 0.1);
  value = 6.0f;  // game code moves the value during the delay
  Run(1, 0.1);
  EXPECT_EQ(value, 6.0f);
  Run(5, 0.1);
  // Started from 6 with 4 left to go, so half the duration gives 6 + 2 = 8. A start value read at
  // creation would give 5.
  EXPECT_NEAR(value, 8.0f, 1e-4f);
}

// One clock setup: which time the tween follows, how fast game time runs, and the value that must
// result.
struct ClockCase {
  bool unscaled;
  float timeScale;
  float expected;  // after half a second of real time, tweening 0 → 10 over 1 s
};

class TweenClockTest : public testing::TweenFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClockTest, ScaledTweensFollowGameTimeAndUnscaledOnesRealTime) {
  const ClockCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  float value = 0.0f;
  FloatTo(value, 10.0f, 1.0f)->SetUpdate(c.unscaled);
  // The step is real time. At time scale 2 a scaled tween sees a full second and is done; at 0 it
  // stands still while an unscaled one reaches 5.
  Run(5, 0.1);
  EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClockTest,
                         ::testing::Values(ClockCase{false, 1.0f, 5.0f}, ClockCase{false, 0.0f, 0.0f},
                                           ClockCase{true, 0.0f, 5.0f}, ClockCase{false, 0.5f, 2.5f},
                                           ClockCase{true, 0.5f, 5.0f}, ClockCase{false, 2.0f, 10.0f}));

TEST_F(TweenTest, OwnAndGlobalTimeScalesMultiply) {
  float fast = 0.0f, slow = 0.0f;
  FloatTo(fast, 10.0f, 1.0f)->SetTimeScale(2.0f);
  // Set after the first tween was made and still applies to it: 2 * 0.5 = 1, so it reaches 5 in
  // half a second. The second tween runs at 0.5 and reaches 2.5.
  Tweens::Settings().timeScale = 0.5f;
  FloatTo(slow, 10.0f, 1.0f);
  Run(5, 0.1);
  EXPECT_NEAR(fast, 5.0f, 1e-4f);
  EXPECT_NEAR(slow, 2.5f, 1e-4f);
}

TEST_F(TweenTest, DummyTimerCompletesOnGameTimeOnly) {
  int fired = 0;
  // Goes from 0 to 0 with an empty setter, so the completion callback is its only effect.
  Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 1.0f)->OnComplete([&] { ++fired; });
  Run(5, 0.1);
  Time::SetTimeScale(0.0f);
  Run(100, 0.1);  // a long pause: the timer must not run out
  EXPECT_EQ(fired, 0);
  Time::SetTimeScale(1.0f);
  // Game time stood at 0.5 s before the pause. These four frames bring it to 0.9, and the one
  // after them to the full second.
  Run(4, 0.1);
  EXPECT_EQ(fired, 0);
  Run(1, 0.1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextTweenUpdateNotInsideTheCall) {
  float value = 1.0f;
  int fired = 0;
  // Completion waits for the next update, which leaves the caller time to attach OnComplete to a
  // tween with no length.
  auto t = FloatTo(value, 4.0f, 0.0f)->OnComplete([&] { ++fired; });
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t->IsComplete());
  Run(1, 1.0 / 60.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, ZeroDurationWaitsWhileGameTimeIsFrozen) {
  int fired = 0;
  Time::SetTimeScale(0.0f);
  Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f)->OnComplete([&] { ++fired; });
  // Frames pass, but game time does not, and without that even a zero duration may not complete.
  Run(3, 0.1);
  EXPECT_EQ(fired, 0);
  Time::SetTimeScale(1.0f);
  Run(1, 0.1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, TweenCreatedInUpdateMovesInTheSameFrame) {
  GameObject* go = rt.CreateObject("probe");
  auto* probe = go->AddComponent<FrameProbe>();
  bool created = false, completeInLateUpdate = false;
  int fired = 0;
  probe->onUpdate = [&] {
    // Update may run again on later frames; the guard keeps it to a single tween.
    if (created) return;
    created = true;
    Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f)->OnComplete([&] { ++fired; });
  };
  // Samples the counter after the tweens have advanced. It can only be 1 here if the tween made in
  // this frame's Update was also finished in this frame.
  probe->onLateUpdate = [&] { completeInLateUpdate = completeInLateUpdate || (created && fired == 1); };
  Run(1, 1.0 / 60.0);
  EXPECT_TRUE(completeInLateUpdate) << "tweens advance after Update and before LateUpdate";
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
  float killed = 0.0f, killedComplete = 0.0f, completed = 0.0f;
  int killedDone = 0, killedCompleteDone = 0, completedDone = 0, kills = 0, completedUpdates = 0;
  auto a = FloatTo(killed, 10.0f, 1.0f)->OnComplete([&] { ++killedDone; })->OnKill([&] { ++kills; });
  auto b = FloatTo(killedComplete, 10.0f, 1.0f)->OnComplete([&] { ++killedCompleteDone; });
  auto c = FloatTo(completed, 10.0f, 1.0f)->OnComplete([&] { ++completedDone; })->OnUpdate([&] { ++completedUpdates; });
  Run(3, 0.1);
  a->Kill();
  // Passing true completes first: the value jumps to 10 and OnComplete fires. The plain Kill above
  // leaves its value at 3 and fires only OnKill.
  b->Kill(true);
  c->Complete();
  const int updatesBefore = 3;
  EXPECT_NEAR(killed, 3.0f, 1e-4f);
  EXPECT_EQ(killedDone, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(killedComplete, 10.0f);
  EXPECT_EQ(killedCompleteDone, 1);
  EXPECT_EQ(completed, 10.0f);
  EXPECT_EQ(completedDone, 1);
  EXPECT_EQ(completedUpdates, updatesBefore) << "Complete does not count as an update";
  for (const TweenPtr& t : {a, b, c}) EXPECT_FALSE(t->IsActive());
  Run(10, 0.1);
  EXPECT_NEAR(killed, 3.0f, 1e-4f);
  // Two in total, from the tween killed with completion and the completed one. Later frames must
  // not add more.
  EXPECT_EQ(killedDone + killedCompleteDone + completedDone, 2);
  a->Kill();  // a second kill of a dead tween is harmless
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, CompleteBeforeTheStartJumpsFromTheCurrentValue) {
  float value = 2.0f;
  int fired = 0, starts = 0;
  auto t = FloatTo(value, 10.0f, 1.0f)->SetDelay(5.0f)->OnComplete([&] { ++fired; })->OnStart([&] { ++starts; });
  Run(1, 0.1);
  // Called 0.1 s into a 5 s delay. It skips the rest of the delay and fires OnComplete, but not
  // OnStart, since the tween never started playing.
  t->Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(starts, 0);
}

TEST_F(TweenTest, EndlessTweensCannotBeCompleted) {
  float value = 0.0f;
  int fired = 0;
  auto t = FloatTo(value, 10.0f, 1.0f)->SetLoops(-1)->OnComplete([&] { ++fired; });
  Run(5, 0.1);
  // An endless tween has no last value to jump to, so the call changes nothing and playback goes
  // on.
  t->Complete();
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(t->Duration(), std::numeric_limits<float>::infinity());
  Run(100, 0.1);
  EXPECT_TRUE(t->IsPlaying());
  // 5 + 100 frames of 0.1 s are 10.5 s, which makes ten whole loops.
  EXPECT_EQ(t->CompletedLoops(), 10);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndOthers) {
  float self = 0.0f, other = 0.0f, afterKillAll = 0.0f;
  int selfDone = 0, updates = 0;
  // Declared before it is assigned because the lambda captures it by reference. The callback first
  // runs during a frame, when the handle has been filled in.
  TweenPtr selfTween;
  selfTween = FloatTo(self, 10.0f, 1.0f)->OnUpdate([&] {
    // The value is written before OnUpdate runs, so killing on the third update leaves it at 3.
    if (++updates == 3) selfTween->Kill();
  });
  selfTween->OnComplete([&] { ++selfDone; });
  // Killed by an earlier tween's callback in the same pass: it must not move that frame.
  TweenPtr victim;
  // Created before its victim and so advanced before it. On the fifth frame it kills the victim
  // before that one moves, which leaves it at 4 and not 5.
  Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.5f)->OnComplete([&] { victim->Kill(); });
  victim = FloatTo(other, 10.0f, 1.0f);
  FloatTo(afterKillAll, 10.0f, 1.0f)->SetDelay(0.05f);
  Run(5, 0.1);
  EXPECT_NEAR(self, 3.0f, 1e-4f);
  EXPECT_EQ(selfDone, 0);
  EXPECT_NEAR(other, 4.0f, 1e-4f);
  EXPECT_FALSE(victim->IsActive());

  int killAllDone = 0;
  Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.1f)->OnComplete([&] {
    ++killAllDone;
    Tweens::KillAll();
  });
  Run(2, 0.1);
  EXPECT_EQ(killAllDone, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Taken after KillAll ran in the middle of a pass; the value must not change from here on.
  const float frozen = afterKillAll;
  Run(3, 0.1);
  EXPECT_EQ(afterKillAll, frozen);
}

TEST_F(TweenTest, KillingFromOnCompleteOfItselfIsHarmless) {
  float value = 0.0f;
  int fired = 0, kills = 0;
  TweenPtr t;
  t = FloatTo(value, 1.0f, 0.2f)->OnKill([&] { ++kills; });
  t->OnComplete([&] {
    ++fired;
    // The tween is already finishing, so none of these three calls may complete it again, revive
    // it or fire OnKill a second time.
    t->Kill(true);
    t->Complete();
    t->Restart();
  });
  Run(5, 0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CallbacksMayCreateTweensThatStartOnTheNextFrame) {
  float first = 0.0f;
  // Sized up front and never resized, since the spawned tweens hold references to its elements.
  std::vector<float> spawned(200, 0.0f);
  int spawnedDone = 0;
  FloatTo(first, 1.0f, 0.1f)->OnComplete([&] {
    // Enough new tweens to make the service's storage grow while it is advancing.
    for (float& v : spawned) FloatTo(v, 1.0f, 0.1f)->OnComplete([&] { ++spawnedDone; });
  });
  // The second frame completes the first tween and spawns the rest in the same pass, so they are
  // still at 0 here.
  Run(2, 0.05);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(spawned[0], 0.0f) << "a tween made during the pass waits for the next frame";
  Run(1, 0.05);
  EXPECT_NEAR(spawned[0], 0.5f, 1e-4f);
  EXPECT_NEAR(spawned[199], 0.5f, 1e-4f);
  Run(1, 0.05);
  EXPECT_EQ(spawnedDone, 200);
}

TEST_F(TweenTest, PausedTweensHoldTheirValue) {
  float value = 0.0f;
  auto t = FloatTo(value, 10.0f, 1.0f);
  Run(3, 0.1);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(Tweens::PlayingCount(), 0);
  // A paused tween still counts as active, just not as playing.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Two seconds, longer than the whole tween, so paused time that leaked in would finish it.
  Run(20, 0.1);
  EXPECT_NEAR(value, 3.0f, 1e-4f);
  t->TogglePause();
  EXPECT_TRUE(t->IsPlaying());
  Run(6, 0.1);
  EXPECT_NEAR(value, 9.0f, 1e-4f);
  t->Pause();
  t->Play();
  Run(1, 0.1);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, WithoutAutoKillATweenCanBeRestartedAndRewound) {
  float value = 2.0f;
  int fired = 0;
  // Without auto-kill a finished tween stays active and keeps its start value, which Restart and
  // Rewind need.
  auto t = FloatTo(value, 10.0f, 0.4f)->SetAutoKill(false)->OnComplete([&] { ++fired; });
  Run(4, 0.1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(t->IsActive());
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsPlaying());
  t->Restart();
  EXPECT_EQ(value, 2.0f) << "restart goes back to the start value at once";
  EXPECT_FALSE(t->IsComplete());
  Run(2, 0.1);
  EXPECT_NEAR(value, 6.0f, 1e-4f);
  Run(2, 0.1);
  // One completion for the first run and one for the restarted run.
  EXPECT_EQ(fired, 2);
  t->Rewind();
  EXPECT_EQ(value, 2.0f);
  Run(3, 0.1);
  EXPECT_EQ(value, 2.0f) << "rewind leaves the tween paused";
  EXPECT_EQ(t->Elapsed(), 0.0f);
}

TEST_F(TweenTest, RestartRunsTheDelayAgainOnlyWhenAsked) {
  float a = 0.0f, b = 0.0f;
  auto withDelay = FloatTo(a, 10.0f, 1.0f)->SetDelay(0.3f);
  auto withoutDelay = FloatTo(b, 10.0f, 1.0f)->SetDelay(0.3f);
  // 0.3 s of delay and 0.5 s of movement, so both tweens are halfway when they restart.
  Run(8, 0.1);
  withDelay->Restart(true);
  withoutDelay->Restart(false);
  // 0.2 s is still inside the renewed 0.3 s delay, so the first value stays at its start, while
  // the other tween is already a fifth of the way.
  Run(2, 0.1);
  EXPECT_EQ(a, 0.0f);
  EXPECT_NEAR(b, 2.0f, 1e-4f);
}

struct LoopCase {
  int loops;
  LoopType type;
  // Frame 3 is halfway through the second loop. Restart passes 5 again, Yoyo passes 5 on its way
  // back, and Incremental is at 10 + 5 = 15.
  float afterThreeFrames;  // 0 → 10 over 0.1 s, frames of 0.05 s
  float atTheEnd;
};

class TweenLoopTest : public testing::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, EveryLoopTypeEndsWhereItShould) {
  const LoopCase c = GetParam();
  float value = 0.0f;
  int steps = 0, completions = 0;
  auto t = FloatTo(value, 10.0f, 0.1f)->SetLoops(c.loops, c.type)->OnStepComplete([&] { ++steps; })->OnComplete([&] {
    ++completions;
  });
  EXPECT_FLOAT_EQ(t->Duration(), 0.1f * c.loops);
  EXPECT_FLOAT_EQ(t->Duration(false), 0.1f);
  Run(2, 0.05);
  EXPECT_EQ(value, 10.0f) << "a loop boundary shows the end of the loop that just ended";
  EXPECT_EQ(steps, 1);
  Run(1, 0.05);
  EXPECT_NEAR(value, c.afterThreeFrames, 1e-4f);
  // A loop takes two frames and three have been run, so this finishes the rest. It needs cases
  // with at least two loops, or the count would be negative.
  Run(2 * c.loops - 3, 0.05);
  EXPECT_EQ(value, c.atTheEnd);
  EXPECT_EQ(steps, c.loops);
  EXPECT_EQ(completions, 1);
  Run(4, 0.05);
  EXPECT_EQ(steps, c.loops);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{3, LoopType::Restart, 5.0f, 10.0f},
                                           LoopCase{2, LoopType::Yoyo, 5.0f, 0.0f},
                                           LoopCase{3, LoopType::Yoyo, 5.0f, 10.0f},
                                           LoopCase{3, LoopType::Incremental, 15.0f, 30.0f}));

TEST_F(TweenTest, OneLongFrameCanCrossSeveralLoops) {
  float value = 0.0f;
  int steps = 0;
  auto t = FloatTo(value, 10.0f, 0.1f)->SetLoops(5)->OnStepComplete([&] { ++steps; });
  // 0.25 s spans two loops of 0.1 s and half of the third. Both crossed boundaries must report a
  // step, and the value shows the middle of the third loop.
  Run(1, 0.25);
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_EQ(t->CompletedLoops(), 2);
  EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-6f);
  // With false, the time within the current loop: 0.25 - 2 * 0.1 = 0.05.
  EXPECT_NEAR(t->Elapsed(false), 0.05f, 1e-6f);
  Run(1, 0.25);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, RelativeEndValueIsAnOffsetFromTheStart) {
  float value = 2.0f;
  FloatTo(value, 5.0f, 0.2f)->SetRelative();
  Run(2, 0.1);
  // 2 + 5 = 7; an absolute target would stop at 5.
  EXPECT_EQ(value, 7.0f);
}

TEST_F(TweenTest, IntTweenWritesWholeNumbersEveryStep) {
  int value = 0;
  std::vector<int> written;
  Tweens::To([&] { return value; },
             [&](int v) {
               value = v;
               written.push_back(v);
             },
             7, 1.0f)
      ->SetEase(Ease::Linear);
  Run(20, 0.05);
  ASSERT_EQ(written.size(), 20u) << "the setter runs on every frame the tween moves";
  EXPECT_EQ(written.back(), 7);
  for (size_t i = 1; i < written.size(); ++i) {
    EXPECT_GE(written[i], written[i - 1]);
    // 7 units over 20 frames are 0.35 per frame, so the rounded value may repeat but never skip a
    // number.
    EXPECT_LE(written[i] - written[i - 1], 1);
  }
  EXPECT_EQ(written[9], 4) << "3.5 rounds away from zero";

  int down = 10;
  Tweens::To([&] { return down; }, [&](int v) { down = v; }, -3.0f, 0.5f)->SetEase(Ease::OutQuad);
  Run(5, 0.05);
  // At half time OutQuad has a quarter of the 13 units left, 3.25, which rounds to 3 and gives 0.
  EXPECT_EQ(down, -3 + static_cast<int>(std::lround(13.0 * 0.25)));
  Run(5, 0.05);
  EXPECT_EQ(down, -3);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
  glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
  glm::vec2 anchor(-100.0f, 40.0f);
  Tweens::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f), 1.0f)
      ->SetEase(Ease::Linear);
  Tweens::To([&] { return anchor; }, [&](glm::vec2 p) { anchor = p; }, glm::vec2(0.0f, 0.0f), 1.0f)
      ->SetEase(Ease::Linear);
  Run(5, 0.1);
  EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.b, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  EXPECT_NEAR(anchor.x, -50.0f, 1e-4f);
  EXPECT_NEAR(anchor.y, 20.0f, 1e-4f);
  Run(5, 0.1);
  EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_EQ(anchor, glm::vec2(0.0f));
}

TEST_F(TweenTest, CustomCurveReplacesTheEase) {
  float value = 0.0f;
  // The curve receives progress from 0 to 1. The checks at 0.4 and 0.6 lie on either side of the
  // jump, and 10 is reached before the tween is complete.
  FloatTo(value, 10.0f, 1.0f)->SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
  Run(4, 0.1);
  EXPECT_EQ(value, 0.0f);
  Run(2, 0.1);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, TargetKeyedHelpersActOnlyOnThatTarget) {
  int a = 0, b = 0;
  float va = 0.0f, vb = 0.0f, vc = 0.0f;
  FloatTo(va, 1.0f, 1.0f)->SetTarget(&a);
  FloatTo(va, 1.0f, 1.0f)->SetTarget(&a)->SetId("intro");
  auto other = FloatTo(vb, 1.0f, 1.0f)->SetTarget(&b);
  FloatTo(vc, 1.0f, 1.0f)->SetId("intro");
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Pause(&b), 1);
  // With true only playing tweens count, so the paused one is found by the next call but not by
  // this one.
  EXPECT_FALSE(Tweens::IsTweening(&b, true));
  EXPECT_TRUE(Tweens::IsTweening(&b));
  EXPECT_EQ(Tweens::PlayingCount(), 3);
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(other->IsActive());
  // Two tweens carried this id, but one was just killed through its target, so one is left.
  EXPECT_EQ(Tweens::KillById("intro"), 1);
  // Null matches nothing. The paused tween on b is still there, and KillAll counts it too.
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
  GameObject* go = rt.CreateObject("pickup");
  auto* probe = go->AddComponent<FrameProbe>();
  float value = 0.0f;
  int writes = 0, completions = 0, kills = 0;
  // The component is given as the target, yet destroying the object that owns it is enough to end
  // the tween.
  auto t = Tweens::To([&] { return value; },
                      [&](float v) {
                        value = v;
                        ++writes;
                      },
                      10.0f, 1.0f, probe)
               ->OnComplete([&] { ++completions; })
               ->OnKill([&] { ++kills; });
  Run(3, 0.1);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(t->target(), probe);
  Destroy(go);
  Run(1, 0.1);  // the object goes at the end of this frame, after the tweens moved
  EXPECT_EQ(writes, 4);
  EXPECT_FALSE(t->IsActive());
  Run(20, 0.1);
  EXPECT_EQ(writes, 4);
  EXPECT_EQ(completions, 0);
  // Dying with the target is not a kill: neither OnKill nor OnComplete runs, so callbacks cannot
  // reach into an object that is gone.
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  t->Complete();
  t->Kill(true);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackIsNotTouchedAgain) {
  GameObject* go = rt.CreateObject("ball");
  float value = 0.0f;
  int writes = 0;
  bool destroyed = false;
  TweenPtr t = Tweens::To([&] { return value; },
                          [&](float v) {
                            ASSERT_FALSE(destroyed) << "setter ran after the target was destroyed";
                            value = v;
                            ++writes;
                          },
                          10.0f, 1.0f, go);
  // Three loops, so there is more to play when the first ends on frame 10. The target is destroyed
  // while the service is still advancing this tween, and the write count must stay at 10.
  t->SetLoops(3)->OnStepComplete([&] {
    // Set before the object goes, so a write during its destruction would be caught as well.
    destroyed = true;
    DestroyImmediate(go);
  });
  Run(30, 0.1);
  EXPECT_EQ(writes, 10);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, LinkBindsTheLifeWithoutChangingTheKey) {
  GameObject* owner = rt.CreateObject("owner");
  float value = 0.0f;
  int key = 0;
  // The target is only the lookup key, here a plain int, while the link ties the tween's life to
  // the object.
  auto t = FloatTo(value, 10.0f, 1.0f)->SetTarget(&key)->SetLink(owner);
  Run(2, 0.1);
  EXPECT_TRUE(Tweens::IsTweening(&key));
  DestroyImmediate(owner);
  // Holds straight after the immediate destruction, without a frame in between.
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(Tweens::IsTweening(&key));
  Run(3, 0.1);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
}

// Uses no fixture because the runtime has to end inside the test while the handle lives on.
TEST(TweenRuntimeTest, HandlesOutliveTheRuntime) {
  TweenPtr t;
  float value = 0.0f;
  int fired = 0;
  {
    Runtime rt;
    t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)->OnComplete([&] { ++fired; });
    rt.Tick(0.1);
  }
  // The handle keeps the tween object valid but inactive, so the calls below must do nothing and
  // fire nothing.
  EXPECT_FALSE(t->IsActive());
  t->Complete();
  t->Kill(true);
  t->Restart();
  EXPECT_EQ(fired, 0);
}

TEST_F(TweenTest, BadTimesAreLoggedAndMadeSafe) {
  ScopedLogCapture log;
  float value = 0.0f;
  auto t = FloatTo(value, 3.0f, -1.0f);
  EXPECT_TRUE(log->Contains("duration -1"));
  // A negative duration is logged and becomes 0, and so does a delay that is not a number.
  EXPECT_EQ(t->Duration(), 0.0f);
  t->SetDelay(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log->Contains("delay nan"));
  EXPECT_EQ(t->Delay(), 0.0f);
  t->SetLoops(-4);
  // A negative loop count means endless and is stored as -1. With no length, the tween still ends
  // after one pass instead of looping forever.
  EXPECT_EQ(t->Loops(), -1);
  Run(1, 0.1);
  EXPECT_EQ(value, 3.0f) << "a zero-length tween plays once whatever its loops";
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, StartShapingSettingsLockOnceTheTweenHasStarted) {
  ScopedLogCapture log;
  float value = 0.0f;
  auto t = FloatTo(value, 10.0f, 1.0f);
  Run(1, 0.1);
  // The three calls are refused and logged one by one, but still return the tween, so the chain
  // goes on.
  t->SetLoops(3)->SetDelay(2.0f)->SetRelative();
  EXPECT_EQ(log->Count("ignored: the tween has already started"), 3);
  EXPECT_EQ(t->Loops(), 1);
  EXPECT_EQ(t->Delay(), 0.0f);
  EXPECT_FALSE(t->isRelative());
  // Ten frames in total finish the one-second tween, which shows that neither the loops nor the
  // delay took hold.
  Run(9, 0.1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ATweenHandedToTheServiceTwiceStillMovesOncePerFrame) {
  ScopedLogCapture log;
  float value = 0.0f;
  auto t = FloatTo(value, 10.0f, 1.0f);
  // FloatTo has already registered the tween, so this is the second time. Advanced twice per
  // frame, it would reach 10 after five frames and not 5.
  rt.GetService<TweenService>().Add(t);
  EXPECT_TRUE(log->Contains("handed to the tween service twice"));
  Run(5, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
