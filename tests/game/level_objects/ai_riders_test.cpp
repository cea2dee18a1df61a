// Of everything that pushes, lifts, launches or steers, only the boost pad acts on AI
// riders: every other object lets an AI bike through untouched.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/core/log.h"
#include "game/level_objects/road_ring.h"
#include "game/level_objects/speed_up.h"

#include <functional>
#include <map>

namespace {

using json = nlohmann::json;

// Pairs the component under test with a trigger box on the same object. By default the box is 6 by
// 5 and centred 1.5 up, so it spans x -3 to 3 and y -1 to 4 and encloses a bike standing at the
// origin.
json Trigger(json component, float w = 6.0f, float h = 5.0f) {
  return {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {w, h}}, {"offset", {0.0, 1.5}}}, component};
}

// Wraps the components in one child called "Object" at the origin, so the lookups below can use
// the same path for each case.
json Object(json components, json children = json::array()) {
  return {{"children", {{{"name", "Object"}, {"position", {0.0, 0.0}}, {"components", components}, {"children", children}}}}};
}

class AiRiderTest : public ForceObjectTest {
 protected:
  // Where every object of the placed tree stands.
  static std::map<std::string, glm::vec3> Positions(engine::GameObject* placed) {
    // Keyed by path and holding world positions, so a snapshot taken before a run can be compared
    // with one taken after it, object by object.
    std::map<std::string, glm::vec3> out;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
      out[go.Path()] = go.transform().position();
      for (const auto& c : go.children()) walk(*c);
    };
    walk(*placed);
    return out;
  }
};

// One AI bike stands at the origin for the whole test while the objects are placed around it one
// after another. Each must leave bikes, shared flags, sounds, log and its own parts as they were.
// The boost pad comes last and shows that the setup can detect a push at all.
TEST_F(AiRiderTest, EveryObjectButTheBoostPadLetsAnAiBikeThroughUntouched) {
  const json block = {{"name", "Block"}, {"position", {0.0, 6.0}}, {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}};
  // The box is 0.4 thick and centred at -0.2, so its top face lies at y 0, level with the bottom
  // of the wheels, and placing it does not lift the bike.
  const json platform = {{"name", "Platform"}, {"components", {{{"type", "BoxCollider2D"}, {"size", {6.0, 0.4}}, {"offset", {0.0, -0.2}}}}}};
  struct Case {
    const char* name;
    json doc;
  };
  // The loose targets are set up to stay still unless something acts on them: the ring has radius
  // 1 and its centre at y 1, so its lowest point is y 0, and the force point's box has no gravity.
  const Case cases[] = {
      {"trigger spring", Object(Trigger({{"type", "SpringCar"}}))},
      {"solid spring", Object({{{"type", "BoxCollider2D"}, {"size", {6.0, 0.4}}, {"offset", {0.0, -0.2}}}, {{"type", "SpringCar1"}}})},
      {"forward blast", Object(Trigger({{"type", "ForwardBomb"}}))},
      {"lift", Object(Trigger({{"type", "Lift"}, {"platform", "Platform"}, {"yTargetPoint", 3}}), {platform})},
      {"rising step", Object(Trigger({{"type", "Pedal"}, {"Ydistance", 2}}))},
      {"moving platform", Object(Trigger({{"type", "LiftUpOrDown"}, {"YTargetPoint", 3}}))},
      {"rising object", Object(Trigger({{"type", "ObjectUP"}, {"targetObj", "Block"}, {"height", 9}, {"duration", 0.2}, {"delayTimes", 2}}), {block})},
      {"ring", Object(Trigger({{"type", "RoadRing"}, {"targetObj", "Ring"}, {"delayTimes", 1}}),
                      {{{"name", "Ring"}, {"position", {12.0, 1.0}},
                        {"components", {{{"type", "Rigidbody2D"}, {"mass", 10}}, {{"type", "CircleCollider2D"}, {"radius", 1.0}}}}}})},
      {"force point", Object({{{"type", "BoxCollider2D"}, {"size", {6.0, 0.4}}, {"offset", {0.0, -0.2}}},
                              {{"type", "AddForce2Body"}, {"xDirection", 1}, {"yDirection", 1}, {"forceMagnitude", 500}, {"BodyRd", "Box"}}},
                             {{{"name", "Box"}, {"position", {0.0, 8.0}},
                               {"components", {{{"type", "Rigidbody2D"}, {"mass", 5}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}}}}}})},
      {"pushing stone", Object(Trigger({{"type", "Stone"}, {"forceMagnitude", 100}}))},
      {"lift zone", Object(Trigger({{"type", "TestBridge"}, {"yUpforceMagnitude", 5000}}))},
      {"forced lean", Object(Trigger({{"type", "ChangeBikeRotation"}}))},
      {"forced lean back", Object(Trigger({{"type", "ChangeBikeRotation"}, {"CW", false}}))},
      {"front-wheel zone", Object(Trigger({{"type", "ChangeFrontWheelForcePoint"}, {"isAdd", true}}))},
      {"fire ring", Object(Trigger({{"type", "FireRing"}}))},
  };
  Music();
  // The player is 40 units away, far outside the zones. An object that is set off by the AI bike
  // but applies its effect to the player would show up as movement here.
  BikeAndCharacter* player = Player(-40.0f);
  BikeAndCharacter* ai = Ai(0.0f);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(ai, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so that a line logged by one object is not held against the
    // next.
    engine::ScopedLogCapture cap;
    // Taken anew for each case, so small drifts do not add up over the list and use up the 0.05
    // tolerance.
    const glm::vec2 aiAt = FrameOf(ai)->position();
    const glm::vec2 playerAt = FrameOf(player)->position();
    // Placed around the standing AI bike: its parts all arrive at the next step.
    engine::GameObject* placed = Place(c.doc);
    ASSERT_NE(placed, nullptr);
    const auto before = Positions(placed);
    Run(0.6);
    EXPECT_LT(glm::length(FrameOf(ai)->position() - aiAt), 0.05f);
    EXPECT_LT(glm::length(CentreVelocity(ai)), 0.1f);
    EXPECT_LT(glm::length(FrameOf(player)->position() - playerAt), 0.05f) << "the player, far away, felt it";
    // The lean flags are global and not tied to a bike, so an AI rider that set them would steer
    // the player.
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
    EXPECT_FALSE(BikeOf(ai)->isAddForceAtFrontWheel);
    EXPECT_FALSE(BikeOf(player)->isAddForceAtFrontWheel);
    EXPECT_TRUE(SoundsPlayed().empty());
    for (const char* line : {"给玩家一个向上的力", "Pass Fire Ring", "修改前轮力", "Pass"}) EXPECT_FALSE(cap->Contains(line)) << line;
    const auto after = Positions(placed);
    // A part that has disappeared fails too, because at() throws for a path missing from the
    // second snapshot.
    for (const auto& [path, at] : before) EXPECT_LT(glm::length(after.at(path) - at), 0.05f) << path;
    // The ring case alone has this component. Its ring must still have its rotation locked, which
    // means it was not released to roll.
    if (auto* ring = Of<RoadRing>(placed, "Object")) {
      EXPECT_FALSE(ring->isPass);
      EXPECT_TRUE(Of<engine::Rigidbody2D>(placed, "Object/Ring")->freezeRotation());
    }
    // Removed at once, so the next object does not share the origin with this one.
    engine::DestroyImmediate(placed);
    Frames(1);
  }
  // And the boost pad, in the same place, does push it.
  engine::GameObject* placed =
      Place(Object(Trigger({{"type", "SpeedUp"}, {"forceMagnitude", 500}, {"x", 1}, {"y", 0}, {"onlyOnce", true}})));
  Run(0.1);
  // The bike enters with several parts, yet it must count as a single push.
  EXPECT_EQ(Of<SpeedUp>(placed, "Object")->pushes(), 1);
  EXPECT_GT(CentreVelocity(ai).x, 1.0f);
  // The player's own height is used on both sides, so the vertical difference is zero and only
  // movement along x away from -40 counts.
  EXPECT_LT(glm::length(FrameOf(player)->position() - glm::vec2(-40.0f, FrameOf(player)->position().y)), 0.3f);
}

}  // namespace
