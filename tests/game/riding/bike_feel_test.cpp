#include "tests/game/riding/bike_fixture.h"

#include <algorithm>
#include <cstdio>

// How the shipped bikes ride on the rig, with the numbers printed for the tuning notes.
class BikeFeelTest : public BikeTest {
 protected:
  void Fresh() {
    TearDown();
    SetUp();
  }
  // Throttle from a standstill on the flat; seconds to cover `metres`.
  float TimeTo(float metres, float limit = 15.0f) {
    const float x0 = Position().x;
    Hud(true);
    int frames = 0;
    while (Position().x - x0 < metres && frames < limit * 60) {
      Frames(1);
      ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
  }

  struct Jump {
    float lipSpeed = 0.0f;
    float airTime = 0.0f;
    float landingAngle = 0.0f;
    int flips = 0;
    bool headDown = false;
    float settledAngle = 0.0f;
    bool onWheels = false;
  };
  // Rides from rest `runUp` metres before the kicker, throttle until airborne, then 0.2 s on
  // holds a lean (+1 back, -1 forward) until the wheels touch again, and lets the bike settle.
  Jump KickerJump(int model, float runUp, int lean) {
    Rig();
    Rider(layout.kickerStart - runUp, 0.05f, model);
    Settle();
    Hud(true);
    Jump j;
    EXPECT_TRUE(RunUntil([&] { return !bike->IsTouchingGround(); }, 20.0)) << "never took off";
    j.lipSpeed = bike->Velocity();
    // Clear of the lip first: leaning while the back wheel still runs up the kicker puts a
    // leaning-back rider's helmet on the ramp.
    Hud(false);
    int air = 12;
    Frames(air);
    Hud(false, false, lean < 0, lean > 0);
    while (!bike->IsTouchingGround() && air < 600) {
      Frames(1);
      ++air;
      j.headDown |= HeadDown();
    }
    j.airTime = static_cast<float>(air) / 60.0f;
    j.landingAngle = Angle();
    Hud(false);
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      j.headDown |= HeadDown();
    }
    j.flips = GlobalValuesManager::flips;
    j.settledAngle = Angle();
    j.onWheels = bike->IsFrontTouchingGround() && bike->IsBackTouchingGround();
    return j;
  }
};

TEST_F(BikeFeelTest, ThrottleFromRestCoversAHundredMetresFasterOnEachBetterBike) {
  float previous = 1e9f;
  for (int model = 0; model < BikeConfig::kBikeCount; ++model) {
    Fresh();
    Ground(-50.0f, 600.0f);
    Rider(0.0f, 0.05f, model);
    Settle();
    const float t = TimeTo(100.0f);
    std::printf("[feel] bike %d: 100 m from rest in %.2f s (%.1f m/s at the mark)\n", model + 1, t, bike->Velocity());
    if (model == 0) {
      EXPECT_GE(t, 5.0f);
      EXPECT_LE(t, 9.0f);
    }
    EXPECT_LT(t, previous) << "bike " << model + 1;
    previous = t;
  }
}

TEST_F(BikeFeelTest, TopSpeedStaysAtTheBikesMaximum) {
  for (int model : {0, 4}) {
    Fresh();
    Ground(-50.0f, 1500.0f);
    Rider(0.0f, 0.05f, model);
    Settle();
    Hud(true);
    Run(4.0);
    float top = 0.0f;
    for (int i = 0; i < 8 * 60; ++i) {
      Frames(1);
      top = std::max(top, bike->Velocity());
    }
    const float limit = bike->Config->BikeMaxVelocity;
    std::printf("[feel] bike %d: top speed %.2f m/s against BikeMaxVelocity %.1f\n", model + 1, top, limit);
    EXPECT_LE(top, limit * 1.02f);
    EXPECT_GE(top, limit * 0.97f);
    EXPECT_FALSE(bike->lookingDirectionIsOppositeToVelocity);
  }
}

TEST_F(BikeFeelTest, FullThrottleLiftsTheFrontAndRollOverProtectionHoldsIt) {
  for (int model = 0; model < BikeConfig::kBikeCount; ++model) {
    Fresh();
    Ground(-50.0f, 600.0f);
    Rider(0.0f, 0.05f, model);
    Settle();
    Hud(true);
    float peak = 0.0f;
    bool frontUp = false;
    for (int i = 0; i < 5 * 60; ++i) {
      Frames(1);
      peak = std::max(peak, Angle());
      frontUp |= !bike->IsFrontTouchingGround();
    }
    std::printf("[feel] bike %d: full throttle from rest lifts the front to %.1f deg\n", model + 1, peak);
    EXPECT_TRUE(frontUp);
    EXPECT_GT(peak, 8.0f);
    EXPECT_LT(peak, 45.0f);
    EXPECT_FALSE(HeadDown());
  }

  // The same with lean back held: the protection stands aside and the bike goes over.
  Fresh();
  Ground(-50.0f, 600.0f);
  Rider(0.0f, 0.05f, 0);
  Settle();
  Hud(true, false, false, true);
  float overAt = -1.0f;
  for (int i = 0; i < 4 * 60 && overAt < 0.0f; ++i) {
    Frames(1);
    if (Angle() > 90.0f || Angle() < -90.0f) overAt = static_cast<float>(i + 1) / 60.0f;
  }
  std::printf("[feel] bike 1: throttle with lean back held goes past vertical after %.2f s\n", overAt);
  EXPECT_GT(overAt, 0.3f);
  EXPECT_LT(overAt, 3.0f);
}

TEST_F(BikeFeelTest, LeanBackHeldThroughAKickerJumpIsOneBackFlipOntoTheWheels) {
  const Jump j = KickerJump(0, 8.0f, +1);
  std::printf("[feel] bike 1 kicker back flip: %.1f m/s at take-off, %.2f s in the air, landed at %.1f deg, "
              "flips %d, settled at %.1f deg\n",
              j.lipSpeed, j.airTime, j.landingAngle, j.flips, j.settledAngle);
  EXPECT_GT(j.lipSpeed, 12.0f);
  EXPECT_EQ(j.flips, 1);
  // Back wheel first, nose up, is the way a held back flip comes down.
  EXPECT_GT(j.landingAngle, -30.0f);
  EXPECT_LT(j.landingAngle, 70.0f);
  EXPECT_FALSE(j.headDown);
  EXPECT_TRUE(j.onWheels);
  EXPECT_LT(std::fabs(j.settledAngle), 15.0f);
}

TEST_F(BikeFeelTest, LeanForwardHeldThroughAKickerJumpIsOneFrontFlipOntoTheWheels) {
  const Jump j = KickerJump(0, 8.0f, -1);
  std::printf("[feel] bike 1 kicker front flip: %.1f m/s at take-off, %.2f s in the air, landed at %.1f deg, "
              "flips %d, settled at %.1f deg\n",
              j.lipSpeed, j.airTime, j.landingAngle, j.flips, j.settledAngle);
  EXPECT_EQ(j.flips, 1);
  EXPECT_GT(j.landingAngle, -45.0f);
  EXPECT_LT(j.landingAngle, 60.0f);
  EXPECT_FALSE(j.headDown);
  EXPECT_TRUE(j.onWheels);
  EXPECT_LT(std::fabs(j.settledAngle), 15.0f);
}

TEST_F(BikeFeelTest, AKickerJumpWithoutLeanLandsNoseUpAndCountsNothing) {
  const Jump j = KickerJump(0, 30.0f, 0);
  std::printf("[feel] bike 1 kicker, no lean: %.1f m/s, %.2f s in the air, landed at %.1f deg\n", j.lipSpeed,
              j.airTime, j.landingAngle);
  EXPECT_EQ(j.flips, 0);
  EXPECT_GT(j.landingAngle, -10.0f);
  EXPECT_LT(j.landingAngle, 40.0f);
  EXPECT_FALSE(j.headDown);
  EXPECT_TRUE(j.onWheels);
}

TEST_F(BikeFeelTest, ReleasingALeanInTheAirFadesItOutAndTheBikeStopsTurning) {
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 60.0f);
  Frames(2);
  ASSERT_FALSE(bike->IsTouchingGround());
  Hud(false, false, false, true);
  Run(0.6);
  const float rate = Frame().angularVelocity();
  EXPECT_GT(rate, 120.0f);
  EXPECT_NEAR(bike->nextNormalizedInputTorque, 1.6f, 1e-4f);
  Hud(false);
  // Released, the lean input drops to the envelope's own scale and falls linearly to zero
  // over 0.3 s, keeping its sign.
  std::vector<float> fade;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    fade.push_back(bike->nextNormalizedInputTorque);
  }
  EXPECT_NEAR(fade[0], 0.8f * (1.0f - 1.0f / 18.0f), 1e-3f);
  for (size_t i = 1; i < fade.size(); ++i) EXPECT_LE(fade[i], fade[i - 1] + 1e-6f);
  EXPECT_NEAR(fade[8], 0.8f * (1.0f - 9.0f / 18.0f), 1e-3f);
  EXPECT_GT(fade[15], 0.0f);
  EXPECT_FLOAT_EQ(fade[19], 0.0f);
  // Then the air drag stops the turn within a few frames: no floating spin.
  const float turnBefore = Frame().rotation();
  Run(0.4);
  const float after = Frame().angularVelocity();
  const float coasted = Frame().rotation() - turnBefore;
  std::printf("[feel] air lean: %.0f deg/s while held, %.1f deg/s 0.4 s after the fade, %.1f deg turned meanwhile\n",
              rate, after, coasted);
  EXPECT_LT(std::fabs(after), 15.0f);
  EXPECT_LT(std::fabs(coasted), 30.0f);
}

TEST_F(BikeFeelTest, AFiveMetreDropOntoTheWheelsBreaksNothing) {
  for (int model : {0, 4}) {
    Fresh();
    Ground(-50.0f, 50.0f);
    Rider(0.0f, 5.0f, model);
    bool head = false;
    float lowestWheel = 1e9f;
    bool maxed = false;
    float deepest = 0.0f;
    float backTravel = 0.0f;
    bool frameHit = false;
    const glm::vec3 backRest = bike->BackWheel->transform().localPosition();
    for (int i = 0; i < 3 * 60; ++i) {
      Frames(1);
      head |= HeadDown();
      lowestWheel = std::min({lowestWheel, WheelPos(true).y, WheelPos(false).y});
      maxed |= bike->BikeBodySuspensionMaxedColliders[0]->enabled();
      deepest = std::max(deepest, glm::length(bike->frontWheelVectorToDefault));
      const glm::vec3 back = bike->BackWheel->transform().localPosition();
      backTravel = std::max(backTravel, back.y - backRest.y);
      for (const auto& c : bike->BikeBodyDefaultColliders) frameHit |= c->IsTouchingLayers(bike->GroundLayers);
      for (const auto& c : bike->BikeBodySuspensionMaxedColliders) frameHit |= c->IsTouchingLayers(bike->GroundLayers);
    }
    const float travel = glm::length(bike->frontWheelVectorToDefault);
    std::printf("[feel] bike %d: 5 m drop, lowest axle %.2f m, deepest travel back %.3f front %.3f (frame units), "
                "front after %.3f, angle %.1f, frame colliders swapped %d\n",
                model + 1, lowestWheel, backTravel, deepest, travel, Angle(), maxed);
    // The rear takes the landing on its spring and the frame never reaches the ground.
    EXPECT_GT(backTravel, 0.03f);
    EXPECT_LT(backTravel, 0.4f);
    EXPECT_LT(deepest, 0.33f);
    EXPECT_FALSE(frameHit);
    EXPECT_FALSE(head);
    // The axles never go nearer the ground than the tyre allows (radius 0.675 m at the game's scale).
    EXPECT_GT(lowestWheel, 0.5f);
    EXPECT_LT(std::fabs(Angle()), 5.0f);
    EXPECT_LT(travel, 0.1f);
    EXPECT_LT(bike->Velocity(), 0.5f);
    EXPECT_TRUE(bike->IsFrontTouchingGround() && bike->IsBackTouchingGround());
    EXPECT_TRUE(bike->BikeBodyDefaultColliders[0]->enabled());
  }
}

TEST_F(BikeFeelTest, NothingTunnelsAtTopSpeed) {
  // The fastest bike at full speed into a wall that is one edge thick, and back down from the
  // kicker onto the edge that is the ground.
  Ground(-50.0f, 1200.0f);
  engine::GameObject* wall = engine::GameObject::Create("ThinWall");
  wall->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef edge;
  edge.points = {{600.0f, 0.0f}, {600.0f, 12.0f}};
  wall->AddComponent<engine::EdgeCollider2D>(edge);
  Rider(0.0f, 0.05f, 4);
  Settle();
  Hud(true);
  float fastest = 0.0f;
  float furthestAxle = -1e9f;
  float furthestFrame = -1e9f;
  int afterImpact = -1;
  for (int i = 0; i < 25 * 60 && afterImpact < 60; ++i) {
    Frames(1);
    fastest = std::max(fastest, bike->Velocity());
    furthestAxle = std::max({furthestAxle, WheelPos(true).x, WheelPos(false).x});
    furthestFrame = std::max(furthestFrame, Position().x);
    if (afterImpact < 0 && fastest > 20.0f && bike->Velocity() < fastest * 0.5f) {
      afterImpact = 0;
      Hud(false);
    }
    if (afterImpact >= 0) ++afterImpact;
  }
  ASSERT_GE(afterImpact, 0) << "never reached the wall";
  std::printf("[feel] bike 5 into a thin wall at %.1f m/s: nearest axle %.2f m from it\n", fastest,
              600.0f - furthestAxle);
  EXPECT_GT(fastest, 30.0f);
  // A tyre (0.675 m) stays between the axle and the wall.
  EXPECT_LT(furthestAxle, 600.0f - 0.6f);
  EXPECT_LT(furthestFrame, 600.0f);

  Fresh();
  Rig();
  Rider(layout.kickerStart - 150.0f, 0.05f, 4);
  Settle();
  Hud(true);
  float lowest = 1e9f;
  float speed = 0.0f;
  const float lip = content::riders::KickerLipX(layout);
  for (int i = 0; i < 20 * 60; ++i) {
    Frames(1);
    if (Position().x > lip + 5.0f) {
      lowest = std::min({lowest, WheelPos(true).y, WheelPos(false).y});
      speed = std::max(speed, bike->Velocity());
    }
    if (Position().x > lip + 150.0f) break;
  }
  std::printf("[feel] bike 5 off the kicker at %.1f m/s: lowest axle after it %.2f m\n", speed, lowest);
  EXPECT_GT(speed, 25.0f);
  EXPECT_GT(lowest, 0.3f);
}

// The same rides with the game's own rider on the bike instead of the stand-in: the ragdoll's
// weight, poses and head sensor must not spoil them.
TEST_F(BikeFeelTest, WithTheGameRiderTheBikeRidesTheSame) {
  gameRider = true;
  if (!engine::Resources::Load<engine::Template>("BikeAndCharacter")) GTEST_SKIP() << "no rider assembly registered";
  log->Clear();

  Ground(-50.0f, 600.0f);
  ASSERT_TRUE(Rider(0.0f, 0.05f, 0));
  Settle();
  float peak = 0.0f;
  const float x0 = Position().x;
  Hud(true);
  int frames = 0;
  while (Position().x - x0 < 100.0f && frames < 15 * 60) {
    Frames(1);
    ++frames;
    peak = std::max(peak, Angle());
  }
  const float t = static_cast<float>(frames) / 60.0f;
  std::printf("[feel] game rider, bike 1: 100 m in %.2f s, front lifted to %.1f deg\n", t, peak);
  EXPECT_GE(t, 5.0f);
  EXPECT_LE(t, 9.0f);
  EXPECT_GT(peak, 8.0f);
  EXPECT_LT(peak, 45.0f);
  EXPECT_FALSE(HeadDown());

  for (int lean : {+1, -1}) {
    Fresh();
    gameRider = true;
    const Jump j = KickerJump(0, 8.0f, lean);
    std::printf("[feel] game rider, bike 1 kicker %s flip: %.1f m/s, %.2f s in the air, landed at %.1f deg, "
                "flips %d, settled at %.1f deg\n",
                lean > 0 ? "back" : "front", j.lipSpeed, j.airTime, j.landingAngle, j.flips, j.settledAngle);
    EXPECT_EQ(j.flips, 1);
    EXPECT_FALSE(j.headDown);
    EXPECT_TRUE(j.onWheels);
    EXPECT_LT(std::fabs(j.settledAngle), 15.0f);
  }
}
