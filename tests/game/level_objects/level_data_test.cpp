// Level data for the level objects that cannot work: wrong values and dangling references
// stop the document with the file, the object and the field named; settings a force object
// needs are reported by the level build the same way while the level still builds, and a
// hazard left without what it is nothing without refuses the build.
#include "tests/game/state/level_build_fixture.h"

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/template_document.h"
#include "game/level_objects/level_object_checks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using json = nlohmann::json;

// A document holding one object "Thing" with `components`, and a plain child "Plank".
std::string Doc(json components) {
  // In a json initializer, a list made up of pairs that start with a string becomes an object, and
  // one more pair of braces around it makes an array. That is why "children" has an extra level of
  // braces both times; dropping one would turn the array into a plain object.
  return json{{"children",
               {{{"name", "Thing"}, {"components", components}, {"children", {{{"name", "Plank"}}}}}}}}
      .dump();
}

class ForceLevelDataTest : public LevelBuildFixture {};

// These faults are caught while the text is parsed, before anything is built. The root takes its
// name from the last part of the document path, so "Prefabs/Test/Bad" gives objects under "Bad".
TEST_F(ForceLevelDataTest, AWrongValueOrADanglingReferenceStopsTheDocumentNamingFileObjectAndField) {
  struct Case {
    const char* name;
    json component;
    const char* message;  // after "Prefabs/Test/Bad: object \"Bad/Thing\": "
  };
  // Each component is wrong in one field only. List entries are counted from 0: in the gears case
  // "Plank" is item 0 and resolves, so the error has to name item 1.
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
    // A fault must yield no template at all, not one with the bad field left at its default.
    EXPECT_FALSE(templ);
    // A substring search, so a message may stop early: the whole-number case ends at "item 0: "
    // and leaves the rest of the wording open. File, object and field still have to appear in this
    // exact order.
    EXPECT_NE(error.find(std::string("Prefabs/Test/Bad: object \"Bad/Thing\": ") + c.message), std::string::npos) << error;
  }
}

// Unlike the faults above, these documents parse: the fields are well formed, but their values
// leave the object without effect. The checks made during the build have to find that.
TEST_F(ForceLevelDataTest, SettingsAnObjectCannotWorkWithoutAreReportedByTheLevelBuild) {
  const int id = 118;
  const std::string path = LevelConfig::LevelObjPath(id);
  // Ground, spawn point and finish are present, so the level itself is complete. Lift, Pad, Roller
  // and Spring each lack one thing: a platform, a force, a body on the target, an upward impulse.
  // Good and GoodSpring are the controls that must stay unreported.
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
  // Registering the parsed template under the level's own path lets the build find it there
  // without a file on disk.
  engine::Resources::RegisterAsset(path, templ);
  // The obstacle group is a second document with its own path, so a report about Riser has to name
  // that document and not the level's.
  auto reset = engine::ParseTemplateDocument(
      LevelConfig::LevelResetObjPath(id),
      R"({"children": [{"name": "Riser", "components": [{"type": "ObjectUP", "height": 3}]}]})",
      engine::ComponentRegistry::Global(), error);
  ASSERT_TRUE(reset) << error;
  engine::Resources::RegisterAsset(LevelConfig::LevelResetObjPath(id), reset);

  // Opened after both documents are parsed, so what it holds comes from the build alone.
  engine::ScopedLogCapture cap;
  BuildLevel(id, &gameRoot->transform());
  EXPECT_NE(Child(*gameRoot, "Level_118(Clone)"), nullptr) << "the level is still built";
  // Full report lines: document, object path, component type, field, reason. Roller's target
  // "Plain" exists, so its path resolves when parsed and only the build notices the absent body;
  // Pad has a direction but no magnitude, so its push works out as (0, 0).
  const char* expected[] = {
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Lift": Lift field "platform": not set; the lift does not rise)",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Pad": SpeedUp field "forceMagnitude": the push is (0, 0))",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Rings/Roller": RoadRing field "targetObj": "Plain" has no Rigidbody2D)",
      R"(Prefabs/Level/ResetObj/LevelResetObj_118: object "LevelResetObj_118/Riser": ObjectUP field "targetObj": not set)",
      R"(Prefabs/Level/LevelObj/Level_118: object "Level_118/Spring": SpringCar1 field "impulse": not above 0; the spring does not throw the bike up)",
  };
  for (const char* line : expected) EXPECT_TRUE(cap->Contains(line)) << line;
  // This text is also the beginning of "Level_118/GoodSpring", so a report about either control
  // object fails here.
  EXPECT_FALSE(cap->Contains("Level_118/Good")) << "a complete object is not reported";
  EXPECT_FALSE(cap->Contains("Level_118/GoodSpring"));
}

// A level and its obstacle group as documents on disk, read by the build itself, so a
// document that does not read and one that reads but lacks a setting go the same way a
// designer's file would.
class HazardLevelBuildTest : public LevelBuildFixture {
 protected:
  // The base fixture is set up first, while resources still come from their usual root; only then
  // is the root switched. The process id keeps test processes running side by side out of each
  // other's directory, and remove_all drops files left by an earlier run that had the same id.
  void SetUp() override {
    LevelBuildFixture::SetUp();
    root = std::filesystem::temp_directory_path() / ("rampline_hazard_build_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Prefabs/Level/LevelObj");
    std::filesystem::create_directories(root / "Prefabs/Level/ResetObj");
    // The catalogue, backgrounds and UI roots stay loaded; only the level files come from here.
    engine::Resources::SetRoot(root.string());
  }
  // The base fixture is torn down before the directory its level files came from is deleted.
  void TearDown() override {
    LevelBuildFixture::TearDown();
    std::filesystem::remove_all(root);
  }
  // `path` is a resource path without extension. Opening a file does not create its directory, so
  // only the two folders made in SetUp can be written to. The stream is a temporary that closes at
  // the end of the statement, so the document is complete on disk before a build reads it.
  void Write(const std::string& path, const json& doc) {
    std::ofstream(root / (path + ".json"), std::ios::binary) << doc.dump();
  }
  std::filesystem::path root;
};

// Both kinds of fault, a document that does not parse and one that parses but lacks something
// essential, must end the same way: a line naming the place, a refusal of the whole level, and an
// empty game root.
TEST_F(HazardLevelBuildTest, BadHazardDataRefusesTheLevelNamingFileObjectAndFieldAndBuildsNothing) {
  const int id = 117;
  // Complete in itself, so a refusal can only come from the obstacle group beside it.
  const json level = json::parse(R"({"children": [
      {"name": "Ground", "layer": "Ground",
       "components": [{"type": "TerrainShape", "points": [[-20, 0], [200, 0]], "bottom": -10}]},
      {"name": "BikeSpawnPosition", "position": [0, 1.5], "components": [{"type": "BikeSpawnPosition"}]},
      {"name": "Finish", "position": [150, 0],
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 20]}, {"type": "Finish"}]}]})");
  struct Case {
    const char* name;
    json thing;           // the object "Thing" of the obstacle group; a sibling "Other" stands beside it
    const char* message;  // after "Prefabs/Level/ResetObj/LevelResetObj_117: object \"LevelResetObj_117/Thing\": "
  };
  // The first eight cases parse and fail the check for what the hazard needs, so their messages
  // start with the component type. The last four fail while being read, and their messages start
  // with the field. Both saw path cases are disabled components, which shows that being switched
  // off does not exempt a hazard from the check, and each fills in the other fields so that just
  // one is missing.
  const Case cases[] = {
      {"a saw path with no saw",
       {{"components", {{{"type", "SawBladePath"}, {"enabled", false}, {"wayPointsTR", {"../Other"}}, {"duratime", 2}}}}},
       R"(SawBladePath field "target": not set; nothing travels the path)"},
      {"a saw path with nowhere to go",
       {{"components", {{{"type", "SawBladePath"}, {"enabled", false}, {"target", "../Other"}, {"duratime", 2}}}}},
       R"(SawBladePath field "wayPointsTR": empty; the path goes nowhere)"},
      {"a saw trigger that sends nothing", {{"components", {{{"type", "MoveSawBlade"}}}}},
       R"(MoveSawBlade field "sawBladePath": not set; the trigger sends no saw)"},
      {"a rising ball with nothing to rise on", {{"components", {{{"type", "AcanthosphereMove"}}}}},
       R"(AcanthosphereMove field "BarrelBlowExplosion": not set; the ball never climbs)"},
      {"a barrel group without barrels", {{"components", {{{"type", "OilBarrels"}}}}},
       R"(OilBarrels field "barrels": no Barrel on the object or below it; nothing blows)"},
      {"a barrel wall without barrels", {{"components", {{{"type", "Obstacle_3"}}}}, {"children", {{{"name", "Brickthorns"}}}}},
       R"(Obstacle_3 field "Barrels": no Barrel on the object or below it; nothing blows)"},
      {"falling blocks with no blocks", {{"components", {{{"type", "Brickthorns"}}}}, {"children", {{{"name", "Block"}}}}},
       R"(Brickthorns field "bodies": no Rigidbody2D on the object or below it; nothing falls)"},
      {"a column row with no columns", {{"components", {{{"type", "StoneColumnController"}}}}},
       R"(StoneColumnController field "stoneColumnList": no StoneColumn on a direct child; nothing rises)"},
      {"a travel time in words", {{"components", {{{"type", "SawBladePath"}, {"duratime", "slow"}}}}},
       R"(field "duratime": expected a number, got "slow")"},
      {"a misspelt field", {{"components", {{{"type", "Brickthorns"}, {"ItemCuont", 3}}}}},
       R"(field "ItemCuont": Brickthorns has no such field)"},
      {"a saw trigger pointing at an absent path", {{"components", {{{"type", "MoveSawBlade"}, {"sawBladePath", "../SawPath"}}}}},
       R"(field "sawBladePath": path "../SawPath": no object "SawPath" under "LevelResetObj_117")"},
      {"a ball climbing on an absent blast", {{"components", {{{"type", "AcanthosphereMove"}, {"BarrelBlowExplosion", "Blast"}}}}},
       R"(field "BarrelBlowExplosion": path "Blast": no object "Blast" under "LevelResetObj_117/Thing")"},
  };
  // Written once, since only the obstacle group changes from case to case.
  Write(LevelConfig::LevelObjPath(id), level);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is const, so the name is added to a copy.
    json thing = c.thing;
    thing["name"] = "Thing";
    // "Other" gives the "../Other" references in the saw path cases something to resolve to;
    // without it they would fail as dangling paths instead of reaching the check for the missing
    // field.
    Write(LevelConfig::LevelResetObjPath(id), json{{"children", {thing, {{"name", "Other"}}}}});
    // Each case writes to the same path, so a cached copy would hand the build the previous case's
    // document.
    engine::Resources::ClearCache();
    // A new capture for each case, so a line logged by an earlier one cannot satisfy the checks
    // below.
    engine::ScopedLogCapture cap;
    BuildLevel(id, &gameRoot->transform());
    const std::string where = std::string(R"(Prefabs/Level/ResetObj/LevelResetObj_117: object "LevelResetObj_117/Thing": )");
    EXPECT_TRUE(cap->Contains(where + c.message)) << where + c.message;
    // The refusal is a separate line from the report of the fault; together they say what is wrong
    // and what came of it.
    EXPECT_TRUE(cap->Contains("LevelConfig: level 117 cannot be built"));
    // An empty root here also means the next case starts without remains of this one.
    EXPECT_TRUE(gameRoot->children().empty()) << "nothing of the level is built";
  }
}

// The counterpart of the refusals above: each hazard type from that table appears here with what
// it needs, so a check that is too strict fails this test.
TEST_F(HazardLevelBuildTest, ACompleteHazardGroupIsBuiltAndNotReported) {
  const int id = 117;
  Write(LevelConfig::LevelObjPath(id), json::parse(R"({"children": [
      {"name": "Ground", "layer": "Ground",
       "components": [{"type": "TerrainShape", "points": [[-20, 0], [200, 0]], "bottom": -10}]},
      {"name": "BikeSpawnPosition", "position": [0, 1.5], "components": [{"type": "BikeSpawnPosition"}]},
      {"name": "Finish", "position": [150, 0],
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 20]}, {"type": "Finish"}]}]})"));
  // The needs are met in different ways: Trigger and Ball point at objects elsewhere in the group,
  // while Drums, Wall, Blocks and Columns find theirs on a child. SawPath and the stone column are
  // disabled and still count as present, and the ball's blast may be an object inside another
  // hazard, here the barrel under Drums.
  Write(LevelConfig::LevelResetObjPath(id), json::parse(R"({"children": [
      {"name": "Trigger", "components": [{"type": "MoveSawBlade", "sawBladePath": "../SawPath"}]},
      {"name": "SawPath", "children": [{"name": "P1", "position": [10, 5]}, {"name": "P2", "position": [20, 5]}],
       "components": [{"type": "SawBladePath", "enabled": false, "target": "../Saw", "wayPointsTR": ["P1", "P2"],
                       "duratime": 2}]},
      {"name": "Saw", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
      {"name": "Drums", "components": [{"type": "OilBarrels"}], "children": [{"name": "D", "components": [{"type": "Barrel"}]}]},
      {"name": "Wall", "components": [{"type": "Obstacle_3"}],
       "children": [{"name": "D", "components": [{"type": "Barrel"}]}, {"name": "Brickthorns"}]},
      {"name": "Blocks", "components": [{"type": "Brickthorns"}],
       "children": [{"name": "Block", "components": [{"type": "Rigidbody2D"}]}]},
      {"name": "Columns", "components": [{"type": "StoneColumnController"}],
       "children": [{"name": "C", "components": [{"type": "StoneColumn", "enabled": false}]}]},
      {"name": "Ball", "components": [{"type": "AcanthosphereMove", "BarrelBlowExplosion": "../Drums/D"}]}]})"));
  engine::ScopedLogCapture cap;
  BuildLevel(id, &gameRoot->transform());
  EXPECT_NE(Child(*gameRoot, "Level_117(Clone)"), nullptr);
  // The obstacle group is built as a child of the level, not beside it under the game root.
  EXPECT_NE(Child(*gameRoot, "Level_117(Clone)/LevelResetObj_117(Clone)"), nullptr);
  // This is the part shared by every report about an object of the group, so a complaint about any
  // one of them fails the test, whatever its field or reason.
  EXPECT_FALSE(cap->Contains("LevelResetObj_117: object")) << "a complete hazard is not reported";
  EXPECT_FALSE(cap->Contains("cannot be built"));
}

}  // namespace
