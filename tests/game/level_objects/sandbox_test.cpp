// The force objects' sandbox level: every object of the family stands in it, with all its
// settings in place, and the catalogue builds it like any level.
#include "tests/game/state/level_build_fixture.h"

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

namespace {

class ForceSandboxTest : public LevelBuildFixture {};

// The build runs under a log capture, so an error logged on the way fails the test with its own
// text. The placed components are then checked against the list of type names.
TEST_F(ForceSandboxTest, EveryForceObjectStandsInTheSandboxWithNothingMissing) {
  constexpr int kSandbox = 922;
  ASSERT_TRUE(LevelConfig::HasSandbox(kSandbox));
  EXPECT_FALSE(LevelConfig::HasLevel(kSandbox)) << "outside the ladder: the menu and the results never open it";
  engine::ScopedLogCapture cap;
  BuildLevel(kSandbox, &gameRoot->transform());
  engine::GameObject* level = Child(*gameRoot, "Level_922(Clone)");
  ASSERT_NE(level, nullptr);
  for (const auto& line : cap->Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  for (const char* type : {"SpeedUp", "SpringCar", "SpringCar1", "ForwardBomb", "Lift", "Pedal", "LiftUpOrDown", "ObjectUP",
                           "RoadRing", "AddForce2Body", "Stone", "TestBridge", "ChangeBikeRotation",
                           "ChangeFrontWheelForcePoint", "FireRing", "AddForceTest"}) {
    const engine::ComponentType* t = engine::ComponentRegistry::Global().Find(type);
    // An unregistered name ends the test here, because the search below reads t->type(). A type
    // that is only missing from the level lets the loop go on to the next name.
    ASSERT_NE(t, nullptr) << type;
    bool placed = false;
    for (engine::Component* c : level->GetComponentsInChildren<engine::Component>(true)) {
      // The comparison is on the exact dynamic type, so a SpringCar1 cannot stand in for a missing
      // SpringCar.
      placed = placed || std::type_index(typeid(*c)) == t->type();
    }
    EXPECT_TRUE(placed) << type << " is not in the sandbox";
  }
}

}  // namespace
