/*
 * Checks LevelConfig as data, without building a level: its defaults, resource paths, background
 * rule and pass times, how it is read from a JSON document, and how LoadResources fills it from
 * text tables and templates. The plain tests use a config on the stack. The loading tests write
 * their tables into a temporary folder and point the global resource system at it, and the last
 * test loads the real catalogue asynchronously. Since engine::Resources is shared by the whole
 * process, tests that touch it reset it before and after.
 */
#include "game/state/level_config.h"

#include "content/register_content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(LevelConfigCatalogue, ConstantsDefaultsAndPropertiesMatchTheCatalogue) {
  EXPECT_EQ(LevelConfig::LEVEL_COUNT, 120);
  EXPECT_EQ(LevelConfig::PVE_COUNT, 32);
  LevelConfig c;
  EXPECT_FALSE(c.PVE);
  EXPECT_EQ(c.LEVEL_MAP_COUNT, 5);
  EXPECT_EQ(c.GRID_CAPACITY, 14);
  EXPECT_EQ(c.NUMBER_OF_LEVELS_PRE_MAP, 10);
  EXPECT_EQ(c.levelCellImagesPath, "UI/LevelCellImages");
  EXPECT_EQ(c.numberImagesPath, "UI/NumberImages");
  EXPECT_EQ(c.levelCellPrefabPath, "Prefabs/LevelCell");
  EXPECT_EQ(c.levelNumberColorTxtPath, "Configs/LevelNumColor");
  EXPECT_EQ(c.levelPassTimeTxtPath, "Configs/LevelPassTime");
  EXPECT_TRUE(c.levelBgObj.empty());
  EXPECT_EQ(c.GetLevelCount(), 120);
  EXPECT_EQ(c.GetPVECount(), 32);
  EXPECT_FALSE(c.GetPVE());

  // The accessors return references, so assigning through them changes the public field itself. A
  // version returning copies would compile for some of these lines but fail the checks that read
  // the field back.
  c.LevelPassTimeTxtPath() = "Configs/Other";
  EXPECT_EQ(c.levelPassTimeTxtPath, "Configs/Other");
  c.LevelPassTime()[3] = 40;
  EXPECT_EQ(c.levelPassTime.at(3), 40);
  c.LevelCellNumberColor()["LevelCell_Grass"] = "#FFFFFF";
  // The cast picks the const overload; at() is used because a map's operator[] may insert and so
  // cannot be called on a const map.
  EXPECT_EQ(static_cast<const LevelConfig&>(c).LevelCellNumberColor().at("LevelCell_Grass"), "#FFFFFF");
  c.LevelCellImagesPath() = "UI/Cells";
  c.LevelCellPrefabPath() = "Prefabs/Cell";
  c.LevelNumberColorTxtPath() = "Configs/Colours";
  EXPECT_EQ(c.levelCellImagesPath, "UI/Cells");
  EXPECT_EQ(c.levelCellPrefabPath, "Prefabs/Cell");
  EXPECT_EQ(c.levelNumberColorTxtPath, "Configs/Colours");
  // Equal addresses prove that the accessor exposes the field and not a temporary or a second
  // copy.
  EXPECT_EQ(&c.LevelCellPrefab(), &c.levelCellPrefab);
  EXPECT_EQ(&c.LevelCellImages(), &c.levelCellImages);
}

// Three digits is a minimum width, so 1234 keeps its four. The minus sign is not counted in the
// width: -7 becomes -007, where printf's "%03d" would give -07.
TEST(LevelConfigCatalogue, ResourcePathsPadTheNumberToThreeDigits) {
  EXPECT_EQ(LevelConfig::LevelObjPath(7), "Prefabs/Level/LevelObj/Level_007");
  EXPECT_EQ(LevelConfig::LevelResetObjPath(7), "Prefabs/Level/ResetObj/LevelResetObj_007");
  EXPECT_EQ(LevelConfig::LevelObjPath(120), "Prefabs/Level/LevelObj/Level_120");
  EXPECT_EQ(LevelConfig::PVELevelPath(32), "Prefabs/PVE/Level/PVE_Level_032");
  EXPECT_EQ(LevelConfig::PVELevelPath(1), "Prefabs/PVE/Level/PVE_Level_001");
  EXPECT_EQ(LevelConfig::LevelObjPath(1234), "Prefabs/Level/LevelObj/Level_1234");
  EXPECT_EQ(LevelConfig::LevelObjPath(-7), "Prefabs/Level/LevelObj/Level_-007");
}

// Up to level 30 the entries are fixed by range, with 30 itself on entry 1 and not 0. Past that
// the entry is ((level - 1) mod (maps * levels per map)) div levels per map. With 5 maps of 10,
// level 111 gives (110 mod 50) div 10 = 1.
TEST(LevelConfigCatalogue, BackgroundRuleGivesTheEntryOfEveryLevel) {
  LevelConfig c;
  struct Range {
    int from, to, entry;
  };
  const Range table[] = {{1, 10, 2},   {11, 19, 1}, {20, 29, 0},  {30, 30, 1},   {31, 40, 3},   {41, 50, 4},
                         {51, 60, 0},  {61, 70, 1}, {71, 80, 2},  {81, 90, 3},   {91, 100, 4},  {101, 110, 0},
                         {111, 120, 1}};
  int checked = 0;
  for (const Range& r : table) {
    for (int n = r.from; n <= r.to; ++n, ++checked) EXPECT_EQ(c.GetBgIndexOfLevel(n), r.entry) << "level " << n;
  }
  // The ranges must add up to the whole catalogue; a gap or an overlap in the table would change
  // this total.
  EXPECT_EQ(checked, 120);
  // The last three pairs lie outside 1 to 120 and fall back to entry 2.
  for (auto [level, entry] : {std::pair{15, 1}, {25, 0}, {30, 1}, {35, 3}, {55, 0}, {0, 2}, {-3, 2}, {121, 2}}) {
    EXPECT_EQ(c.GetBgIndexOfLevel(level), entry) << "level " << level;
  }
  // The rule follows the authored map sizes past level 30.
  c.NUMBER_OF_LEVELS_PRE_MAP = 5;
  c.LEVEL_MAP_COUNT = 3;
  EXPECT_EQ(c.GetBgIndexOfLevel(31), 0);  // (30 mod 15) div 5
  // With 3 maps of 5 the cycle is 15 levels long: (43 mod 15) div 5 = 13 div 5 = 2.
  EXPECT_EQ(c.GetBgIndexOfLevel(44), 2);
  EXPECT_EQ(c.GetBgIndexOfLevel(5), 2);   // the first ten stay on entry 2
  // A map size of zero would mean dividing by zero, so the rule answers -1. Callers must treat
  // that as no entry. Level 25 is unaffected because the fixed ranges do not use the map sizes.
  c.NUMBER_OF_LEVELS_PRE_MAP = 0;
  EXPECT_EQ(c.GetBgIndexOfLevel(31), -1);
  EXPECT_EQ(c.GetBgIndexOfLevel(25), 0);
}

TEST(LevelConfigCatalogue, PassTimeOfUnlistedLevelsIs200Seconds) {
  LevelConfig c;
  EXPECT_EQ(c.GetCurLevelPassTime(1), 200);
  c.levelPassTime = {{1, 25}, {2, 0}, {120, 143}};
  EXPECT_EQ(c.GetCurLevelPassTime(1), 25);
  EXPECT_EQ(c.GetCurLevelPassTime(2), 0);  // an entry of 0 is an entry
  EXPECT_EQ(c.GetCurLevelPassTime(120), 143);
  // Covers both sides of the catalogue as well as level 3, a gap between listed levels. The lookup
  // falls back to the default because the key is absent, not because of any range test.
  for (int absent : {0, -1, 3, 121, 10001}) EXPECT_EQ(c.GetCurLevelPassTime(absent), 200) << absent;
}

TEST(LevelConfigCatalogue, DocumentsSetTheAuthoredFieldsAndNameTheirErrors) {
  engine::Resources::Reset();
  // Background entries are resource paths that are resolved while the document is read, so the
  // template has to be registered before FromJson runs.
  engine::Resources::RegisterTemplate("Prefabs/Bg/A", [](engine::GameObject&) {});
  std::string error;
  auto c = LevelConfig::FromJson("Configs/LevelConfig",
                                 R"({"PVE": true, "GRID_CAPACITY": 12, "levelBgObj": ["Prefabs/Bg/A", "Prefabs/Bg/A"],
                                     "levelObjTag": "LevelObj", "resetObjTag": "ResetObj"})",
                                 error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->PVE);
  EXPECT_EQ(c->GRID_CAPACITY, 12);
  // A field the document leaves out keeps its default.
  EXPECT_EQ(c->LEVEL_MAP_COUNT, 5);
  ASSERT_EQ(c->levelBgObj.size(), 2u);
  // Both sides are the same handle: the config refers to the loaded template and does not make its
  // own.
  EXPECT_EQ(c->levelBgObj[0], engine::Resources::Load<engine::Template>("Prefabs/Bg/A"));
  EXPECT_EQ(c->levelObjTag, "LevelObj");

  engine::ScopedLogCapture cap;
  // Each pair is a document and the start of its expected error. Items are counted from 0, so
  // "item 1" is the second. 1e400 does not fit a double and fails in the number parser, while 1e30
  // parses well but does not fit a whole-number field, hence the different messages. levelPassTime
  // is refused as a field because it is filled from a text table, not from this document.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"PVE": "yes"})", "Configs/LevelConfig: field \"PVE\": expected true or false"},
      {R"({"GRID_CAPACITY": 1.5})", "Configs/LevelConfig: field \"GRID_CAPACITY\": expected a whole number"},
      {R"({"levelBgObj": ["Prefabs/Bg/A", "Prefabs/Bg/Gone"]})",
       "Configs/LevelConfig: field \"levelBgObj\": item 1: no engine::Template at resource path \"Prefabs/Bg/Gone\""},
      {R"({"levelPassTime": {}})", "Configs/LevelConfig: field \"levelPassTime\": no such field"},
      {R"({"PVE": true,})", "Configs/LevelConfig: parse error"},
      {R"({"GRID_CAPACITY": 1e400})", "Configs/LevelConfig: field \"GRID_CAPACITY\": number overflow parsing '1e400'"},
      {R"({"GRID_CAPACITY": 1e30})", "Configs/LevelConfig: field \"GRID_CAPACITY\": expected a whole number, got 1e+30"},
      {R"({"LEVEL_MAP_COUNT": 99999999999999999999})",
       "Configs/LevelConfig: field \"LEVEL_MAP_COUNT\": expected a whole number, got 1e+20"},
      {R"({"levelBgObj": ["Prefabs/Bg/A", -1e400]})",
       "Configs/LevelConfig: field \"levelBgObj\" item 1: number overflow parsing '-1e400'"},
  };
  for (const auto& [doc, message] : bad) {
    EXPECT_EQ(LevelConfig::FromJson("Configs/LevelConfig", doc, error), nullptr) << doc;
    // rfind with position 0 can match at the very start only, so this is a prefix test; the rest
    // of the error, such as the parser's own detail, is free to vary.
    EXPECT_EQ(error.rfind(message, 0), 0u) << doc << " gave " << error;
  }
  // Drops the template registered above so that later tests in the process do not find it.
  engine::Resources::Reset();
}

// A resources folder of its own, to feed LoadResources tables that go wrong.
class LevelConfigLoading : public ::testing::Test {
 protected:
  // Sets up everything LoadResources needs except the pass-time table, which each test writes or
  // leaves out to suit its case.
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders;
    // remove_all then clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("rampline_levelcfg_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Configs");
    // Reset has to come before the root and the templates are set, since it discards
    // registrations.
    engine::Resources::Reset();
    engine::Resources::SetRoot(root.string());
    engine::Resources::RegisterTemplate(LevelConfig::LEVEL_ROOT_PATH, [](engine::GameObject&) {});
    engine::Resources::RegisterTemplate(LevelConfig::PVE_ROOT_PATH, [](engine::GameObject&) {});
    engine::Resources::RegisterTemplate("Prefabs/LevelCell", [](engine::GameObject&) {});
    Write("Configs/LevelNumColor.txt", "LevelCell_Grass\t#FFFFFF\n");
  }
  void TearDown() override {
    engine::Resources::Reset();
    fs::remove_all(root);
  }
  // Binary mode writes tabs and line ends exactly as given. The stream is a temporary, so the file
  // is flushed and closed when the statement ends and can be read straight away.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel, std::ios::binary) << text; }
  fs::path root;
};

// The argument of LoadResources selects test mode, and PVE decides about the race root. Three
// configs cover solo play, races and test mode, each starting from empty fields.
TEST_F(LevelConfigLoading, TablesAndRootsAreLoadedAndTheRaceRootOnlyWithRaces) {
  Write("Configs/LevelPassTime.txt", "1\t25\n2\t27\n");
  LevelConfig solo;
  EXPECT_TRUE(solo.LoadResources(false));
  EXPECT_EQ(solo.levelPassTime, (std::map<int, int>{{1, 25}, {2, 27}}));
  EXPECT_EQ(solo.levelRoot, engine::Resources::Load<engine::Template>(LevelConfig::LEVEL_ROOT_PATH));
  EXPECT_EQ(solo.pveLevelRoot, nullptr);
  // Outside test mode the cell template and the colour table come with the asset.
  EXPECT_EQ(solo.levelCellPrefab, nullptr);
  EXPECT_TRUE(solo.levelCellNumberColor.empty());

  LevelConfig races;
  races.PVE = true;
  EXPECT_TRUE(races.LoadResources(false));
  EXPECT_EQ(races.pveLevelRoot, engine::Resources::Load<engine::Template>(LevelConfig::PVE_ROOT_PATH));

  LevelConfig test;
  EXPECT_TRUE(test.LoadResources(true));
  EXPECT_EQ(test.levelCellPrefab, engine::Resources::Load<engine::Template>("Prefabs/LevelCell"));
  EXPECT_EQ(test.levelCellNumberColor.at("LevelCell_Grass"), "#FFFFFF");
}

TEST_F(LevelConfigLoading, ABadTableStopsBeforeTheRootTemplates) {
  Write("Configs/LevelPassTime.txt", "1\t25\n2\t2x7\n");
  LevelConfig c;
  // With races on, a null race root below can be put down to the early stop and not to the flag.
  c.PVE = true;
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(c.LoadResources(false));
  EXPECT_TRUE(cap->Contains("table \"LevelPassTime\" line 2: value \"2x7\" is not a whole number"));
  EXPECT_TRUE(cap->Contains("LevelConfig.LoadResources: stopped at the pass-time table \"Configs/LevelPassTime\""));
  // The first row was good, but a table with one bad row is dropped as a whole, so no half-filled
  // map is left.
  EXPECT_TRUE(c.levelPassTime.empty());
  EXPECT_EQ(c.levelRoot, nullptr);
  EXPECT_EQ(c.pveLevelRoot, nullptr);

  Write("Configs/LevelPassTime.txt", "1\t25\n");
  Write("Configs/LevelNumColor.txt", "a\t#000000\na\t#FFFFFF\n");
  // The pass-time table was already loaded from this path; clearing the cache makes the next load
  // read the rewritten file.
  engine::Resources::ClearCache();
  LevelConfig test;
  EXPECT_FALSE(test.LoadResources(true));
  EXPECT_TRUE(cap->Contains("stopped at the colour table \"Configs/LevelNumColor\""));
  // The pass-time file is valid by now, yet it is not applied when the colour table fails. That
  // table holds the key "a" twice, which is an error and not an overwrite.
  EXPECT_TRUE(test.levelPassTime.empty());
}

TEST_F(LevelConfigLoading, AMissingTableOrRootIsReported) {
  LevelConfig c;
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(c.LoadResources(false));  // no pass-time table at all
  EXPECT_TRUE(cap->Contains("Failed to load resource \"Configs/LevelPassTime\""));
  EXPECT_EQ(c.levelRoot, nullptr);

  Write("Configs/LevelPassTime.txt", "1\t25\n");
  // Reset removes the root template while the files stay on disk; the root folder must be set
  // again or the tables would be missing too.
  engine::Resources::Reset();
  engine::Resources::SetRoot(root.string());
  EXPECT_FALSE(c.LoadResources(false));  // tables fine, root template missing
  // A false result does not mean an untouched config: the pass times read before the missing
  // template remain in place.
  EXPECT_EQ(c.levelPassTime.size(), 1u);
  EXPECT_TRUE(cap->Contains("Failed to load resource \"Prefabs/Level/LevelRoot\""));
}

// The shipped catalogue, as the game loads it.
TEST(LevelConfigContent, ShippedCatalogueLoadsWithItsTablesAndBackgrounds) {
  engine::Resources::Reset();
  engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  RegisterContent();
  engine::ScopedLogCapture cap;
  engine::Runtime rt;
  auto request = engine::Resources::LoadAsync<LevelConfig>(rt, "Configs/LevelConfig");
  // Loading finishes during runtime frames, so the request is pumped for up to three of them; Get
  // is called after that.
  for (int i = 0; i < 3 && !request->isDone(); ++i) rt.Tick(1.0 / 60);
  auto config = request->Get<LevelConfig>();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->name, "LevelConfig");
  EXPECT_TRUE(config->GetPVE());
  EXPECT_EQ(config->LEVEL_MAP_COUNT, 5);
  EXPECT_EQ(config->NUMBER_OF_LEVELS_PRE_MAP, 10);
  EXPECT_EQ(config->GRID_CAPACITY, 14);
  ASSERT_GE(config->levelBgObj.size(), 6u);
  for (const auto& bg : config->levelBgObj) EXPECT_TRUE(bg);
  EXPECT_FALSE(config->levelObjTag.empty());
  EXPECT_FALSE(config->resetObjTag.empty());
  // Levels and obstacle groups are looked up by tag, so a shared tag would make one turn up in
  // place of the other.
  EXPECT_NE(config->levelObjTag, config->resetObjTag);

  ASSERT_TRUE(config->LoadResources(false));
  ASSERT_TRUE(config->levelRoot);
  ASSERT_TRUE(config->pveLevelRoot);
  ASSERT_EQ(config->levelPassTime.size(), 120u);
  // A std::map is sorted and has unique keys. With 120 entries, the first 1 and the last 120,
  // every level in between must be listed.
  EXPECT_EQ(config->levelPassTime.begin()->first, 1);
  EXPECT_EQ(config->levelPassTime.rbegin()->first, 120);
  // The first ten ride in 25 to 45 s; the three stars leave a second or two.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_GE(config->GetCurLevelPassTime(n), 25) << n;
    EXPECT_LE(config->GetCurLevelPassTime(n), 47) << n;
  }
  EXPECT_GT(config->GetCurLevelPassTime(120), config->GetCurLevelPassTime(1));

  // One colour per level cell sprite, each "#" and six hex digits.
  LevelConfig colours;
  colours.LoadResources(true);  // the cell template belongs to the level select and may be absent
  EXPECT_EQ(colours.levelCellNumberColor.size(), static_cast<size_t>(config->LEVEL_MAP_COUNT));
  for (const auto& [sprite, colour] : colours.levelCellNumberColor) {
    EXPECT_EQ(colour.size(), 7u) << sprite;
    EXPECT_EQ(colour[0], '#') << sprite;
    // The search starts at index 1 to skip the "#"; npos means that no character other than a hex
    // digit follows.
    EXPECT_EQ(colour.find_first_not_of("0123456789ABCDEFabcdef", 1), std::string::npos) << sprite;
  }
  // The capture has been open since before the catalogue was requested, so this covers the tables
  // read for both configs.
  EXPECT_FALSE(cap->Contains("TXT2Dictionary"));
  engine::Resources::Reset();
}

}  // namespace
