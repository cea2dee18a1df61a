// Level data for the force objects that cannot work: wrong values and dangling references
// stop the document with the file, the object and the field named; settings left out are
// reported by the level build the same way while the level still builds.
#include "tests/game/state/level_build_fixture.h"

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/template_document.h"
#include "game/level_objects/level_object_checks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using json = nlohmann::json;

// A document holding one object "Thing" with `components`, and a plain child "Plank".
std::string Doc(json components) {
  return json{{"children",
               {{{"name", "Thing"}, {"components", components}, {"children", {{{"name", "Plank"}}}}}}}}
      .dump();
}

class ForceLevelDataTest : public LevelBuildFixture {};

TEST_F(ForceLevelDataTest, AWrongValueOrADanglingReferenceStopsTheDocumentNamingFileObjectAndField) {
  struct Case {
    const char* name;
    json component;
    const char* message;  // after "Prefabs/Test/Bad: object \"Bad/Thing\": "
  };
  const Case cases[] = {
      {"a word for a number", {{"type", "SpeedUp"}, {"forceMagnitude", "strong"}},
       R"(field "forceMagnitude": expected a number, got "strong")"},
      {"a force mode that does not exist", {{"type", "SpeedUp"}, {"forceMode", "Impluse"}},
       R"(field "forceMode": expected one of "Impulse", "Force", got "Impluse")"},
      {"a fraction for a whole number", {{"type", "SpeedUp"}, {"incremental", {1.5, 0}}},
       R"(field "incremental": item 0: )"},
      {"a misspelt field", {{"type", "Lift"}, {"yTargetPiont", 3}}, R"(field "yTargetPiont": Lift has no such field)"},
      {"a platform that is not there", {{"type", "Lift"}, {"platform", "Platfrom"}},
       R"(field "platform": path "Platfrom": no object "Platfrom" under "Bad/Thing")"},
      {"a body that is not a body", {{"type", "AddForce2Body"}, {"BodyRd", "Plank"}},
       R"(field "BodyRd": object "Bad/Thing/Plank" has no Rigidbody2D)"},
      {"an ease that does not exist", {{"type", "LiftUpOrDown"}, {"ease", "Bouncy"}}, R"(field "ease": expected one of "Linear")"},
      {"a gear that is not there", {{"type", "LiftUpOrDown"}, {"gears", {"Plank", "Gear2"}}},
       R"(field "gears": item 1: path "Gear2": no object "Gear2" under "Bad/Thing")"},
      {"a flag that is not a flag", {{"type", "ChangeBikeRotation"}, {"CW", "yes"}}, R"(field "CW": expected true or false)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto templ =
        engine::ParseTemplateDocument("Prefabs/Test/Bad", Doc({c.component}), engine::ComponentRegistry::Global(), error);
    EXPECT_FALSE(templ);
    EXPECT_NE(error.find(std::string("Prefabs/Test/Bad: object \"Bad/Thing\": ") + c.message), std::string::npos) << error;
  }
}

TEST_F(ForceLevelDataTest, SettingsAnObjectCannotWorkWithoutAreReportedByTheLevelBuild) {
  const int id = 118;
  const std::string path = LevelConfig::LevelObjPath(id);
  json level = json::parse(R"({
    "children": [
      {"name": "Ground", "layer": "Ground",
       "components": [{"type": "TerrainShape", "points": [[-20, 0], [200, 0]], "bottom": -10}]},
      {"name": "BikeSpawnPosition", "position": [0, 1.5], "components": [{"type": "BikeSpawnPosition"}]},
      {"name": "Finish", "position": [150, 0],
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 20]}, {"type": "Finish"}]},
      {"name": "Lift", "components": [{"type": "Lift", "yTargetPoint": 4}]},
      {"name": "Pad", "components": [{"type": "SpeedUp", "x": 1}]},
      {"name": "Rings", "children": [{"name": "Roller", "components": [{"type": "RoadRing", "targetObj": "../Plain"}]},
                                     {"name": "Plain"}]},
      {"name": "Spring", "components": [{"type": "SpringCar1", "impulse": -300}]},
      {"name": "Good", "components": [{"type": "SpeedUp", "forceMagnitude": 900, "x": 1}]},
      {"name": "GoodSpring", "components": [{"type": "SpringCar", "impulse": 1400}]}
    ]})");
  std::string error;
  auto templ = engine::ParseTemplateDocument(path, level.dump(), engine::ComponentRegistry::Global(), error);
  ASSERT_TRUE(templ) << error;
  engine::Resources::RegisterAsset(path, templ);
  auto reset = engine::ParseTemplateDocument(
      LevelConfig::LevelResetObjPath(id),
      R"({"children": [{"name": "Riser", "components": [{"type": "ObjectUP", "height": 3}]}]})",
      engine::ComponentRegistry::Global(), error);
  ASSERT_TRUE(reset) << error;
  engine::Resources::RegisterAsset(LevelConfig::LevelResetObjPath(id), reset);

  engine::ScopedLogCapture cap;
  BuildLevel(id, &gameRoot->transform());
  EXPECT_NE(Child(*gameRoot, "Level_118(Clone)"), nullptr) << "the level is still built";
  const char* expected[] = {
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Lift": Lift field "platform": not set; the lift does not rise)",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Pad": SpeedUp field "forceMagnitude": the push is (0, 0))",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Rings/Roller": RoadRing field "targetObj": "Plain" has no Rigidbody2D)",
      R"(Prefabs/Level/ResetObj/LevelResetObj_118: object "LevelResetObj_118/Riser": ObjectUP field "targetObj": not set)",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Spring": SpringCar1 field "impulse": not above 0; the spring does not throw the bike up)",
  };
  for (const char* line : expected) EXPECT_TRUE(cap->Contains(line)) << line;
  EXPECT_FALSE(cap->Contains("Level_118/Good")) << "a complete object is not reported";
  EXPECT_FALSE(cap->Contains("Level_118/GoodSpring"));
}

}  // namespace
