// The breakables' sandbox level: every prop of the family stands in it with its settings in
// place (no gap reported, nothing refused), the breakables in the obstacle group.
#include "tests/game/state/level_build_fixture.h"

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"
#include "game/level_objects/level_object_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

namespace {

// Adds nothing to the shared fixture; the separate name groups this file's test under its own
// suite.
class BreakablesSandboxTest : public LevelBuildFixture {};

// Looks the name up in the global component registry, then compares exact dynamic types, so a
// subclass does not count as its base. An unregistered name gives false, the same answer as a prop
// that is absent.
bool Holds(const engine::GameObject& root, const char* type) {
  const engine::ComponentType* t = engine::ComponentRegistry::Global().Find(type);
  if (!t) return false;
  for (engine::Component* c : root.GetComponentsInChildren<engine::Component>(true)) {
    if (std::type_index(typeid(*c)) == t->type()) return true;
  }
  return false;
}

TEST_F(BreakablesSandboxTest, EveryPropStandsInTheSandboxAndTheBreakablesAreInTheObstacleGroup) {
  constexpr int kSandbox = 944;
  ASSERT_TRUE(LevelConfig::HasSandbox(kSandbox));
  EXPECT_FALSE(LevelConfig::HasLevel(kSandbox)) << "outside the ladder";
  // Must stand before BuildLevel: the loop below reads what was logged while the level was being
  // built, and one line at Warning or above fails the test with its text.
  engine::ScopedLogCapture cap;
  BuildLevel(kSandbox, &gameRoot->transform());
  engine::GameObject* level = Child(*gameRoot, "Level_944(Clone)");
  ASSERT_NE(level, nullptr);
  for (const auto& line : cap->Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  engine::GameObject* group = Child(*level, "LevelResetObj_944(Clone)");
  ASSERT_NE(group, nullptr);

  for (const char* type : {"Wood", "WoodPile", "WoodenBarrel", "WoodenBarrelBack", "Obstacle_1", "BeerBarrels", "WoodBridge"}) {
    EXPECT_TRUE(Holds(*group, type)) << type << " is not in the obstacle group";
  }
  // The sound props are searched from the level's root, so unlike the breakables they may stand
  // outside the obstacle group.
  for (const char* type : {"CollisionSound", "CheerSound"}) EXPECT_TRUE(Holds(*level, type)) << type;
  EXPECT_TRUE(level_objects::SettingProblems(*level, "Level_944").empty());
}

}  // namespace
