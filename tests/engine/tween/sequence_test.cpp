/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and drive them as a
 * unit. The tests build a timeline, advance it with Run in frames of 0.1 seconds, and compare
 * values, positions and recorded callbacks at chosen moments. Building must be finished before the
 * sequence plays or is placed in another one, since later additions are refused. The cases cover
 * placement, looping, ending early, nesting, misuse and restarting from a callback.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_test_util.h"

namespace engine {
namespace {

// Gives the tests a fresh object to move and a log of fired events. Linear easing as the default
// makes a value directly proportional to elapsed time, which the expected numbers rely on.
class SequenceTest : public testing::TweenFixture {
 protected:
  void SetUp() override {
    Tweens::Settings().defaultEase = Ease::Linear;
    go = rt.CreateObject("board");
  }
  Transform& tr() { return go->transform(); }

  /// Records which frame each named event happened on.
  std::function<void()> Mark(const std::string& name) {
    // The name is copied into the callback, but the frame number is read when it fires, so the
    // entry tells when the event happened.
    return [this, name] { events.push_back(name + "@" + std::to_string(Time::frameCount())); };
  }

  GameObject* go = nullptr;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendPlaysOneAfterAnotherEachFromWhereThePreviousLeftOff) {
  float value = 0.0f;
  int done = 0;
  auto s =
      Tweens::Sequence()->Append(FloatTo(value, 10.0f, 1.0f))->Append(FloatTo(value, 20.0f, 1.0f))->OnComplete([&] {
        ++done;
      });
  EXPECT_FLOAT_EQ(s->Duration(), 2.0f);
  Run(5, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  Run(10, 0.1);
  EXPECT_NEAR(value, 15.0f, 1e-4f) << "the second tween read 10 as its start";
  // 19 frames have passed, 1.9 of 2 seconds, so completion must wait for the next one.
  Run(4, 0.1);
  EXPECT_EQ(done, 0);
  Run(1, 0.1);
  EXPECT_EQ(value, 20.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, JoinInsertAndIntervalsPlaceTweensInTime) {
  auto s = Tweens::Sequence()
               ->Append(DOMoveX(tr(), 4.0f, 0.4f))
               ->Join(DOMoveY(tr(), 2.0f, 0.2f))    // with the x move
               ->AppendInterval(0.2f)               // 0.4 – 0.6: nothing
               ->Append(DOMoveZ(tr(), 1.0f, 0.2f))  // 0.6 – 0.8
               ->Insert(0.1f, DOScaleX(tr(), 3.0f, 0.2f));
  // The x move ends at 0.4, the pause at 0.6 and the z move at 0.8. The joined y move and the
  // scale inserted from 0.1 to 0.3 lie within that span and add nothing.
  EXPECT_FLOAT_EQ(s->Duration(), 0.8f);
  Run(1, 0.1);
  EXPECT_NEAR(tr().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(tr().position().y, 1.0f, 1e-4f);
  // The scale tween begins at 0.1, the very time reached here, so it has not moved yet. One frame
  // later it is halfway from 1 to 3.
  EXPECT_EQ(tr().localScale().x, 1.0f);
  Run(1, 0.1);
  EXPECT_NEAR(tr().localScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(tr().position().y, 2.0f);
  Run(3, 0.1);
  EXPECT_EQ(tr().position().x, 4.0f);
  EXPECT_EQ(tr().position().z, 0.0f) << "the interval holds the z move back";
  Run(2, 0.1);
  EXPECT_NEAR(tr().position().z, 0.5f, 1e-4f);
  Run(1, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(4.0f, 2.0f, 1.0f));
}

TEST_F(SequenceTest, CallbacksFireOnceOnTheFrameTheirTimeIsReached) {
  Tweens::Sequence()
      ->AppendCallback(Mark("first"))
      ->AppendInterval(0.25f)
      ->AppendCallback(Mark("middle"))
      ->InsertCallback(0.1f, Mark("inserted"))
      ->AppendInterval(0.25f)
      ->PrependCallback(Mark("prepended"))
      ->OnComplete(Mark("done"));
  Run(10, 0.1);
  // At time 0 the prepended callback comes before the appended one, and 0.1 is reached in the same
  // first frame. The middle one at 0.25 falls between frames 2 and 3 and so fires on 3.
  const std::vector<std::string> expected = {"prepended@1", "first@1", "inserted@1", "middle@3", "done@5"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, PrependAndPrependIntervalPushTheRestLater) {
  float a = 0.0f, b = 0.0f;
  // Both prepends shift what is already there: b ends up at 0.1 to 0.3 and a at 0.3 to 0.5.
  auto s = Tweens::Sequence()->Append(FloatTo(a, 1.0f, 0.2f))->Prepend(FloatTo(b, 1.0f, 0.2f))->PrependInterval(0.1f);
  EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
  Run(1, 0.1);
  EXPECT_EQ(b, 0.0f);
  Run(2, 0.1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.0f);
  Run(2, 0.1);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, NestedTweensAreDrivenByTheSequenceOnly) {
  ScopedLogCapture log;
  float value = 0.0f;
  auto child = FloatTo(value, 10.0f, 1.0f);
  auto s = Tweens::Sequence()->Append(child);
  EXPECT_TRUE(child->IsNested());
  Run(2, 0.1);
  EXPECT_NEAR(value, 2.0f, 1e-4f) << "moved once per frame, by the sequence alone";
  s->Pause();
  Run(5, 0.1);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  // Kill and Complete on a held tween are refused with a log message, so the child stays active
  // and still finishes with its sequence.
  child->Kill();
  child->Complete();
  EXPECT_TRUE(log->Contains("belongs to a sequence"));
  EXPECT_TRUE(child->IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "the sequence counts, not what it holds";
  s->Play();
  Run(8, 0.1);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayEverythingIncludingCallbacks) {
  float value = 0.0f;
  int steps = 0, done = 0, childDone = 0;
  auto s = Tweens::Sequence()
               ->Append(FloatTo(value, 10.0f, 0.2f)->OnComplete([&] { ++childDone; }))
               ->AppendCallback(Mark("tick"))
               ->AppendInterval(0.1f)
               ->SetLoops(2)
               ->OnStepComplete([&] { ++steps; })
               ->OnComplete([&] { ++done; });
  // One pass lasts 0.3 seconds. Standing exactly on the loop boundary shows the end of the first
  // pass, not the start of the second. The tick at 0.2 comes round again at 0.5, on frame 5.
  Run(3, 0.1);
  EXPECT_EQ(value, 10.0f);
  Run(1, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f) << "the second loop starts the child from its start again";
  Run(2, 0.1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(childDone, 2);
  const std::vector<std::string> expected = {"tick@2", "tick@5"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, ARestartLoopPutsLaterTweensBackBeforeTheyAreReached) {
  Tweens::Sequence()->Append(DOMoveX(tr(), 3.0f, 0.3f))->Append(DOMoveY(tr(), 3.0f, 0.3f))->SetLoops(2);
  Run(6, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(3.0f, 3.0f, 0.0f));
  // This frame is 0.1 into the second pass, where just the x move is due. Without the rewind, y
  // would stay at 3 until its own turn came.
  Run(1, 0.1);
  EXPECT_NEAR(tr().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(tr().position().y, 0.0f) << "the y move is back at its start for the second pass";
  Run(5, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(3.0f, 3.0f, 0.0f));
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsWithoutCallbacksAndEndAtTheStart) {
  int fired = 0;
  Tweens::Sequence()
      ->Append(DOMoveX(tr(), 3.0f, 0.3f))
      ->AppendCallback([&] { ++fired; })
      ->Append(DOMoveY(tr(), 3.0f, 0.3f))
      ->SetLoops(2, LoopType::Yoyo);
  Run(6, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(3.0f, 3.0f, 0.0f));
  // Frame 8 is 0.2 seconds into the way back, which is position 0.4 on the timeline: y is a third
  // of the way up and x still at its end.
  Run(2, 0.1);
  EXPECT_NEAR(tr().position().y, 1.0f, 1e-4f);
  EXPECT_EQ(tr().position().x, 3.0f);
  Run(2, 0.1);
  EXPECT_NEAR(tr().position().x, 2.0f, 1e-4f);
  EXPECT_EQ(tr().position().y, 0.0f);
  Run(2, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(0.0f));
  // The callback is passed in both directions but counts on the forward pass alone.
  EXPECT_EQ(fired, 1);
}

TEST_F(SequenceTest, EaseAndDelayApplyToTheWholeTimeline) {
  float value = 0.0f;
  // The ease bends the timeline as a whole. Half a second after the delay, progress 0.5 becomes
  // 0.25, so the linear child stands at 2.5.
  Tweens::Sequence()->Append(FloatTo(value, 10.0f, 1.0f))->SetEase(Ease::InQuad)->SetDelay(0.5f);
  Run(5, 0.1);
  EXPECT_NEAR(value, 0.0f, 1e-4f);
  Run(5, 0.1);
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  Run(5, 0.1);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(SequenceTest, UnscaledSequenceDrivesScaledChildrenDuringAPause) {
  float value = 0.0f;
  // The unscaled setting is made on the sequence alone. The child has to follow it even with the
  // time scale at 0.
  Tweens::Sequence()->Append(FloatTo(value, 10.0f, 1.0f))->SetUpdate(true);
  Time::SetTimeScale(0.0f);
  Run(5, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnTheNextFrame) {
  int fired = 0;
  auto s = Tweens::Sequence()->AppendCallback([&] { ++fired; })->OnComplete([&] { ++fired; });
  // Building fires nothing, even for a callback at time 0; that waits for the first frame, which
  // also completes the sequence.
  EXPECT_EQ(fired, 0);
  Run(1, 0.1);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, MisuseIsRefusedAndLogged) {
  ScopedLogCapture log;
  float value = 0.0f;
  auto running = FloatTo(value, 1.0f, 1.0f);
  // One frame is enough to start the tween, and a started tween can no longer be placed in a
  // sequence.
  Run(1, 0.1);
  auto s = Tweens::Sequence();
  s->Append(running);
  EXPECT_TRUE(log->Contains("already started"));
  s->Append(nullptr);
  EXPECT_TRUE(log->Contains("empty tween handle"));
  s->Append(s);
  EXPECT_TRUE(log->Contains("cannot contain itself"));
  auto child = FloatTo(value, 2.0f, 0.5f);
  s->Append(child);
  Tweens::Sequence()->Append(child);
  EXPECT_TRUE(log->Contains("already belongs to a sequence"));
  auto dead = FloatTo(value, 2.0f, 0.5f);
  dead->Kill();
  s->Append(dead);
  EXPECT_TRUE(log->Contains("has been killed"));
  s->Insert(-1.0f, FloatTo(value, 0.0f, 1.0f));
  EXPECT_TRUE(log->Contains("Insert at -1"));
  // Of all the attempts above just child was accepted, so a refused call must leave neither an
  // item nor extra duration behind.
  EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
  EXPECT_EQ(s->ItemCount(), 1);

  // Playing a single frame locks the timeline, so the tween and the interval added next must not
  // change its duration.
  Run(1, 0.1);
  s->Append(FloatTo(value, 5.0f, 1.0f));
  s->AppendInterval(1.0f);
  EXPECT_TRUE(log->Contains("sequence has already started playing"));
  EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
}

TEST_F(SequenceTest, EndlessTweensPlayOnceInsideASequence) {
  ScopedLogCapture log;
  float value = 0.0f;
  // An endless tween has no end at which a following item could be placed, so the sequence reduces
  // it to a single pass of 0.2 seconds.
  auto s = Tweens::Sequence()->Append(FloatTo(value, 1.0f, 0.2f)->SetLoops(-1));
  EXPECT_TRUE(log->Contains("endless tween placed in a sequence"));
  EXPECT_FLOAT_EQ(s->Duration(), 0.2f);
  Run(3, 0.1);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, KillEndsTheWholeTimelineAndCompleteFinishesIt) {
  float a = 0.0f, b = 0.0f;
  auto childA = FloatTo(a, 10.0f, 1.0f);
  auto killed = Tweens::Sequence()->Append(childA);
  int callbacks = 0, done = 0;
  auto completed = Tweens::Sequence()
                       ->Append(FloatTo(b, 10.0f, 1.0f))
                       ->AppendCallback([&] { ++callbacks; })
                       ->Append(FloatTo(b, 20.0f, 1.0f))
                       ->OnComplete([&] { ++done; });
  // Both sequences run for 0.3 seconds first, which leaves a at 3. The last check on a shows that
  // the killed timeline stopped there.
  Run(3, 0.1);
  killed->Kill();
  EXPECT_FALSE(childA->IsActive());
  // Completing jumps over both remaining tweens and must end on the later one's value, 20 and not
  // 10.
  completed->Complete();
  EXPECT_EQ(b, 20.0f);
  EXPECT_EQ(callbacks, 0) << "skipped callbacks stay quiet unless asked";
  EXPECT_EQ(done, 1);
  Run(5, 0.1);
  EXPECT_NEAR(a, 3.0f, 1e-4f);

  float c = 0.0f;
  auto loud = Tweens::Sequence()->Append(FloatTo(c, 1.0f, 1.0f))->AppendCallback([&] { ++callbacks; });
  Run(1, 0.1);
  // Passing true also fires the skipped callbacks. The counter is still 0 from the sequence above,
  // so exactly one call is expected.
  loud->Complete(true);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesDropsOutAndTheRestPlaysOn) {
  GameObject* doomed = rt.CreateObject("doomed");
  float value = 0.0f;
  int done = 0;
  Tweens::Sequence()
      ->Append(DOMoveX(doomed->transform(), 5.0f, 0.4f))
      ->Join(FloatTo(value, 1.0f, 0.2f))
      ->Append(DOMoveY(tr(), 2.0f, 0.2f))
      ->OnComplete([&] { ++done; });
  Run(1, 0.1);
  // The target vanishes while its tween is under way. Six frames in total cover the 0.6 seconds
  // planned when the timeline was built, and the completion callback must still run.
  DestroyImmediate(doomed);
  Run(5, 0.1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(tr().position().y, 2.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, SequencesNestInsideSequences) {
  ScopedLogCapture log;
  float inner = 0.0f, outer = 0.0f;
  // Placed after the outer tween, the inner sequence spans 0.2 to 0.6: its own pause lasts until
  // 0.4 and its tween fills the rest. That is why inner is still 0 after four frames.
  auto innerSeq = Tweens::Sequence()->AppendInterval(0.2f)->Append(FloatTo(inner, 1.0f, 0.2f));
  auto s = Tweens::Sequence()->Append(FloatTo(outer, 1.0f, 0.2f))->Append(innerSeq);
  EXPECT_FLOAT_EQ(s->Duration(), 0.6f);
  innerSeq->AppendInterval(1.0f);
  EXPECT_FLOAT_EQ(s->Duration(), 0.6f) << "a placed sequence is locked";
  Run(4, 0.1);
  EXPECT_EQ(outer, 1.0f);
  EXPECT_EQ(inner, 0.0f);
  Run(1, 0.1);
  EXPECT_NEAR(inner, 0.5f, 1e-4f);
  Run(1, 0.1);
  EXPECT_EQ(inner, 1.0f);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, ACallbackMayRestartItsOwnSequence) {
  float value = 0.0f;
  int restarts = 0, done = 0;
  // Declared before the chain is built, because the callback captures the handle by reference and
  // uses it once the assignment has happened.
  SequencePtr s;
  s = Tweens::Sequence()
          ->Append(FloatTo(value, 10.0f, 0.4f))
          ->InsertCallback(0.2f,
                           [&] {
                             // Restarts on the first firing alone. The replay passes 0.2 again, so
                             // an unconditional restart would loop forever and the counter ends at
                             // 2.
                             if (restarts++ == 0) s->Restart();
                           })
          ->OnComplete([&] { ++done; });
  Run(2, 0.1);
  EXPECT_EQ(value, 0.0f) << "the restart rewound the child that was already moving";
  // Counted from the restart, this reaches 0.3 of 0.4 seconds, so completion is still one frame
  // away.
  Run(3, 0.1);
  EXPECT_EQ(done, 0);
  Run(1, 0.1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace engine
