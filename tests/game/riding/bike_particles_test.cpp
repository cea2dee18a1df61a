/*
 * Checks which particle effects a bike shows, and how strongly, as throttle, boost, speed and
 * ground contact change. The fixture puts a ridden bike on a long flat strip and lets it settle,
 * so each test begins at rest with the engine effects off. Tests then hold HUD controls or write
 * body velocities, run some frames and read the particle systems directly. The last test calls a
 * wheel's spray component itself, without the bike in between.
 */
#include "tests/game/riding/bike_fixture.h"

#include "engine/render/particle_system.h"
#include "game/riding/bike_wheel_particles.h"

class BikeParticlesTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    Ground(-50.0f, 800.0f);
    Rider();
    Settle();
  }
  engine::ParticleSystem& Exhaust() const { return *bike->ExhaustParticleSystem; }
  engine::ParticleSystem& Flame() const { return *bike->GasParticleSystem; }
  engine::ParticleSystem& Dust() const { return *bike->SpeedUpParticles; }
  // `backward` names the way the dirt flies, not the way the bike moves: rolling forward plays the
  // backward spray.
  static engine::ParticleSystem& Spray(const engine::Ref<BikeWheelParticles>& w, bool backward) {
    return backward ? *w->BackwardParticleSystem : *w->ForwardParticleSystem;
  }
};

TEST_F(BikeParticlesTest, ExhaustWhileThrottlingFlameWhileBoostingNeitherAtRest) {
  EXPECT_FALSE(Exhaust().isPlaying());
  EXPECT_FALSE(Flame().isPlaying());
  Hud(true);
  // A single 1/60 s frame can pass without a 0.02 s physics step; two frames span 0.033 s and
  // contain at least one.
  Frames(2);
  EXPECT_TRUE(Exhaust().isPlaying());
  EXPECT_FALSE(Flame().isPlaying());
  // The boost button also throttles: the flame replaces the smoke.
  Hud(false, false, false, false, true);
  Frames(2);
  EXPECT_FALSE(Exhaust().isPlaying());
  EXPECT_TRUE(Flame().isPlaying());
  Hud(false);
  Frames(2);
  EXPECT_FALSE(Exhaust().isPlaying());
  EXPECT_FALSE(Flame().isPlaying());
}

TEST_F(BikeParticlesTest, ExhaustThinsOverTheFirstSecondOfThrottle) {
  Hud(true);
  Frames(2);
  const float thick = Exhaust().main.startColor.a;
  // Alpha falls linearly from 226/256 to 60/256 over one second. One frame into the press it is
  // (60 + 163.2) / 256, about 0.87.
  EXPECT_NEAR(thick, (60.0f + 166.0f * (1.0f - 1.0f / 60.0f)) / 256.0f, 0.01f);
  Run(0.5);
  EXPECT_NEAR(Exhaust().main.startColor.a, (60.0f + 166.0f * 0.5f) / 256.0f, 0.02f);
  Run(0.6);
  // About 1.1 s have passed by now, so the fade is over and the alpha stays exactly at its lower
  // end, 0.23.
  EXPECT_FLOAT_EQ(Exhaust().main.startColor.a, 60.0f / 256.0f);
  // A fresh press is thick again.
  Hud(false);
  Frames(2);
  Hud(true);
  Frames(2);
  EXPECT_GT(Exhaust().main.startColor.a, 0.8f);
}

TEST_F(BikeParticlesTest, DriveDustOnlyWhileTheBackWheelPulls) {
  const float rate = 36.0f;
  Hud(true);
  Run(0.5);
  EXPECT_FLOAT_EQ(Dust().emission.rateOverTime, rate);
  EXPECT_TRUE(Dust().isPlaying());
  Hud(false);
  Frames(2);
  EXPECT_FLOAT_EQ(Dust().emission.rateOverTime, 0.0f);
  // At top speed the motor stops pulling, and so does the dust.
  Hud(true);
  ASSERT_TRUE(RunUntil([&] { return bike->Velocity() >= bike->configMaxVelocity; }, 12.0));
  // Gives the dust a frame to react to the speed that ended the wait.
  Frames(1);
  EXPECT_FLOAT_EQ(Dust().emission.rateOverTime, 0.0f);
}

TEST_F(BikeParticlesTest, WheelSpraysFollowDirectionAndSpeed) {
  // Throttle lifts the front; coast on both wheels.
  Hud(true);
  ASSERT_TRUE(RunUntil([&] { return bike->Velocity() > 8.0f; }, 5.0));
  Hud(false);
  ASSERT_TRUE(RunUntil([&] { return bike->IsFrontTouchingGround() && bike->IsBackTouchingGround(); }, 3.0));
  Frames(1);
  for (const auto* w : {&bike->FrontWheelParticles, &bike->BackWheelParticles}) {
    EXPECT_TRUE(Spray(*w, true).isPlaying());
    EXPECT_FALSE(Spray(*w, false).isPlaying());
    // A quarter of the speed: 8 m/s gives a multiplier of about 2.
    EXPECT_NEAR(Spray(*w, true).main.startSpeedMultiplier, bike->Velocity() * 0.25f, 0.1f);
  }
  // Fast, the multiplier stops at what the spray was made with.
  Hud(true);
  ASSERT_TRUE(RunUntil([&] { return bike->Velocity() > 15.0f; }, 8.0));
  Frames(1);
  EXPECT_FLOAT_EQ(Spray(bike->BackWheelParticles, true).main.startSpeedMultiplier,
                  bike->BackWheelParticles->backwardMaxSpeedMultiplier);

  // Airborne wheels throw nothing.
  root->transform().SetPosition(root->transform().position() + glm::vec3(0.0f, 20.0f, 0.0f));
  Frames(3);
  ASSERT_FALSE(bike->IsTouchingGround());
  for (const auto* w : {&bike->FrontWheelParticles, &bike->BackWheelParticles}) {
    EXPECT_FALSE(Spray(*w, true).isPlaying());
    EXPECT_FALSE(Spray(*w, false).isPlaying());
  }
}

TEST_F(BikeParticlesTest, RollingBackThrowsForwardAndCrawlingThrowsNothing) {
  // The rider's bodies get the same speed as the bike's, so the joints between them do not eat up
  // the push.
  for (auto* b : root->GetComponentsInChildren<engine::Rigidbody2D>()) b->SetVelocity({-4.0f, 0.0f});
  bike->AutoBrakeAtLowSpeed = false;
  Frames(2);
  EXPECT_TRUE(Spray(bike->BackWheelParticles, false).isPlaying());
  EXPECT_FALSE(Spray(bike->BackWheelParticles, true).isPlaying());
  // Velocity() is a magnitude, so rolling back at 4 m/s still gives a positive multiplier near 1.
  EXPECT_NEAR(Spray(bike->BackWheelParticles, false).main.startSpeedMultiplier, bike->Velocity() * 0.25f, 0.1f);
  for (auto* b : root->GetComponentsInChildren<engine::Rigidbody2D>()) b->SetVelocity({1.5f, 0.0f});
  Frames(2);
  // Makes sure the silence below is due to crawling at 2 m/s or less.
  ASSERT_LE(bike->Velocity(), 2.0f);
  EXPECT_FALSE(Spray(bike->BackWheelParticles, false).isPlaying());
  EXPECT_FALSE(Spray(bike->BackWheelParticles, true).isPlaying());
}

TEST_F(BikeParticlesTest, SprayMultiplierIsClampedBetweenTheFloorAndItsOwn) {
  BikeWheelParticles& w = *bike->FrontWheelParticles;
  w.PlayBackward(0.01f);
  EXPECT_FLOAT_EQ(Spray(bike->FrontWheelParticles, true).main.startSpeedMultiplier, 0.2f);
  w.PlayForward(99.0f);
  EXPECT_FLOAT_EQ(Spray(bike->FrontWheelParticles, false).main.startSpeedMultiplier, w.forwardMaxSpeedMultiplier);
  // Starting one direction stops the other, so a wheel never sprays both ways.
  EXPECT_FALSE(Spray(bike->FrontWheelParticles, true).isPlaying());
  // A spray made slower than the floor never speeds up past what it was made with.
  w.backwardMaxSpeedMultiplier = 0.1f;
  w.PlayBackward(1.0f);
  EXPECT_FLOAT_EQ(Spray(bike->FrontWheelParticles, true).main.startSpeedMultiplier, 0.1f);
  w.StopAll();
  EXPECT_FALSE(Spray(bike->FrontWheelParticles, true).isPlaying());
  EXPECT_FALSE(Spray(bike->FrontWheelParticles, false).isPlaying());
}
