// Whether a level exists (one answer for every way into a level), and what a level must
// hold before it is built: a spawn point with a real rider type, a finish, and ground.
#include "level_build_fixture.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/template_document.h"
#include "game/state/level_check.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Replaces one level's content with hand-written JSON, so a test can leave out a single piece and
// see how the build reacts.
class LevelContentTest : public LevelBuildFixture {
 protected:
  // Level 11 becomes `children` (JSON objects), with an empty obstacle group beside it.
  void AuthorLevel11(const std::string& children) {
    std::string error;
    // The children are wrapped into a template document, so an empty string gives a level that
    // parses well and holds nothing.
    auto level = engine::ParseTemplateDocument(LevelConfig::LevelObjPath(11), "{\"children\": [" + children + "]}",
                                               engine::ComponentRegistry::Global(), error);
    // A failed ASSERT leaves this helper only; the calling test carries on with the level it had
    // before.
    ASSERT_TRUE(level) << error;
    // Registering under the level's own path puts this document in place of the shipped level 11.
    // The obstacle group is supplied too, so that any complaint is about the level's content.
    engine::Resources::RegisterAsset(LevelConfig::LevelObjPath(11), level);
    engine::Resources::RegisterTemplate(LevelConfig::LevelResetObjPath(11), [](GameObject&) {});
  }
  // Callers compare two counts, so what the fixture itself creates cancels out.
  int CountObjects() {
    int n = 0;
    rt->ForEachObject([&](GameObject&) { return ++n, true; }, true);
    return n;
  }
};

// The ground runs from x = -40 to 600, which covers both the spawn point at x = 0 and the finish
// at x = 500 defined below.
constexpr const char* kGround =
    R"({"name": "Ground", "layer": "Ground", "components": [{"type": "TerrainShape", "points": [[-40, 0], [600, 0]]}]})";
constexpr const char* kSpawn =
    R"({"name": "Start", "position": [0, 1.5], "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": 0}]})";
constexpr const char* kFinish =
    R"({"name": "Finish", "position": [500, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 20]}, {"type": "Finish"}]})";

std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  // The separator depends on whether anything has been written yet: "a" and "b" give "a, b", and a
  // single part gets no comma, which JSON would reject.
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

TEST_F(LevelContentTest, ALevelExistsWhenItsTemplateIsAuthoredInsideTheCatalogue) {
  struct Case {
    int level;
    bool exists;
  };
  // The shipped ladder so far: 1 to 40.
  for (const Case& c : {Case{1, true}, Case{5, true}, Case{10, true}, Case{11, true}, Case{20, true}, Case{40, true},
                        Case{41, false}, Case{120, false}, Case{0, false}, Case{-1, false}, Case{121, false}}) {
    // A level needs both a number from 1 to 120 and a template. Levels 41 and 120 fail for want of
    // a template; 0, -1 and 121 fail on the number.
    EXPECT_EQ(LevelConfig::HasLevel(c.level), c.exists) << c.level;
  }
  EXPECT_EQ(LevelConfig::LevelsWithContent(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));
  // The shipped tracks: all 32.
  for (int t = 1; t <= LevelConfig::PVE_COUNT; ++t) EXPECT_TRUE(LevelConfig::HasTrack(t)) << t;
  EXPECT_FALSE(LevelConfig::HasTrack(0));
  EXPECT_FALSE(LevelConfig::HasTrack(33));

  // A level built in code counts as content; past the catalogue's range nothing does.
  engine::Resources::RegisterTemplate(LevelConfig::LevelObjPath(77), [](GameObject&) {});
  // Level 121 has a template now, so its refusal below shows that the range is checked as well. It
  // must also stay out of LevelsWithContent, whose result is in ascending order with 77 at the
  // end.
  engine::Resources::RegisterTemplate(LevelConfig::LevelObjPath(121), [](GameObject&) {});
  engine::Resources::RegisterTemplate(LevelConfig::PVELevelPath(17), [](GameObject&) {});
  EXPECT_TRUE(LevelConfig::HasLevel(77));
  EXPECT_FALSE(LevelConfig::HasLevel(121));
  EXPECT_TRUE(LevelConfig::HasTrack(17));
  EXPECT_EQ(LevelConfig::LevelsWithContent(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 77}));
}

TEST_F(LevelContentTest, EveryShippedLevelHasWhatPlayNeeds) {
  for (int level : LevelConfig::LevelsWithContent()) {
    auto templ = engine::Resources::Load<engine::Template>(LevelConfig::LevelObjPath(level));
    ASSERT_TRUE(templ) << level;
    GameObject* holder = GameObject::Create("Holder");
    // The holder is switched off before the copy is made, so the level's components do not wake
    // and start playing during a mere inspection.
    holder->SetActive(false);
    GameObject* copy = engine::Instantiate(*templ, &holder->transform());
    ASSERT_NE(copy, nullptr);
    // The copy is inactive through its holder and still has to pass, so MissingForPlay judges what
    // is switched on within the level itself, not in the scene around it.
    EXPECT_EQ(MissingForPlay(*copy), std::vector<std::string>{}) << level;
    // Destroying the holder takes the copy with it, so levels do not pile up over the loop.
    engine::DestroyImmediate(holder);
  }
}

// A document can leave out what a rider needs and still read cleanly; the build used to
// open such a level anyway (a blank scene, an engine-sound error every frame).
TEST_F(LevelContentTest, AnUnplayableLevelIsRefusedWithOneErrorNamingEveryMissingPiece) {
  const std::string noSpawn = "no spawn point (a BikeSpawnPosition component)";
  const std::string noFinish = "no finish (a Finish component)";
  const std::string noGround = "no ground (a TerrainShape with points, or a solid collider, on layer Ground)";
  // Builds a spawn point with the given rider type, including types that do not exist; the
  // document reader accepts those, and the play check has to refuse them.
  auto spawnOfType = [](int type) {
    return R"({"name": "Start", "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": )" +
           std::to_string(type) + "}]}";
  };
  struct Case {
    const char* what;
    std::string children;
    std::string missing;  // "" : the level is built
  };
  // The expected text joins the problems with "; " in a fixed order: spawn point, finish, ground,
  // then badly formed terrain. Terrain with a single point is reported twice, once because it
  // gives no ground and once by name. The two-point rock is refused even though good ground lies
  // beside it, and its path "Rock/Top" leaves out the level's own name. A switched-off parent
  // hides the spawn point beneath it.
  const Case cases[] = {
      {"complete", Join({kGround, kSpawn, kFinish}), ""},
      {"every rider type that exists", Join({kGround, spawnOfType(2), kFinish}), ""},
      {"ground from a plain collider",
       Join({R"({"name": "Slab", "layer": "Ground", "components": [{"type": "BoxCollider2D", "size": [600, 1]}]})",
             kSpawn, kFinish}),
       ""},
      {"no spawn point", Join({kGround, kFinish}), noSpawn},
      {"a marker without the component", Join({kGround, R"({"name": "BikeSpawnPosition"})", kFinish}), noSpawn},
      {"a spawn point switched off",
       Join({kGround, R"({"name": "Off", "active": false, "children": [)" + std::string(kSpawn) + "]}", kFinish}),
       noSpawn},
      {"rider type past the last", Join({kGround, spawnOfType(3), kFinish}),
       "spawn point \"Start\" has rider type 3 (0 to 2 exist)"},
      {"negative rider type", Join({kGround, spawnOfType(-1), kFinish}),
       "spawn point \"Start\" has rider type -1 (0 to 2 exist)"},
      {"no finish", Join({kGround, kSpawn}), noFinish},
      {"a finish switched off",
       Join({kGround, kSpawn, R"({"name": "Finish", "components": [{"type": "Finish", "enabled": false}]})"}), noFinish},
      {"ground on the wrong layer",
       Join({R"({"name": "Ground", "components": [{"type": "TerrainShape", "points": [[0, 0], [9, 0]]}]})", kSpawn,
             kFinish}),
       noGround},
      {"a trigger is no ground",
       Join({R"({"name": "Pad", "layer": "Ground", "components": [{"type": "BoxCollider2D", "isTrigger": true}]})",
             kSpawn, kFinish}),
       noGround},
      {"terrain without points",
       Join({R"({"name": "Ground", "layer": "Ground", "components": [{"type": "TerrainShape", "points": [[0, 0]]}]})",
             kSpawn, kFinish}),
       noGround + "; terrain \"Ground\" has 1 point (a surface needs 2)"},
      {"a closed block of two points beside good ground",
       Join({kGround,
             R"({"name": "Rock", "layer": "Ground", "children": [{"name": "Top", "layer": "Ground", "components": [{"type": "TerrainShape", "closed": true, "points": [[0, 0], [1, 1]]}]}]})",
             kSpawn, kFinish}),
       "terrain \"Rock/Top\" has 2 points (a closed shape needs 3)"},
      {"an empty document", "", noSpawn + "; " + noFinish + "; " + noGround},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the fixture by hand for each case, so no object or template carries over. The calls
    // stay paired: GoogleTest's own SetUp matches the first TearDown here, and its final TearDown
    // matches the last SetUp.
    TearDown();
    SetUp();
    AuthorLevel11(c.children);
    // Counted after the level is authored and before it is built, so the difference belongs to the
    // build alone.
    const int before = CountObjects();
    engine::ScopedLogCapture cap;
    BuildLevel(11, &gameRoot->transform());
    std::vector<std::string> errors;
    for (const auto& l : cap->Lines()) {
      // Warnings and plain messages are left out, because the promise is about the number of
      // errors.
      if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    }
    if (c.missing.empty()) {
      // The streamed text is evaluated only when the expectation fails, so front() is not called
      // on an empty vector.
      EXPECT_TRUE(errors.empty()) << errors.front();
      EXPECT_NE(Child(*gameRoot, "Level_011(Clone)"), nullptr);
      continue;
    }
    // Comparing the whole vector requires exactly one error with exactly this text; a second error
    // in the log would fail it.
    EXPECT_EQ(errors, std::vector<std::string>{"LevelConfig: level 11 cannot be built: " + c.missing});
    EXPECT_EQ(CountObjects(), before) << "nothing of the level is left behind";
    // Checking a spawn point must not spawn the rider, which would otherwise outlive the refused
    // level.
    EXPECT_EQ(GameObject::Find("BikeAndCharacter"), nullptr) << "no rider from the check";
  }
}

TEST_F(LevelContentTest, MissingTemplatesAndUnplayableContentShareTheOneError) {
  // An empty template is enough to get past the first check while lacking everything play needs.
  engine::Resources::RegisterTemplate(LevelConfig::LevelObjPath(81), [](GameObject&) {});
  // Level 81 asks for (80 mod 50) div 10 = 3, one past the last of the three entries kept.
  // Template problems come first in the message and content problems after them.
  config->levelBgObj.resize(3);  // level 81 wants entry 3
  engine::ScopedLogCapture cap;
  BuildLevel(81, &gameRoot->transform());
  EXPECT_TRUE(cap->Contains(
      "LevelConfig: level 81 cannot be built: no obstacle template \"Prefabs/Level/ResetObj/LevelResetObj_081\"; "
      "background entry 3 is missing (levelBgObj holds 3); no spawn point (a BikeSpawnPosition component); no finish "
      "(a Finish component); no ground (a TerrainShape with points, or a solid collider, on layer Ground)"))
      << cap->Lines().back().text;
}

TEST_F(LevelContentTest, FreePlayDrawsOnlyLevelsThatHaveContent) {
  // The ladder is opened to its full length, so content is the one thing that limits the draw.
  GlobalValuesManager::maxLevel = LevelConfig::LEVEL_COUNT;
  // A fixed seed makes the sequence repeat from run to run, so the full set expected below does
  // not depend on luck.
  engine::Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // Put back to 3 before every draw, otherwise the level to be excluded would change each time
    // and 3 could turn up. That leaves 39 candidates for 300 draws, close to 8 draws per level.
    GlobalValuesManager::currentLevel = 3;
    GlobalValuesManager::DrawFreePlayLevel();
    seen.insert(GlobalValuesManager::currentLevel);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})) << "never the current one, never one without content";

  // From a level past the content the draw still lands on content.
  GlobalValuesManager::currentLevel = 77;
  GlobalValuesManager::DrawFreePlayLevel();
  EXPECT_TRUE(LevelConfig::HasLevel(GlobalValuesManager::currentLevel)) << GlobalValuesManager::currentLevel;

  // A ladder of two draws the other; a ladder of one has nothing else, the current one stays.
  GlobalValuesManager::maxLevel = 2;
  GlobalValuesManager::currentLevel = 2;
  GlobalValuesManager::DrawFreePlayLevel();
  EXPECT_EQ(GlobalValuesManager::currentLevel, 1);
  GlobalValuesManager::maxLevel = 1;
  // The current level is 1 from the draw before, which is also the sole candidate. The draw has to
  // return and keep it instead of searching on for a different one.
  GlobalValuesManager::DrawFreePlayLevel();
  EXPECT_EQ(GlobalValuesManager::currentLevel, 1);
}

}  // namespace
