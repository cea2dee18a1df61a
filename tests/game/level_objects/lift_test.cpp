// Lifts, rising steps, moving platforms, rising objects and the rolling ring, ridden by
// the player's real assembly.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/lift.h"
#include "game/level_objects/object_up.h"
#include "game/level_objects/road_ring.h"

#include <cmath>

namespace {

using json = nlohmann::json;

// A lift at x: its trigger over the platform's top, the platform a slab level with the road.
json LiftAt(float x, json settings) {
  settings["type"] = "Lift";
  settings["platform"] = "Platform";
  return {{"children",
           {{{"name", "Lift"},
             {"position", {x, 0.0f}},
             {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 3.0}}, {"offset", {0.0, 1.5}}},
                             settings}},
             {"children",
              {{{"name", "Platform"},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {6.0, 0.4}}, {"offset", {0.0, -0.2}}}}}}}}}}}};
}

class LiftTest : public ForceObjectTest {};

TEST_F(LiftTest, TheLiftCarriesTheBikeUpStepByStepThenThrowsIt) {
  struct Case {
    const char* name;
    float target;  // yTargetPoint
    bool isFall;
  };
  const Case cases[] = {
      {"up to 6", 6.0f, false},
      {"a target below the start: one step, thrown at once, the platform falls", -1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Music();
    BikeAndCharacter* rider = Player(0.0f);
    ASSERT_NE(rider, nullptr);
    engine::Rigidbody2D* frame = FrameOf(rider);
    const float startY = frame->position().y;
    engine::GameObject* placed = Place(LiftAt(0.0f, {{"yTargetPoint", c.target}, {"isFall", c.isFall}}));
    auto* lift = Of<Lift>(placed, "Lift");
    ASSERT_NE(lift, nullptr);
    engine::GameObject* platform = Part(placed, "Lift/Platform");

    // The steps of 0.6 (in floats, as the lift adds them) until the platform is at or
    // above its target, at least one.
    int steps = 0;
    for (float y = 0.0f; steps == 0 || y < c.target; ++steps) y += Lift::kStep;

    // Step by step: the trigger fires after the first step; every step after moves 0.6.
    Step();
    ASSERT_TRUE(lift->isPass);
    glm::vec2 beforeThrow = Momentum(rider);
    float frameBeforeThrow = frame->position().y;
    float platformBeforeThrow = 0.0f;
    int moved = 0;
    while (lift->startLift && moved < 40) {
      beforeThrow = Momentum(rider);
      frameBeforeThrow = frame->position().y;
      Step();
      ++moved;
    }
    platformBeforeThrow = platform->transform().localPosition().y;
    EXPECT_EQ(moved, steps);
    EXPECT_NEAR(platformBeforeThrow, Lift::kStep * static_cast<float>(steps), 0.01f);
    // Moved with its transforms, not pushed: the bike stands where the platform took it
    // one step before the top, when the throw came.
    EXPECT_NEAR(frameBeforeThrow - startY, Lift::kStep * static_cast<float>(steps - 1), 0.15f);
    // The throw, (3000, 3000) by default, given in that step's contacts of the bodies.
    const glm::vec2 thrown = Momentum(rider) - beforeThrow;
    EXPECT_NEAR(thrown.x, 3000.0f, 150.0f);
    EXPECT_NEAR(thrown.y, 3000.0f, 250.0f);
    EXPECT_TRUE(frame->freezeRotation()) << "locked right after the throw";
    auto* body = platform->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body != nullptr && body->bodyType() == engine::RigidbodyType2D::Dynamic, c.isFall);
    Run(0.15);
    EXPECT_FALSE(frame->freezeRotation()) << "MeltBieBody 0.1 s later";
    const auto played = SoundsPlayed();
    ASSERT_EQ(played.size(), 1u) << "the lift plays once";
    EXPECT_EQ(played[0].first, "SFX_LiftUP");
    EXPECT_FLOAT_EQ(played[0].second, 0.6f);
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
    if (engine::GameObject* sound = engine::GameObject::Find("Sound")) engine::DestroyImmediate(sound);
  }
}

TEST_F(LiftTest, ALiftWithoutPlatformDoesNotCarryTheRiderOff) {
  BikeAndCharacter* rider = Player(0.0f);
  const float startY = FrameOf(rider)->position().y;
  json doc = LiftAt(0.0f, {{"yTargetPoint", 6}});
  doc["children"][0]["components"][1].erase("platform");
  auto* lift = Of<Lift>(Place(doc), "Lift");
  ASSERT_NE(lift, nullptr);
  Run(1.0);
  EXPECT_FALSE(lift->startLift);
  EXPECT_NEAR(FrameOf(rider)->position().y, startY, 0.1f);
  EXPECT_TRUE(log->Contains("no platform; it does not rise"));
}

TEST_F(LiftTest, AMovingPlatformCarriesTheBikeToItsHeightTurningItsGears) {
  BikeAndCharacter* rider = Player(0.0f);
  ASSERT_NE(rider, nullptr);
  const float startY = FrameOf(rider)->position().y;
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Platform"},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 3.0}}, {"offset", {0.0, 1.5}}},
            {{"type", "BoxCollider2D"}, {"size", {6.0, 0.4}}, {"offset", {0.0, -0.2}}},
            {{"type", "LiftUpOrDown"}, {"YTargetPoint", 3}, {"duration", 1}, {"ease", "Linear"}, {"gears", {"Gear"}}}}},
          {"children", {{{"name", "Gear"}, {"position", {3.5, -1.0}}}}}}}}});
  auto* lift = Of<LiftUpOrDown>(placed, "Platform");
  engine::GameObject* gear = Part(placed, "Platform/Gear");
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(gear, nullptr);
  Frames(2);
  ASSERT_TRUE(lift->isPass);
  // A turn of -720° a second: a tenth of a second later the gear has gone 72° clockwise
  // (a shortest-way turn to a whole number of turns would not move at all).
  Run(0.2);
  const float a0 = gear->transform().localEulerAngles().z;
  Run(0.1);
  const float turned = std::fmod(gear->transform().localEulerAngles().z - a0 + 540.0f, 360.0f) - 180.0f;
  EXPECT_NEAR(turned, -72.0f, 4.0f);
  Run(1.2);
  EXPECT_NEAR(lift->transform().localPosition().y, 3.0f, 1e-3f);
  EXPECT_NEAR(FrameOf(rider)->position().y - startY, 3.0f, 0.2f) << "the bike rode up on it";
  const float atTop = lift->transform().localPosition().y;
  // Once per run.
  Run(0.5);
  EXPECT_FLOAT_EQ(lift->transform().localPosition().y, atTop);
}

TEST_F(LiftTest, ARisingStepStartsATenthOfASecondAfterTheTouchAndStopsAtItsHeight) {
  BikeAndCharacter* rider = Player(0.0f);
  ASSERT_NE(rider, nullptr);
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Step"},
          {"position", {0.0, -3.0}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 10.0}}}, {{"type", "Pedal"}, {"Ydistance", 0}}}}}}}});
  auto* pedal = Of<Pedal>(placed, "Step");
  ASSERT_NE(pedal, nullptr);
  Frames(1);
  EXPECT_FALSE(pedal->startLift);
  Run(0.05);
  EXPECT_FLOAT_EQ(pedal->transform().localPosition().y, -3.0f) << "not before 0.1 s";
  Run(0.1);
  // 0.6 a frame from -3 up to 0 (the fifth or, with the floats short of it, the sixth
  // frame), then it stays.
  Run(0.2);
  EXPECT_FALSE(pedal->startLift);
  const float top = pedal->transform().localPosition().y;
  EXPECT_GE(top, 0.0f);
  EXPECT_LE(top, Pedal::kStep + 1e-3f);
  Run(0.2);
  EXPECT_FLOAT_EQ(pedal->transform().localPosition().y, top);
}

TEST_F(LiftTest, ARisingStepRisesOnceHoweverManyPartsOfTheBikeRollIn) {
  // The bike rolls in: wheels, frame and rider touch the trigger one after another, and
  // touch it again on a second pass.
  BikeAndCharacter* rider = Player(0.0f);
  ASSERT_NE(rider, nullptr);
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Step"},
          {"position", {20.0, -3.0}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {6.0, 10.0}}, {"offset", {-12.0, 0.0}}},
            {{"type", "Pedal"}, {"Ydistance", -2.0}}}}}}}});
  auto* pedal = Of<Pedal>(placed, "Step");
  ASSERT_NE(pedal, nullptr);
  Roll(rider, 3.0f);
  Run(3.0);
  const float top = pedal->transform().localPosition().y;
  EXPECT_GE(top, -2.0f);
  EXPECT_LE(top, -2.0f + Pedal::kStep + 1e-3f) << "one rise to its height, not a step per part";
}

json RisingAt(float x, float height, float duration, float delay) {
  return {{"children",
           {{{"name", "Riser"},
             {"position", {x, 0.0f}},
             {"components",
              {{{"type", "BoxCollider2D"}, {"size", {3.0, 3.0}}, {"offset", {0.0, 1.5}}},
               {{"type", "ObjectUP"}, {"targetObj", "Block"}, {"height", height}, {"duration", duration},
                {"delayTimes", delay}, {"ease", "Linear"}}}},
             {"children",
              {{{"name", "Block"},
                {"position", {6.0, 2.0}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {1.5, 1.5}}}}}}}}}}}};
}

TEST_F(LiftTest, ARisingObjectGoesUpThenFallsAndStopsDelayTimesAfterTheTouch) {
  struct Case {
    const char* name;
    float duration, delay;
    float heightAtStop;  // of the block when it is stopped, local
    bool bodyWhileWaiting;
  };
  const Case cases[] = {
      // Up to 8 in 0.5 s, falls as a 100 kg body, stopped at 0.8 s: 0.3 s of fall, 0.44 down.
      {"rises, falls, stops", 0.5f, 0.8f, 8.0f - 0.5f * 9.81f * 0.09f, true},
      // Cut off half way: it hangs at 5 where it was stopped, with no body.
      {"the stop cuts the rise short", 1.0f, 0.5f, 5.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BikeAndCharacter* rider = Player(0.0f);
    engine::GameObject* placed = Place(RisingAt(0.0f, 8.0f, c.duration, c.delay));
    auto* riser = Of<ObjectUP>(placed, "Riser");
    engine::GameObject* block = Part(placed, "Riser/Block");
    ASSERT_NE(riser, nullptr);
    EXPECT_TRUE(riser->GetComponent<engine::BoxCollider2D>()->isTrigger()) << "made a trigger";
    EXPECT_FLOAT_EQ(riser->initialPos.y, 2.0f);
    Frames(1);  // the touch
    Run(c.delay - 0.1);
    auto* body = block->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body != nullptr, c.bodyWhileWaiting);
    if (body) {
      EXPECT_FLOAT_EQ(body->mass(), ObjectUP::kFallingMass);
    }
    Run(0.2);
    EXPECT_EQ(block->GetComponent<engine::Rigidbody2D>(), nullptr) << "its body is gone";
    const float stoppedAt = block->transform().localPosition().y;
    EXPECT_NEAR(stoppedAt, c.heightAtStop, 0.25f);
    Run(1.0);
    EXPECT_FLOAT_EQ(block->transform().localPosition().y, stoppedAt) << "it hangs where it stopped";
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(LiftTest, TheRisingObjectsDeveloperSwitchResetsOrJumpsToTheTop) {
  engine::GameObject* placed = Place(RisingAt(40.0f, 8.0f, 1.0f, 5.0f));
  auto* riser = Of<ObjectUP>(placed, "Riser");
  engine::GameObject* block = Part(placed, "Riser/Block");
  riser->isReset = false;
  riser->TestMode = true;
  Frames(1);
  EXPECT_FALSE(riser->TestMode);
  EXPECT_FLOAT_EQ(block->transform().localPosition().y, 8.0f);
  ASSERT_NE(block->GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_FLOAT_EQ(block->GetComponent<engine::Rigidbody2D>()->mass(), ObjectUP::kTestMass);
  Run(0.3);
  riser->isReset = true;
  riser->TestMode = true;
  Frames(2);
  EXPECT_EQ(block->GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_FLOAT_EQ(block->transform().position().y, 2.0f);
  EXPECT_FLOAT_EQ(block->transform().position().x, 46.0f);
}

TEST_F(LiftTest, TheRingStandsUntilThePlayerArrivesThenRollsForItsTimeAndStops) {
  // A 12° slope down to the right under the ring, steep enough to roll a free ring and
  // gentle enough for friction to hold a locked one.
  Ground(20.0f, 60.0f, 0.0f);
  engine::GameObject* slope = engine::GameObject::Create("Slope");
  slope->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef def;
  def.points = {{30.0f, 10.0f}, {80.0f, 10.0f - 50.0f * std::tan(engine::DegToRad(12.0f))}};
  def.friction = 0.8f;
  slope->AddComponent<engine::EdgeCollider2D>(def);
  BikeAndCharacter* rider = Player(0.0f);
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Trigger"},
          {"position", {0.0, 0.0}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {3.0, 4.0}}, {"offset", {0.0, 2.0}}},
            {{"type", "RoadRing"}, {"targetObj", "/Ring"}, {"delayTimes", 1.5}}}}},
         {{"name", "Ring"},
          {"position", {40.0, 10.0f - 10.0f * std::tan(engine::DegToRad(12.0f)) + 1.05f}},
          {"components",
           {{{"type", "Rigidbody2D"}, {"mass", 20}},
            {{"type", "CircleCollider2D"}, {"radius", 1.0}, {"friction", 0.8}}}}}}}});
  auto* ring = Of<RoadRing>(placed, "Trigger");
  engine::GameObject* ringObj = Part(placed, "Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ringObj, nullptr);
  // The trigger sits around the standing bike: take it away, let the ring settle, bring it back.
  auto* trigger = ring->GetComponent<engine::BoxCollider2D>();
  trigger->SetEnabled(false);
  Run(1.0);
  const float settled = ringObj->transform().position().x;
  Run(1.0);
  EXPECT_NEAR(ringObj->transform().position().x, settled, 0.05f) << "a locked ring stands";
  EXPECT_FALSE(ring->isPass);
  trigger->SetEnabled(true);
  Frames(2);
  EXPECT_TRUE(ring->isPass);
  Run(1.4);
  const float rolled = ringObj->transform().position().x - settled;
  EXPECT_GT(rolled, 1.0f) << "released, it rolls down the slope";
  Run(0.3);
  auto* body = ringObj->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static);
  const float stopped = ringObj->transform().position().x;
  Run(1.0);
  EXPECT_FLOAT_EQ(ringObj->transform().position().x, stopped);
  (void)rider;
}

}  // namespace
