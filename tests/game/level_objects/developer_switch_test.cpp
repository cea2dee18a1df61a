// The developer switches: TestMode acts once on the next frame and clears itself, and the
// test harness's buttons push, hold and free the player's bike.
#include "tests/game/level_objects/force_object_fixture.h"

#include "game/level_objects/add_force_2_body.h"
#include "game/level_objects/add_force_test.h"
#include "game/level_objects/lift.h"
#include "game/level_objects/speed_up.h"

#include <functional>

namespace {

using json = nlohmann::json;

// Takes the player, placing and lookup helpers from the force object fixture and adds none of its
// own.
class DeveloperSwitchTest : public ForceObjectTest {};

TEST_F(DeveloperSwitchTest, TestModeActsOnceOnTheNextFrameAndClearsItself) {
  struct Case {
    const char* name;
    json doc;
    // Returns a pointer to the flag inside the placed component, so that one loop can set it and
    // later see it cleared whatever the component's type.
    std::function<bool*(engine::GameObject*)> testMode;
    // How far the action has gone: counts (or moves) once per action.
    std::function<float(engine::GameObject*, BikeAndCharacter*)> acted;
    float once;  // the reading after exactly one action
  };
  // Without gravity the plank keeps still until pushed, so its velocity is the push alone. It is
  // an array of one, from which the force point's case takes element 0.
  const json plankChildren = {{{"name", "Plank"}, {"position", {40.0, 20.0}},
                               {"components", {{{"type", "Rigidbody2D"}, {"mass", 10}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}}}}}};
  // The expected readings follow from the documents: 171 along x is 171 of momentum, a platform
  // starting at 0 moves up to its target of 2, and a push of 50 on a mass of 10 gives a velocity
  // of 5.
  const Case cases[] = {
      {"boost pad: pushes the player's bike with no condition",
       {{"children", {{{"name", "Object"}, {"position", {60.0, 0.0}},
                       {"components", {{{"type", "SpeedUp"}, {"forceMagnitude", 171}, {"x", 1}, {"onlyOnce", true}}}}}}}},
       [](engine::GameObject* p) { return &Of<SpeedUp>(p, "Object")->TestMode; },
       [](engine::GameObject*, BikeAndCharacter* r) { return Momentum(r).x; }, 171.0f},
      {"moving platform: its move",
       {{"children", {{{"name", "Object"}, {"position", {60.0, 0.0}},
                       {"components", {{{"type", "LiftUpOrDown"}, {"YTargetPoint", 2}, {"duration", 0.1}}}}}}}},
       [](engine::GameObject* p) { return &Of<LiftUpOrDown>(p, "Object")->TestMode; },
       [](engine::GameObject* p, BikeAndCharacter*) { return Part(p, "Object")->transform().localPosition().y; }, 2.0f},
      {"force point: one push of its body",
       {{"children", json::array({{{"name", "Object"}, {"position", {60.0, 0.0}},
                                   {"components", {{{"type", "AddForce2Body"}, {"forceMagnitude", 50}, {"xDirection", 1},
                                                    {"BodyRd", "/Plank"}}}}},
                                  plankChildren[0]})}},
       [](engine::GameObject* p) { return &Of<AddForce2Body>(p, "Object")->TestMode; },
       [](engine::GameObject* p, BikeAndCharacter*) { return Of<engine::Rigidbody2D>(p, "Plank")->velocity().x; }, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // High in the air the bike touches no ground, so neither friction nor a landing changes its
    // momentum along x.
    BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
    engine::GameObject* placed = Place(c.doc);
    Frames(2);
    // What counts is the difference from this reading, taken after two frames of settling and
    // before the switch is set.
    const float before = c.acted(placed, rider);
    *c.testMode(placed) = true;
    Frames(1);
    EXPECT_FALSE(*c.testMode(placed)) << "cleared after use";
    Frames(12);
    // Gravity pulls the flying bike down, not along x; the plank floats.
    EXPECT_NEAR(c.acted(placed, rider) - before, c.once, 0.02f * std::abs(c.once) + 0.01f);
    // A second look after more frames: a switch acting again would have added another share, for
    // the boost pad 342 where 171 is expected with a tolerance of about 3.4.
    Frames(12);
    EXPECT_NEAR(c.acted(placed, rider) - before, c.once, 0.02f * std::abs(c.once) + 0.01f) << "once, not every frame";
    // Both go at once, so the next case starts with one player and one object and finds no
    // leftovers.
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(DeveloperSwitchTest, TheHarnessButtonsPushHoldAndFreeThePlayersBike) {
  BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
  auto* harness = Of<AddForceTest>(Place({{"children", {{{"name", "Harness"}, {"components", {{{"type", "AddForceTest"}}}}}}}}),
                                   "Harness");
  ASSERT_NE(harness, nullptr);
  // The harness is given no references; it finds the bike and the rider's parts by itself, and
  // this frame lets it do so before a button is pressed.
  Frames(1);
  EXPECT_EQ(harness->bikeScript.Get(), BikeOf(rider)) << "the player's bike, found";
  EXPECT_EQ(harness->characterRdList.size(), 6u) << "the rider's six parts";

  // Buttons call the methods by name.
  glm::vec2 p0 = Momentum(rider);
  // CallNamed reports whether the name was found, so a renamed method stops the test here. The
  // momentum is read with no frame in between, which keeps gravity out of the difference.
  ASSERT_TRUE(harness->CallNamed("AddXForwardForce"));
  EXPECT_NEAR(Momentum(rider).x - p0.x, 1000.0f, 1.0f);
  // The push also freezes the frame's rotation, and a delayed call releases it; 0.15 s later it
  // must turn freely again.
  EXPECT_TRUE(FrameOf(rider)->freezeRotation());
  Run(0.15);
  EXPECT_FALSE(FrameOf(rider)->freezeRotation()) << "MeltBieBody";

  // Read again because the bike is still carrying the first push and has been falling since.
  p0 = Momentum(rider);
  ASSERT_TRUE(harness->CallNamed("AddXYForwardForce"));
  EXPECT_NEAR(Momentum(rider).x - p0.x, 1000.0f, 1.0f);
  EXPECT_NEAR(Momentum(rider).y - p0.y, 1000.0f, 1.0f);

  ASSERT_TRUE(harness->CallNamed("LockBike"));
  EXPECT_FALSE(BikeOf(rider)->enabled());
  // Locking has two halves: the bike's script is switched off and each body under the player is
  // frozen, so no part can swing or drag the others along.
  for (auto* b : rider->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    EXPECT_EQ(b->constraints(), engine::RigidbodyConstraints2D::FreezeAll) << b->gameObject().name;
  }
  const glm::vec2 held = FrameOf(rider)->position();
  Run(0.5);
  EXPECT_LT(glm::length(FrameOf(rider)->position() - held), 0.01f) << "held in the air";
  ASSERT_TRUE(harness->CallNamed("RecoverBike"));
  EXPECT_TRUE(BikeOf(rider)->enabled());
  // A fall from rest at 9.81 covers about 1.2 in half a second, so a drop of 0.5 shows the bodies
  // are free and leaves room for slack.
  Run(0.5);
  EXPECT_LT(FrameOf(rider)->position().y, held.y - 0.5f) << "free to fall again";

  engine::GameObject* sun = engine::GameObject::Create("Sun");
  harness->Sun = sun;
  // The button is a toggle in spite of its name: the first call hides the sun and the second shows
  // it again.
  ASSERT_TRUE(harness->CallNamed("CloseSun"));
  EXPECT_FALSE(sun->activeSelf());
  ASSERT_TRUE(harness->CallNamed("CloseSun"));
  EXPECT_TRUE(sun->activeSelf());
}

}  // namespace
