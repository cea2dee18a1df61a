// The hazards as level documents name them: their settings and defaults, the errors bad
// settings give, and the sandbox that shows them all.
#include <fmt/format.h>

#include "game/state/level_check.h"
#include "game/state/level_config.h"
#include "hazard_fixture.h"

namespace {

// Adds nothing to the hazard fixture. The tests work from the document side: the first asks the
// component registry what it knows, the second feeds the parser broken documents, and the third
// counts what the sandbox's own templates contain. No hazard is set in motion here.
class HazardDocumentsTest : public HazardTest {};

// Guards the names and defaults that level documents rely on. Renaming a field breaks existing
// documents, and changing a default alters every level that leaves the field out, so either change
// has to show up here.
TEST_F(HazardDocumentsTest, EveryHazardIsNamedWithItsSettingsAndDefaults) {
  struct Case {
    const char* type;
    const char* field;
    nlohmann::json defaultValue;  // null: the class's own initial value stands
  };
  // One row for each field. A null row is a real check too: it fails if someone registers a
  // default for a field that is meant to keep the class's own value.
  const Case cases[] = {
      {"SawBlade", "headCollisonEven", nullptr},
      {"SawBladePath", "target", nullptr},
      {"SawBladePath", "pathType", "CatmullRom"},
      {"SawBladePath", "wayPointsTR", nullptr},
      {"SawBladePath", "duratime", nullptr},
      {"MoveSawBlade", "sawBladePath", nullptr},
      {"MoveSawBlade", "TestMode", false},
      {"Acanthosphere", "headCollisonEven", nullptr},
      {"AcanthosphereMove", "BarrelBlowExplosion", nullptr},
      {"Gear", "headCollisonEven", nullptr},
      {"Brickthorns", "ItemCount", 1},
      {"Brickthorns", "Interval", nullptr},
      {"Brickthorns", "delayTime", 0.25},
      {"Brickthorns", "volume", 0.5},
      {"Brickthorns", "isReverse", nullptr},
      {"Brickthorns", "TestMode", false},
      {"Barrel", "explosion", nullptr},
      {"Barrel", "duration", nullptr},
      {"Barrel", "selfGear", nullptr},
      {"Barrel", "music", true},
      {"Barrel", "TestMode", false},
      {"OilBarrels", "delayTime", 0.005},
      {"OilBarrels", "isBlow", nullptr},
      {"OilBarrels", "hideObj", nullptr},
      {"OilBarrels", "blowEvent", nullptr},
      {"OilBarrels", "TestMode", false},
      {"Obstacle_3", "TestMode", false},
      {"StoneColumn", "targetY", nullptr},
      {"StoneColumn", "duration", nullptr},
      {"StoneColumn", "ease", nullptr},
      {"StoneColumnController", "duration", nullptr},
      {"StoneColumnController", "TestMode", false},
      {"RotateIcon", "targetAngle", 390.0},
      {"RotateIcon", "rotationSpeed", nullptr},
      {"RotateIcon", "isTweenMode", nullptr},
      {"RotateIcon", "anticlockwise", true},
      {"RotateIcon", "timeDuration", 1.0},
      {"RotateIcon", "ease", "Linear"},
      {"RotateIcon", "rotateMode", nullptr},
      {"RotateIcon", "TestMode", false},
      {"RotateCheck", "targetObjs", nullptr},
      {"RotateCheck", "isStone", nullptr},
      {"RotateCheck", "ClipName", ""},
      {"RotateHalfsAniController", "selfAni", nullptr},
  };
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}.{}", c.type, c.field));
    // Looked up by the name a document uses, so a class that compiles but was never registered
    // fails here. The ASSERTs stop the test because the following lines read through these
    // pointers.
    const engine::ComponentType* type = registry.Find(c.type);
    ASSERT_TRUE(type);
    const engine::FieldEntry* field = type->FindField(c.field);
    ASSERT_TRUE(field);
    // Fractions such as 0.005 have no exact float form, so a default that passed through a float
    // differs slightly from the double written in the table. Only rows written as fractions get
    // the tolerance; counts, flags, names and nulls must match exactly.
    if (c.defaultValue.is_number_float()) {
      ASSERT_TRUE(field->info.defaultValue.is_number());
      EXPECT_NEAR(field->info.defaultValue.get<double>(), c.defaultValue.get<double>(), 1e-6);
    } else {
      EXPECT_EQ(field->info.defaultValue, c.defaultValue);
    }
  }
  // The class defaults a new object starts from, where the level does not set them.
  EXPECT_EQ(SawBladePath().pathType, engine::PathType::CatmullRom);
  // Read from a freshly built object, because the registry gives null for this field and so says
  // nothing about the value in force.
  EXPECT_EQ(RotateIcon().rotateMode, engine::RotateMode::Fast);
  EXPECT_FLOAT_EQ(Barrel().duration, 0.0f);
}

// A wrong setting must stop the whole document from loading, with a message that leads a level
// author straight to the spot, instead of giving a hazard that misbehaves in play.
TEST_F(HazardDocumentsTest, BadSettingsAreRefusedNamingTheFileTheObjectAndTheField) {
  struct Case {
    const char* what;
    std::string components;
    const char* field;
    std::string problem;
  };
  // The rows cover four kinds of mistake: numbers out of range, values of the wrong type, names
  // outside a fixed set, and paths whose object is missing or lacks the needed component. The last
  // row is a field that the type does not have.
  const Case cases[] = {
      {"a path of no time", R"({"type": "SawBladePath", "duratime": 0})", "duratime",
       R"(expected a number above 0, got 0)"},
      {"a negative fuse", R"({"type": "Barrel", "duration": -1})", "duration",
       R"(expected a number of at least 0, got -1)"},
      {"a negative count of blocks", R"({"type": "Brickthorns", "ItemCount": -2})", "ItemCount",
       R"(expected a count of at least 0, got -2)"},
      {"a rumble louder than full", R"({"type": "Brickthorns", "volume": 1.5})", "volume",
       R"(expected a volume from 0 to 1, got 1.5)"},
      {"blocks falling back in time", R"({"type": "Brickthorns", "delayTime": -0.5})", "delayTime",
       R"(expected a number of at least 0, got -0.5)"},
      {"a group with a negative stagger", R"({"type": "OilBarrels", "delayTime": "soon"})", "delayTime",
       R"(expected a number, got "soon")"},
      {"columns staggered backwards", R"({"type": "StoneColumnController", "duration": -0.1})", "duration",
       R"(expected a number of at least 0, got -0.1)"},
      {"a part turning backwards", R"({"type": "RotateIcon", "rotationSpeed": -90})", "rotationSpeed",
       R"(expected a number of at least 0, got -90)"},
      {"a tween of negative time", R"({"type": "RotateIcon", "timeDuration": -1})", "timeDuration",
       R"(expected a number of at least 0, got -1)"},
      {"an ease nobody knows", R"({"type": "StoneColumn", "ease": "Bouncy"})", "ease", R"(expected one of "Linear")"},
      {"a rotation mode nobody knows", R"({"type": "RotateIcon", "rotateMode": "Slow"})", "rotateMode",
       R"(expected one of "Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd", got "Slow")"},
      {"a path kind nobody knows", R"({"type": "SawBladePath", "pathType": "Spline"})", "pathType",
       R"(expected one of "Linear", "CatmullRom", got "Spline")"},
      {"a trigger pointing at nothing", R"({"type": "MoveSawBlade", "sawBladePath": "../Nothing"})", "sawBladePath",
       R"(path "../Nothing": no object "Nothing" under "Bad")"},
      {"a trigger pointing at something that is no path", R"({"type": "MoveSawBlade", "sawBladePath": "../Other"})",
       "sawBladePath", R"(object "Bad/Other" has no SawBladePath)"},
      {"a barrel whose blast is no gear", R"({"type": "Barrel", "selfGear": "../Other"})", "selfGear",
       R"(object "Bad/Other" has no Gear)"},
      {"an explosion given as a number", R"({"type": "AcanthosphereMove", "BarrelBlowExplosion": 5})",
       "BarrelBlowExplosion", R"(expected an object path, got 5)"},
      {"a part list with something else in it", R"({"type": "RotateCheck", "targetObjs": ["../Other"]})", "targetObjs",
       R"(item 0: object "Bad/Other" has no RotateIcon)"},
      {"a setting no hazard has", R"({"type": "Gear", "speed": 3})", "speed", R"(no such field)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Other" stands beside "Thing" with no components. That makes "../Other" a path that resolves
    // to an object of the wrong kind, while "../Nothing" resolves to no object at all.
    const std::string doc =
        R"({"children": [{"name": "Thing", "components": [)" + c.components + R"(]}, {"name": "Other"}]})";
    std::string error;
    auto templ =
        engine::ParseTemplateDocument("Prefabs/Level/ResetObj/Bad", doc, engine::ComponentRegistry::Global(), error);
    // No template at all comes back, even though only one field of one object is wrong.
    EXPECT_FALSE(templ);
    // Object paths begin with the last part of the document's name, so the first row has to start
    // with: Prefabs/Level/ResetObj/Bad: object "Bad/Thing": field "duratime": and the reason
    // follows.
    const std::string where = fmt::format(R"(Prefabs/Level/ResetObj/Bad: object "Bad/Thing": field "{}": )", c.field);
    // Compares only the start of the message, so the file, object and field must come first and in
    // this order. The whole error is printed on a mismatch.
    EXPECT_EQ(error.substr(0, where.size()), where) << error;
    // The reason may stand anywhere in the message, which lets a row quote just part of it. The
    // unknown ease, for instance, gives only the first of the allowed names and so survives new
    // ones being added.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// The sandbox can be loaded by its number but must stay out of normal progress, so it is checked
// against the single lookup and against the full list of levels.
TEST_F(HazardDocumentsTest, TheSandboxHoldsEveryHazardAndIsPlayableButNotOnTheLadder) {
  EXPECT_TRUE(LevelConfig::HasSandbox(901));
  EXPECT_FALSE(LevelConfig::HasLevel(901)) << "not a level of the ladder";
  const std::vector<int> ladder = LevelConfig::LevelsWithContent();
  EXPECT_EQ(std::count(ladder.begin(), ladder.end(), 901), 0);

  // The level comes as two documents, the level itself and its reset group; the hazards are
  // counted in the group, and the level alone has to pass the check for play.
  auto level = engine::Resources::Load<engine::Template>(LevelConfig::LevelObjPath(901));
  auto group = engine::Resources::Load<engine::Template>(LevelConfig::LevelResetObjPath(901));
  ASSERT_TRUE(level);
  ASSERT_TRUE(group);
  // Built switched off, so nothing wakes: what is placed is what counts.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  // Has to come before the copies are made: objects placed under an active holder would wake while
  // being built.
  holder->SetActive(false);
  engine::GameObject* levelCopy = engine::Instantiate(*level, &holder->transform());
  // An empty list means that nothing a playable level needs is absent.
  EXPECT_TRUE(MissingForPlay(*levelCopy).empty());
  engine::GameObject* copy = engine::Instantiate(*group, &holder->transform());
  // The argument is a null pointer that is never read; it only carries the type, from which the
  // lambda works out which component to count.
  const auto count = [&](auto* sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    // Passing true is essential, since everything under the switched-off holder is inactive and
    // would otherwise be left out.
    return copy->GetComponentsInChildren<T>(true).size();
  };
  // Hazards that appear several times use a lower bound, so more can be added to the sandbox
  // freely. Those expected exactly once also fail when a second copy slips in.
  EXPECT_GE(count(static_cast<SawBlade*>(nullptr)), 2u);
  EXPECT_EQ(count(static_cast<SawBladePath*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<MoveSawBlade*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<Acanthosphere*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<AcanthosphereMove*>(nullptr)), 1u);
  EXPECT_GE(count(static_cast<Gear*>(nullptr)), 2u);
  EXPECT_GE(count(static_cast<Barrel*>(nullptr)), 5u);
  EXPECT_EQ(count(static_cast<OilBarrels*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<Obstacle_3*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<Brickthorns*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<StoneColumnController*>(nullptr)), 1u);
  EXPECT_GE(count(static_cast<StoneColumn*>(nullptr)), 2u);
  EXPECT_EQ(count(static_cast<StoneBall*>(nullptr)), 1u);
  EXPECT_GE(count(static_cast<RotateIcon*>(nullptr)), 2u);
  EXPECT_EQ(count(static_cast<RotateCheck*>(nullptr)), 1u);
  EXPECT_EQ(count(static_cast<RotateHalfsAniController*>(nullptr)), 1u);
  // Both copies are children of the holder, so removing it clears them as well.
  engine::DestroyImmediate(holder);
}

}  // namespace
