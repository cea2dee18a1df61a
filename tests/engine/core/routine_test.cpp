/*
 * Checks two ways to run code later: coroutines, and calls made by registered name through Invoke.
 * Tests advance time in ticks of mostly 0.1 s and look at what has run after each group. Both use
 * game time by default, so a time scale of zero holds them back. They differ in ownership:
 * disabling a component ends its coroutines but leaves its repeating calls going, while destroying
 * the owner ends both.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

struct Host : Component {};

// The host initializer creates an object and so needs a live Runtime; rt must stay declared above
// it.
class RoutineTest : public ::testing::Test {
 protected:
  Runtime rt;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) rt.Tick(dt);
  }
};

// The reference is kept across the waits, so the vector has to outlive the coroutine.
Routine Steps(std::vector<int>& out, float seconds) {
  out.push_back(1);
  co_await WaitForSeconds{seconds};
  out.push_back(2);
  co_await NextFrame{};
  out.push_back(3);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnGameTime) {
  std::vector<int> out;
  RoutineHandle h = host->StartCoroutine(Steps(out, 0.3f));
  EXPECT_EQ(out, (std::vector<int>{1}));
  Frames(2);
  EXPECT_EQ(out.size(), 1u);
  Frames(1);  // t = 0.3
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  EXPECT_TRUE(rt.IsRoutineRunning(h));
  // NextFrame lets the last step run one frame later; the routine then ends and its handle stops
  // counting as running.
  Frames(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(rt.IsRoutineRunning(h));
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroRealtimeDoesNot) {
  std::vector<std::string> out;
  // A coroutine lambda reads its captures from the lambda object, so it is kept in a named
  // variable that lives as long as the routine.
  auto scaled = [&]() -> Routine {
    co_await WaitForSeconds{0.2f};
    out.push_back("scaled");
  };
  auto real = [&]() -> Routine {
    co_await WaitForSecondsRealtime{0.2f};
    out.push_back("real");
  };
  host->StartCoroutine(scaled());
  host->StartCoroutine(real());
  Time::SetTimeScale(0.0f);
  // Five frames add 0.5 s of real time but no game time, so only the realtime wait ends.
  Frames(5);
  EXPECT_EQ(out, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_EQ(out, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, StopRules) {
  int reached = 0;
  auto forever = [&]() -> Routine {
    while (true) {
      co_await NextFrame{};
      ++reached;
    }
  };
  // Disable stops.
  host->StartCoroutine(forever());
  Frames(2);
  EXPECT_EQ(reached, 2);
  host->SetEnabled(false);
  host->SetEnabled(true);
  // Enabling the host again does not bring the stopped routine back, so the count stays at 2.
  Frames(3);
  EXPECT_EQ(reached, 2);
  // Deactivating the object stops.
  host->StartCoroutine(forever());
  Frames(1);
  host->gameObject().SetActive(false);
  host->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(reached, 3);
  // StopCoroutine stops only that one; StopAllCoroutines the rest.
  RoutineHandle a = host->StartCoroutine(forever());
  host->StartCoroutine(forever());
  host->StopCoroutine(a);
  Frames(1);
  // Two routines were started and one was stopped, so a single frame adds exactly one.
  EXPECT_EQ(reached, 4);
  host->StopAllCoroutines();
  Frames(1);
  EXPECT_EQ(reached, 4);
  // Destroying the owner stops it once the destruction happens at the end of the frame.
  host->StartCoroutine(forever());
  Destroy(&host->gameObject());
  Frames(3);
  // The owner lasts until the end of the first of these frames, so the routine advances once more,
  // from 4 to 5, and then stops.
  EXPECT_EQ(reached, 5);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutine) {
  ScopedLogCapture cap;
  host->SetEnabled(false);
  bool ran = false;
  auto r = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // A refused start returns handle 0. Calling r() only creates the routine; its body would begin
  // inside StartCoroutine, so ran stays false.
  EXPECT_EQ(host->StartCoroutine(r()), 0u);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(cap->Contains("Coroutine couldn't be started"));
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  int after = 0;
  auto selfStop = [&]() -> Routine {
    co_await NextFrame{};
    // The routine is still executing when it asks to be stopped; whatever happens up to its next
    // wait, it must not be resumed after it.
    host->StopAllCoroutines();
    co_await NextFrame{};
    ++after;
  };
  host->StartCoroutine(selfStop());
  Frames(4);
  EXPECT_EQ(after, 0);
}

TEST_F(RoutineTest, WaitUntilFixedUpdateAsyncAndChild) {
  std::vector<std::string> out;
  bool flag = false;
  auto op = std::make_shared<AsyncOperation>();
  auto child = [&]() -> Routine {
    co_await WaitForSeconds{0.2f};
    out.push_back("child");
  };
  auto parent = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    out.push_back("until");
    co_await WaitForFixedUpdate{};
    out.push_back(Time::fixedTime() > 0 ? "fixed" : "fixed?");
    co_await Wait{op};
    out.push_back("async");
    // The parent stays suspended until the child has finished, so "child" always comes before
    // "parent".
    co_await child();
    out.push_back("parent");
  };
  host->StartCoroutine(parent());
  Frames(2);
  EXPECT_TRUE(out.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(out, (std::vector<std::string>{"until"}));
  Frames(1);
  EXPECT_EQ(out, (std::vector<std::string>{"until", "fixed"}));
  // The operation is still incomplete, so the parent stays put however many frames pass.
  Frames(2);
  EXPECT_EQ(out.size(), 2u);
  op->Complete();
  Frames(1);
  EXPECT_EQ(out.back(), "async");
  // The child needs 0.2 s, two frames of 0.1 s; the third leaves room for rounding and for the
  // parent to resume.
  Frames(3);
  EXPECT_EQ(out, (std::vector<std::string>{"until", "fixed", "async", "child", "parent"}));
}

TEST_F(RoutineTest, ExceptionEndsRoutineWithErrorNotCrash) {
  ScopedLogCapture cap;
  auto bad = [&]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  RoutineHandle h = host->StartCoroutine(bad());
  // The exception is thrown in a later frame, out of reach of the StartCoroutine caller, so the
  // Runtime has to catch it, log its text and drop the routine.
  Frames(2);
  EXPECT_FALSE(rt.IsRoutineRunning(h));
  EXPECT_TRUE(cap->Contains("boom"));
}

// --- Deferred calls by name ----------------------------------------------------------

struct Named : Component {
  int calls = 0;
  // Points to a counter outside the component, which can still be read after the component is
  // destroyed.
  int* external = nullptr;
  // Awake runs within AddComponent on an active object, so the name is known before a test calls
  // Invoke.
  void Awake() override {
    RegisterMethod("ShowFinishPanel", [this] {
      ++calls;
      if (external) ++*external;
    });
  }
};

TEST(InvokeTest, CallsByNameAfterGameTime) {
  Runtime rt;
  auto* n = GameObject::Create("n")->AddComponent<Named>();
  n->Invoke("ShowFinishPanel", 0.5f);
  EXPECT_TRUE(n->IsInvoking("ShowFinishPanel"));
  // Four ticks reach 0.4 s, short of the 0.5 s delay; the fifth makes the call due.
  for (int i = 0; i < 4; ++i) rt.Tick(0.1);
  EXPECT_EQ(n->calls, 0);
  rt.Tick(0.1);
  EXPECT_EQ(n->calls, 1);
  EXPECT_FALSE(n->IsInvoking());
  rt.Tick(1.0);
  EXPECT_EQ(n->calls, 1);
}

TEST(InvokeTest, FrozenByTimeScaleAndCancellable) {
  Runtime rt;
  auto* n = GameObject::Create("n")->AddComponent<Named>();
  Time::SetTimeScale(0.0f);
  n->Invoke("ShowFinishPanel", 0.0f);
  rt.Tick(0.1);
  // A zero delay is due at once, so it runs in this frame's deferred phase even when frozen.
  EXPECT_EQ(n->calls, 1);
  n->Invoke("ShowFinishPanel", 0.2f);
  // Game time stands still, so the 0.2 s delay never runs down and the call stays pending until it
  // is cancelled.
  for (int i = 0; i < 10; ++i) rt.Tick(0.1);
  EXPECT_EQ(n->calls, 1);
  n->CancelInvoke("ShowFinishPanel");
  Time::SetTimeScale(1.0f);
  rt.Tick(1.0);
  EXPECT_EQ(n->calls, 1);
}

TEST(InvokeTest, RepeatingSurvivesDisableEndsWithDestroy) {
  Runtime rt;
  int total = 0;
  auto* n = GameObject::Create("n")->AddComponent<Named>();
  n->external = &total;
  n->InvokeRepeating("ShowFinishPanel", 0.1f, 0.2f);
  n->SetEnabled(false);
  for (int i = 0; i < 6; ++i) rt.Tick(0.1);  // due at 0.1, 0.3, 0.5
  EXPECT_EQ(total, 3);
  Destroy(&n->gameObject());
  rt.Tick(0.1);  // 0.7 would be due, but the owner is gone at the end of this frame...
  // Read after the tick, so the result does not depend on whether the last due call still ran in
  // the owner's final frame.
  const int atDestroy = total;
  rt.Tick(1.0);
  rt.Tick(1.0);
  EXPECT_EQ(total, atDestroy);
}

TEST(InvokeTest, UnknownNameLogsError) {
  Runtime rt;
  ScopedLogCapture cap;
  auto* n = GameObject::Create("n")->AddComponent<Named>();
  // The unknown name ends up in the log, and the method that is registered is not called in its
  // place.
  n->Invoke("NoSuchMethod", 0.0f);
  rt.Tick(0.1);
  EXPECT_TRUE(cap->Contains("NoSuchMethod"));
  EXPECT_EQ(n->calls, 0);
}

}  // namespace
