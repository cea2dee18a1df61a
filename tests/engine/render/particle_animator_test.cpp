/*
 * Checks the particle system and the animator by ticking a runtime in fixed steps of 1/60 s, with
 * no window and no camera. Particle tests set rates, lifetimes and bursts so that the live count
 * at a chosen moment can be worked out by hand. Animator tests register states and transitions,
 * then change parameters or let time pass and look at the current state. Parameter changes act at
 * once, while the exit transition needs ticks to play its state out.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // Settings are written after AddComponent yet still count, playOnAwake included, because the
  // system does not start before the first tick. The defaults here emit 100 particles a second
  // that live 1 s each.
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 2.0f;
    ps->emission.rateOverTime = 100.0f;
    return ps;
  }
  void Run(double seconds) {
    // Rounds to the nearest frame, so 0.15 s is 9 ticks. Plain truncation could lose a frame when
    // the product falls just under a whole number.
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) rt.Tick(1.0 / 60.0);
  }
  Runtime rt;
};

TEST_F(ParticleTest, RateAndLifetimeSetTheSteadyCount) {
  ParticleSystem* ps = Make();
  Run(0.5);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  // 100 per second for 0.5 s gives 50, and none is old enough to have died.
  EXPECT_NEAR(ps->particleCount(), 50, 3);
  Run(1.5);
  EXPECT_NEAR(ps->particleCount(), 100, 3);  // rate × lifetime once the first ones die
  // The cap drops far below the 100 alive at this point. The run after it is longer than a
  // lifetime, so the surplus has died by the time the count is checked.
  ps->main.maxParticles = 30;
  Run(1.2);
  EXPECT_LE(ps->particleCount(), 30);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndClearRemovesThem) {
  ParticleSystem* ps = Make();
  Run(0.5);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  // Stopping ends emission only: the system counts as alive while earlier particles remain. After
  // 0.3 s and 1.0 s more, each has passed its 1 s lifetime.
  EXPECT_TRUE(ps->IsAlive());
  const int left = ps->particleCount();
  Run(0.3);
  EXPECT_LE(ps->particleCount(), left);
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  Run(0.2);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Clear empties the system without stopping it, unlike the stop with clearing below, which
  // reaches the stopped state with no further tick.
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, NotPlayingOnAwakeEmitsNothingUntilPlay) {
  ParticleSystem* ps = Make(false);
  Run(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(7);
  // Emit adds its particles directly, without a tick and without the system playing.
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndOneShotsFinish) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 0.0f;
  // Particles live 0.3 s, so the first burst lasts from 0.1 to 0.4 and the second from 0.3 to 0.6.
  // At 0.2 s 20 are alive, at 0.35 s both bursts overlap for 25, at 0.55 s the 0.5 s duration is
  // over, and by 1.05 s all are gone.
  ps->emission.bursts = {{0.1f, 20}, {0.3f, 5}};
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = 0.3f;
  Run(0.2);
  EXPECT_EQ(ps->particleCount(), 20);
  Run(0.15);
  EXPECT_EQ(ps->particleCount(), 25);
  Run(0.2);
  EXPECT_FALSE(ps->isEmitting());
  Run(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, SpeedMultiplierGravityAndWorldSpace) {
  ParticleSystem* ps = Make(false);
  // With no angle and no radius, particles leave from one point straight along y, which makes the
  // results exact: 2 times 3 gives a speed of 6.
  ps->shape.angle = 0.0f;
  ps->shape.radius = 0.0f;
  ps->main.startSpeed = 2.0f;
  ps->main.startSpeedMultiplier = 3.0f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->transform().SetPosition({10, 0, 0});
  ps->Emit(1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, 6.0f, 1e-4f);
  EXPECT_NEAR(ps->particles()[0].position.x, 10.0f, 1e-4f);
  // World space: moving the emitter leaves emitted particles where they are.
  ps->transform().SetPosition({-10, 0, 0});
  // Advances the particles by hand without ticking the runtime: 6 units a second for 0.25 s is 1.5
  // units up.
  ps->Simulate(0.25f);
  EXPECT_NEAR(ps->particles()[0].position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(ps->particles()[0].position.y, 1.5f, 1e-3f);
  ps->main.gravityModifier = 1.0f;
  const float vy = ps->particles()[0].velocity.y;
  ps->Simulate(0.1f);
  // Gravity of 9.81 over 0.1 s takes 0.981 off the upward speed.
  EXPECT_NEAR(ps->particles()[0].velocity.y, vy - 0.981f, 1e-3f);
}

TEST_F(ParticleTest, DrawnAsOneBatchOfQuads) {
  ParticleSystem* ps = Make();
  Run(0.3);
  const int n = ps->particleCount();
  ASSERT_GT(n, 0);
  // However many particles are alive, the system counts as a single renderer.
  EXPECT_EQ(rt.GetService<RenderService>().stats().renderers, 1);
  // No camera: nothing is drawn, yet stats count what was gathered.
  EXPECT_EQ(rt.GetService<RenderService>().stats().sceneBatches, 0);
}

TEST(AnimatorTest, StatesTimeAndTransitions) {
  Runtime rt;
  auto* a = GameObject::Create("Rider")->AddComponent<Animator>();
  std::vector<std::string> entered;
  // Set before any state is added, because the first state is entered as soon as it is added. That
  // is how "Idle" becomes the first entry.
  a->onStateChanged = [&](const std::string& s) { entered.push_back(s); };
  a->AddState("Idle", 2.0f);
  a->AddState("Ride", 1.0f);
  a->AddState("Crash", 0.5f, false);
  a->AddState("Down", 1.0f);
  EXPECT_EQ(a->currentState(), "Idle");
  for (int i = 0; i < 30; ++i) rt.Tick(1.0 / 60.0);
  // 30 ticks are 0.5 s, a quarter of the 2 s state.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 0.01f);

  a->AddTransition("Idle", "Ride", "moving", true);
  a->AddTransition("", "Crash", "crashed", true);
  a->AddExitTransition("Crash", "Down");
  a->SetBool("moving", true);
  EXPECT_TRUE(a->GetBool("moving"));
  // No tick lies between setting the parameter and this check, so the transition is taken inside
  // SetBool.
  EXPECT_EQ(a->currentState(), "Ride");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Ride"));
  a->SetBool("crashed", true);
  EXPECT_EQ(a->currentState(), "Crash");
  // 40 ticks are about 0.67 s, longer than the 0.5 s Crash state. It does not loop, so it reaches
  // its end and the exit transition leads on to Down.
  for (int i = 0; i < 40; ++i) rt.Tick(1.0 / 60.0);
  EXPECT_EQ(a->currentState(), "Down");

  // Disabled, it freezes.
  a->Play("Ride", 0.5f);
  a->SetEnabled(false);
  // Ride lasts 1 s, so these 0.5 s would carry the time from 0.5 to its end if the animator still
  // ran.
  for (int i = 0; i < 30; ++i) rt.Tick(1.0 / 60.0);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
  EXPECT_EQ(entered.front(), "Idle");

  ScopedLogCapture cap;
  a->Play("Fly");
  EXPECT_TRUE(cap->Contains("no state \"Fly\""));
  // An unknown name is logged and the current state is kept.
  EXPECT_EQ(a->currentState(), "Ride");
}

// Both transitions wait for the same trigger. If the first did not use it up, one SetTrigger could
// carry the door to Open and straight back to Closed.
TEST(AnimatorTest, TriggersAreSpentByTheirTransition) {
  Runtime rt;
  auto* a = GameObject::Create("Door")->AddComponent<Animator>();
  a->AddState("Closed", 1.0f);
  a->AddState("Open", 1.0f);
  a->AddTransition("Closed", "Open", "toggle");
  a->AddTransition("Open", "Closed", "toggle");
  a->SetTrigger("toggle");
  EXPECT_EQ(a->currentState(), "Open");
  EXPECT_FALSE(a->GetBool("toggle"));
}

}  // namespace
}  // namespace engine
