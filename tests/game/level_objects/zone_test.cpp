// Zones and points that steer or push the bike while it is inside or on them: the
// forced-lean zones, the lift zone, the pushing stone, the force point and the fire ring.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/core/log.h"
#include "game/level_objects/add_force_2_body.h"
#include "game/level_objects/fire_ring.h"
#include "game/level_objects/lean_zones.h"
#include "game/level_objects/push_stone.h"
#include "game/level_objects/test_bridge.h"

#include <cmath>

namespace {

using json = nlohmann::json;

// A trigger zone w × h centred at (x, y) carrying `component`.
json Zone(float x, float y, float w, float h, json component, const char* name = "Zone") {
  // The result is a group with one child, whose component list holds the trigger box first and
  // `component` second. Zone(7, 40, 6, 16, ...) covers x from 4 to 10 and y from 32 to 48.
  return {{"children",
           {{{"name", name},
             {"position", {x, y}},
             {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {w, h}}}, component}}}}}};
}

class ZoneTest : public ForceObjectTest {
 protected:
  // Frame angle, counter-clockwise positive, unwrapped.
  static float Angle(BikeAndCharacter* r) { return FrameOf(r)->rotation(); }
};

// Each lean is flown through a fresh zone with a fresh rider. The frame's angle is taken when the
// hold begins and again 0.3 s later, while the bike is still inside, and then the bike flies on
// until the zone reports that it let go.
TEST_F(ZoneTest, AForcedLeanZoneHoldsItsLeanWhileTheBikeIsInsideAndTurnsTheBike) {
  struct Case {
    const char* name;
    bool cw;
    float turnSign;  // of the frame's turn in the air: clockwise is negative
  };
  for (const Case& c : {Case{"lean forward", true, -1.0f}, Case{"lean back", false, 1.0f}}) {
    SCOPED_TRACE(c.name);
    // Flying level through a long zone high above the road.
    BikeAndCharacter* rider = PlayerInAir(0.0f, 40.0f);
    ASSERT_NE(rider, nullptr);
    // The zone is 6 long, so at 8 m/s one point of the bike needs 0.75 s to cross it, which leaves
    // room for the 0.3 s measurement. Its height of 16 leaves room for the fall on the way.
    engine::GameObject* placed = Place(Zone(7.0f, 40.0f, 6.0f, 16.0f, {{"type", "ChangeBikeRotation"}, {"CW", c.cw}}));
    auto* zone = Of<ChangeBikeRotation>(placed, "Zone");
    ASSERT_NE(zone, nullptr);
    Step();
    EXPECT_EQ(zone->bike.Get(), BikeOf(rider)) << "the player's bike, looked up";
    Roll(rider, 8.0f);
    // The frame starts without spin, so the angle gained inside comes from the lean and not from a
    // turn it brought along.
    FrameOf(rider)->SetAngularVelocity(0.0f);
    ASSERT_TRUE(RunUntil([&] { return zone->holding(); }, 1.0));
    const float entered = Angle(rider);
    Run(0.3);
    // These are references to the global flags, not copies, so the check after the bike has left
    // reads the value as it is then.
    bool& held = c.cw ? GlobalValuesManager::IsRotatingCW : GlobalValuesManager::IsRotatingCCW;
    const bool& other = c.cw ? GlobalValuesManager::IsRotatingCCW : GlobalValuesManager::IsRotatingCW;
    EXPECT_TRUE(held);
    EXPECT_FALSE(other) << "only its own flag";
    EXPECT_TRUE(c.cw ? BikeOf(rider)->isRotatingCW : BikeOf(rider)->isRotatingCCW) << "the bike reads it as the lean";
    const float turned = Angle(rider) - entered;
    // The sign folds both directions into one check: a clockwise turn of -15 times -1 gives 15,
    // which passes the bound of 10.
    EXPECT_GT(turned * c.turnSign, 10.0f) << "turned " << turned;
    ASSERT_TRUE(RunUntil([&] { return !zone->holding(); }, 1.0));
    EXPECT_FALSE(held) << "let go once the whole bike is out";
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(ZoneTest, AZoneThatGoesAwayWithTheBikeInsideLetsGoOfTheLean) {
  struct Case {
    const char* name;
    json component;
  };
  // Neither component sets a direction or any other option, so both cases rely on the defaults,
  // under which the clockwise flag is the one held.
  const Case cases[] = {{"forced lean", {{"type", "ChangeBikeRotation"}}},
                        {"front-wheel zone", {{"type", "ChangeFrontWheelForcePoint"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BikeAndCharacter* rider = Player(0.0f);
    engine::GameObject* placed = Place(Zone(0.0f, 1.0f, 2.0f, 4.0f, c.component));
    Run(0.2);
    ASSERT_TRUE(GlobalValuesManager::IsRotatingCW);
    // No step runs between switching the zone off and reading the global flag, so the zone has to
    // release it during the deactivation itself. The bike's own copy is checked only after another
    // 0.2 s.
    Part(placed, "Zone")->SetActive(false);
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
    Run(0.2);
    EXPECT_FALSE(BikeOf(rider)->isRotatingCW);
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(ZoneTest, TheFrontWheelZoneAsksForTheFrontWheelPushAndHoldsLeanForward) {
  engine::ScopedLogCapture cap;
  BikeAndCharacter* rider = Player(0.0f);
  auto* zone = Of<ChangeFrontWheelForcePoint>(
      Place(Zone(0.0f, 1.0f, 8.0f, 4.0f, {{"type", "ChangeFrontWheelForcePoint"}, {"isAdd", true}})), "Zone");
  ASSERT_NE(zone, nullptr);
  Run(0.2);
  EXPECT_TRUE(BikeOf(rider)->isAddForceAtFrontWheel);
  EXPECT_TRUE(GlobalValuesManager::IsRotatingCW);
  EXPECT_EQ(cap->Count("修改前轮力"), 1) << "once for the bike, not once per wheel";
  // The zone ends at x = 4, so at 8 m/s the bike is out in well under the 2 s allowed.
  Roll(rider, 8.0f);
  ASSERT_TRUE(RunUntil([&] { return !zone->holding(); }, 2.0));
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
  EXPECT_TRUE(BikeOf(rider)->isAddForceAtFrontWheel) << "the request stays until another zone changes it";
}

TEST_F(ZoneTest, ZonesLookForTheBikeAgainUntilTheRiderHasOne) {
  // A rider root without its bike yet: the zones retry every 0.1 s.
  engine::GameObject* root = engine::GameObject::Create("BikeAndCharacter");
  auto* zone = Of<ChangeBikeRotation>(Place(Zone(50.0f, 1.0f, 2.0f, 2.0f, {{"type", "ChangeBikeRotation"}})), "Zone");
  // At one try every 0.1 s this leaves time for several failed lookups, and the retry must still
  // be pending after them.
  Run(0.35);
  EXPECT_EQ(zone->bike.Get(), nullptr);
  EXPECT_TRUE(zone->IsInvoking("FindBike"));
  engine::GameObject* bikeObj = engine::GameObject::Create("Bike", &root->transform());
  Bike* bike = bikeObj->AddComponent<Bike>();
  // A little more than one retry interval, so at least one lookup runs after the bike was added.
  // Finding it must also cancel the repeat.
  Run(0.15);
  EXPECT_EQ(zone->bike.Get(), bike);
  EXPECT_FALSE(zone->IsInvoking("FindBike"));

  // No rider root at all: no retry.
  engine::DestroyImmediate(root);
  // The root has to be gone before this zone is placed, otherwise its first lookup would find a
  // rider and start the retries again.
  auto* lone = Of<ChangeBikeRotation>(Place(Zone(60.0f, 1.0f, 2.0f, 2.0f, {{"type", "ChangeBikeRotation"}})), "Zone");
  Frames(2);
  EXPECT_EQ(lone->bike.Get(), nullptr);
  EXPECT_FALSE(lone->IsInvoking("FindBike"));
}

// Counting lifted steps shows that the zone acts once a step, and the momentum of the whole rider
// shows that the force is 2000 N in total and not 2000 N for each part inside.
TEST_F(ZoneTest, TheLiftZonePushesUpOncePerStepWhateverHowManyPartsAreInside) {
  BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
  ASSERT_NE(rider, nullptr);
  auto* zone = Of<TestBridge>(Place(Zone(0.0f, 30.0f, 12.0f, 12.0f, {{"type", "TestBridge"}, {"yUpforceMagnitude", 2000}})),
                              "Zone");
  ASSERT_NE(zone, nullptr);
  // The contacts need to be established before the baseline is read, so that all ten measured
  // steps are lifted ones.
  Step(2);
  ASSERT_GT(zone->liftedSteps(), 0);
  // Every part of the bike and rider is inside: the pull of gravity less 2000 N, per step.
  const glm::vec2 p0 = Momentum(rider);
  const int lifted0 = zone->liftedSteps();
  Step(10);
  EXPECT_EQ(zone->liftedSteps() - lifted0, 10);
  // Ten steps of 0.02 s make the 0.2 s: the lift alone gives 2000 × 0.2 = 400 N·s, and the weight
  // over the same time is taken off.
  const float expected = (2000.0f - Mass(rider) * kGravity) * 0.2f;
  EXPECT_NEAR(Momentum(rider).y - p0.y, expected, 0.02f * std::abs(expected) + 5.0f);
}

TEST_F(ZoneTest, TheStonePushesEveryFrameForHalfASecondFromItsFirstPush) {
  BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
  ASSERT_NE(rider, nullptr);
  engine::GameObject* placed = Place(Zone(6.0f, 30.0f, 1.0f, 12.0f,
                                          {{"type", "Stone"}, {"forceMagnitude", 20}, {"x", 1}, {"y", 0}}));
  auto* stone = Of<Stone>(placed, "Zone");
  ASSERT_NE(stone, nullptr);
  Roll(rider, 12.0f);
  ASSERT_TRUE(RunUntil([&] { return stone->flag; }, 1.0));
  const float vx0 = CentreVelocity(rider).x;
  int pushedFrames = 0;
  // The cap of 120 frames, 2 s, turns a flag that never clears into a failed count instead of an
  // endless loop.
  while (stone->flag && pushedFrames < 120) {
    Frames(1);
    ++pushedFrames;
  }
  // Thirty frames of 1/60 s (the first push came in the frame that touched), 20 N·s each.
  EXPECT_NEAR(pushedFrames, 30, 1);
  // Thirty pushes of 20 N·s add up to 600 N·s, shared by the rider's whole mass. Only x is
  // compared, so gravity does not enter.
  EXPECT_NEAR(CentreVelocity(rider).x - vx0, 20.0f * static_cast<float>(pushedFrames) / Mass(rider), 0.15f);
  Run(0.2);
  EXPECT_FALSE(FrameOf(rider)->freezeRotation()) << "the last lock is lifted 0.1 s after the last push";
}

TEST_F(ZoneTest, TheStoneTakesItsOwnTurningSignAndFindsTheBikeOnceTheRiderHasOne) {
  // A rider root still without its bike: the stone asks again every 0.1 s.
  engine::GameObject* root = engine::GameObject::Create("BikeAndCharacter");
  auto* stone = Of<Stone>(Place(Zone(80.0f, 1.0f, 1.0f, 1.0f, {{"type", "Stone"}})), "Zone");
  engine::GameObject* icon = Place({{"children", {{{"name", "Sign"}, {"components", {{{"type", "Stone"}}, {{"type", "RotateIcon"}}}}}}}});
  Frames(2);
  EXPECT_EQ(stone->rotateIcon.Get(), nullptr);
  EXPECT_NE(Of<Stone>(icon, "Sign")->rotateIcon.Get(), nullptr) << "the sign on its own object";
  EXPECT_TRUE(stone->IsInvoking("FindBikeRd"));
  engine::GameObject* bike = engine::GameObject::Create("Bike", &root->transform());
  // The stone looks for the rigid body on the bike's object, so a bare body is enough here and no
  // Bike component is added.
  auto* body = bike->AddComponent<engine::Rigidbody2D>();
  Run(0.15);
  EXPECT_EQ(stone->bikeBodyRd.Get(), body);
  EXPECT_FALSE(stone->IsInvoking("FindBikeRd"));
}

TEST_F(ZoneTest, TouchingTheStoneAgainSoonAfterAWindowGivesAShorterWindow) {
  engine::GameObject* placed = Place(Zone(80.0f, 1.0f, 1.0f, 1.0f, {{"type", "Stone"}, {"forceMagnitude", 1}}));
  auto* stone = Of<Stone>(placed, "Zone");
  // Setting the flag by hand stands for the touch, so the window can be timed without a bike in
  // the scene.
  stone->flag = true;  // a touch
  int first = 0;
  while (stone->flag && first < 120) {
    Frames(1);
    ++first;
  }
  Frames(6);  // 0.1 s later the player touches it again
  stone->flag = true;
  int second = 0;
  while (stone->flag && second < 120) {
    Frames(1);
    ++second;
  }
  // A full window lasts about 30 frames. The second begins 6 frames after the first closed, while
  // older ends are still coming in, and the next of them closes it early.
  EXPECT_NEAR(first, 30, 1);
  // The ends the first window scheduled in its last frames are still due.
  EXPECT_LT(second, 6);
}

TEST_F(ZoneTest, TheForcePointPushesItsBodyAtThePointWhenTheBikeLandsOnIt) {
  struct Case {
    const char* name;
    bool withPoint;
    bool turns;  // a push off the centre turns the body
  };
  for (const Case& c : {Case{"at the point", true, true}, Case{"no point: at the centre of mass", false, false}}) {
    SCOPED_TRACE(c.name);
    // The plank hangs far from the pad with no gravity, so the push is the only thing that moves
    // it. The pad reaches it by path through BodyRd.
    json doc = {{"children",
                 {{{"name", "Pad"},
                   {"position", {0.0, 0.3}},
                   {"components",
                    {{{"type", "BoxCollider2D"}, {"size", {3.0, 0.6}}},
                     {{"type", "AddForce2Body"}, {"forceMagnitude", 400}, {"xDirection", 1}, {"yDirection", 0},
                      {"BodyRd", "/Plank"}}}}},
                  {{"name", "Plank"},
                   {"position", {10.0, 40.0}},
                   {"components",
                    {{{"type", "Rigidbody2D"}, {"mass", 50}, {"gravityScale", 0}},
                     {{"type", "BoxCollider2D"}, {"size", {4.0, 0.5}}}}},
                   {"children", {{{"name", "Point"}, {"position", {0.0, 1.0}}}}}}}}};
    // Index 1 is the AddForce2Body entry, after the collider. Without this setting the push goes
    // through the centre of mass.
    if (c.withPoint) doc["children"][0]["components"][1]["addForcePoint"] = "/Plank/Point";
    BikeAndCharacter* rider = PlayerInAir(0.0f, 3.0f);
    engine::GameObject* placed = Place(doc);
    auto* point = Of<AddForce2Body>(placed, "Pad");
    auto* plank = Of<engine::Rigidbody2D>(placed, "Plank");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(plank, nullptr);
    ASSERT_TRUE(RunUntil([&] { return point->pushes() > 0; }, 2.0));
    // Two more steps let the push show in the plank's velocity and would also reveal a second push
    // from the same landing.
    Step(2);
    EXPECT_EQ(point->pushes(), 1) << "one landing, one push";
    // The push acts as an impulse: 400 N·s on a mass of 50 gives 8 units a second, whether or not
    // the plank also turns.
    EXPECT_NEAR(plank->velocity().x, 400.0f / 50.0f, 0.05f);
    EXPECT_EQ(std::abs(plank->angularVelocity()) > 1.0f, c.turns) << plank->angularVelocity();
    // A push 1 above the centre turns it clockwise.
    if (c.turns) {
      // With the point at (0, 1) from the centre and the push (400, 0), the turning moment is 0 ×
      // 0 - 1 × 400 = -400, and negative is clockwise.
      EXPECT_LT(plank->angularVelocity(), 0.0f);
    }
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(ZoneTest, RidingThroughTheFireRingPlaysItsRoarOnceAtItsVolume) {
  Music();
  engine::ScopedLogCapture cap;
  BikeAndCharacter* rider = Player(0.0f);
  auto* ring = Of<FireRing>(Place(Zone(6.0f, 2.0f, 1.0f, 4.0f, {{"type", "FireRing"}, {"volume", 0.8}})), "Zone");
  ASSERT_NE(ring, nullptr);
  Roll(rider, 8.0f);
  // At 8 m/s this is time for about 12 units, enough to carry the whole bike past the ring at x =
  // 6, so every part has had its chance to trigger a second pass.
  Run(1.5);
  EXPECT_EQ(ring->passes(), 1);
  EXPECT_EQ(cap->Count("Pass Fire Ring"), 1);
  const auto played = SoundsPlayed();
  // The size is asserted first because the checks below index the first sound.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first, "SFX_Pass_FireRing");
  EXPECT_FLOAT_EQ(played[0].second, 0.8f);
}

}  // namespace
