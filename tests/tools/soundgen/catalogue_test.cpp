/*
 * Checks the checked-in clip table against the sound tool that writes it and against the names and
 * positions the game relies on. The first tests run the tool and compare its table and its clip
 * list with the checked-in file. Because that file is held equal to the tool's output, the later
 * tests read just the file and check what it says: names resolve to clips, lists are long enough,
 * looping clips are marked as loops, and the by-index list has the right voices in place. No audio
 * is opened here; these tests deal with the table alone.
 */
#include "tools/soundgen/catalogue.h"

#include "support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace soundgen_test;

namespace {

// Every clip the game plays by name.
const std::vector<std::string> kGameClipNames{
    "UI_Click_Button",     "UI_Coin",           "UI_CoinCounting_Text", "UI_Lottery_Wheel",
    "UI_Start_CountDown",  "UI_Star",           "UI_Clock",             "SFX_MatchSuccess",
    "SFX_Count",           "SFX_Unlock",        "SFX_GameWin",          "SFX_Fireworks",
    "SFX_Salute",          "SFX_GameOver",      "SFX_Pass_CheckPoint",  "SFX_Explosion",
    "SFX_Pass_FireRing",   "SFX_LiftUP",        "SFX_StoneDown",        "SFX_RotatingDevice",
    "SFX_Impact_Water",    "SFX_Impact_Metal",  "SFX_Impact_Wood",      "SFX_Impact_WoodBarrel",
    "SFX_Truck_sound",     "SFX_Cheer",
};

// The clip table's lists with the fewest clips each must hold.
const std::map<std::string, std::size_t> kListMinimum{
    {"_GameSceneBgm", 2}, {"_Dead_Male", 2}, {"_Dead_Female", 2}, {"_Flip_Male", 2}, {"_Flip_Female", 2},
    {"_Fly_Male", 2},     {"_Fly_Female", 2}, {"_Grass", 2},       {"_Snow", 2},      {"_Sand", 2},
    {"_Volcanic", 2},     {"_Beach", 2},     {"_Wood_Touch", 2},  {"_Matel_Touch", 2}, {"_GasUP", 1},
    {"_EngineUP", 1},     {"_Drive", 1},     {"_Idle", 1},        {"_Brake", 1},     {"audioClips", 26},
};

// Gathers the names into a set, so a duplicate name would vanish here without notice; the distinct
// file check further down covers that, as each file stem must equal its clip's name.
std::set<std::string> ClipNames(const nlohmann::json& table) {
  std::set<std::string> names;
  for (const auto& c : table.at("clips")) names.insert(c.at("name").get<std::string>());
  return names;
}

}  // namespace

// The check hands back its result as text, so a mismatch prints that text in the failure message.
TEST(soundgenCatalogue, TheToolsTableIsConsistent) { EXPECT_EQ(soundgen::CheckCatalogue(), ""); }

// Order inside arrays still counts in this comparison, which matters for clipList, where a clip's
// position carries meaning.
TEST(soundgenCatalogue, CheckedInClipTableIsWhatTheToolWrites) {
  const ToolRun run = RunTool({"--table"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json fromTool = ParseJson(run.out);
  const nlohmann::json checkedIn = ReadClipTable();
  // Compared as documents: whitespace and key order do not matter, content does.
  EXPECT_EQ(checkedIn, fromTool) << "regenerate resources/Configs/AudioClipData.json with `soundgen --table`";
}

// The printed lines are kept both as a list and as a set: a smaller set means a repeated name, and
// comparing the set with the table's names finds missing and extra ones.
TEST(soundgenCatalogue, ListModePrintsEveryClipOfTheTableOnce) {
  const ToolRun run = RunTool({"--list"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  std::istringstream lines(run.out);
  std::vector<std::string> listed;
  for (std::string line; std::getline(lines, line);) listed.push_back(line);
  const std::set<std::string> unique(listed.begin(), listed.end());
  EXPECT_EQ(unique.size(), listed.size()) << "a name is listed twice";
  EXPECT_EQ(unique, ClipNames(ReadClipTable()));
}

// The check runs one way: audioClips may hold more names than the game's list, but may not lack
// one of them.
TEST(soundgenCatalogue, EveryNameTheGamePlaysIsANamedEffect) {
  const nlohmann::json table = ReadClipTable();
  std::set<std::string> named;
  for (const auto& n : table.at("audioClips")) named.insert(n.get<std::string>());
  for (const std::string& name : kGameClipNames) EXPECT_TRUE(named.count(name)) << name << " is missing";
}

TEST(soundgenCatalogue, ListsAreFilledWithKnownClipsAndFilesAreDistinct) {
  const nlohmann::json table = ReadClipTable();
  EXPECT_EQ(table.at("folder"), "Audio");
  const std::set<std::string> names = ClipNames(table);
  std::set<std::string> files;
  for (const auto& c : table.at("clips")) {
    const std::string file = c.at("file");
    // insert reports false when the file is already in the set, so two clips sharing one file are
    // caught at the second.
    EXPECT_TRUE(files.insert(file).second) << file << " is used twice";
    // The game names a clip after its file, so the stem must be the clip's name.
    EXPECT_EQ(std::filesystem::path(file).stem().string(), c.at("name").get<std::string>());
    EXPECT_EQ(std::filesystem::path(file).extension(), ".wav");
    EXPECT_TRUE(c.at("channels") == 1 || c.at("channels") == 2) << file;
    EXPECT_TRUE(c.at("loop").is_boolean()) << file;
  }
  // These two keys hold a single clip name as a string, unlike the keys below, which hold arrays.
  for (const char* single : {"_MainSceneBgm", "_CoinCounting"}) {
    ASSERT_TRUE(table.at(single).is_string()) << single;
    EXPECT_TRUE(names.count(table.at(single).get<std::string>())) << single;
  }
  EXPECT_EQ(table.at("_CoinCounting"), "UI_CoinCounting_Text");
  // The numbers are lower limits, so lists may grow without a change here. The 26 for audioClips
  // equals the number of names in kGameClipNames.
  for (const auto& [key, minimum] : kListMinimum) {
    ASSERT_TRUE(table.contains(key)) << key;
    const auto& list = table.at(key);
    ASSERT_TRUE(list.is_array()) << key;
    EXPECT_GE(list.size(), minimum) << key;
    // The set starts afresh for each key: a clip may appear in several lists, but not twice in the
    // same one.
    std::set<std::string> seen;
    for (const auto& n : list) {
      EXPECT_TRUE(names.count(n.get<std::string>())) << key << " names unknown clip " << n;
      EXPECT_TRUE(seen.insert(n.get<std::string>()).second) << key << " names " << n << " twice";
    }
  }
  // Loops the game starts looping must be made as loops.
  std::map<std::string, bool> loops;
  // Indexes the loop flag by clip name. The lookups below use at(), which throws for an unknown
  // name and so fails the test instead of quietly adding a false entry.
  for (const auto& c : table.at("clips")) loops[c.at("name")] = c.at("loop");
  EXPECT_TRUE(loops.at(table.at("_MainSceneBgm")));
  for (const char* key : {"_GameSceneBgm", "_Drive", "_Idle", "_Brake"}) {
    for (const auto& n : table.at(key)) EXPECT_TRUE(loops.at(n)) << n << " in " << key;
  }
  for (const char* name : {"UI_CoinCounting_Text", "UI_Clock"}) EXPECT_TRUE(loops.at(name)) << name;
}

TEST(soundgenCatalogue, ByIndexListPutsTheVoicesWhereTheManagerLooksForThem) {
  const nlohmann::json table = ReadClipTable();
  const auto& list = table.at("clipList");
  // The size must be exact and the check must be fatal: the lookups below index the array
  // directly, and reading past the end of a const JSON array is undefined. With 41 entries the
  // valid indices are 0 to 40, and the highest used here is 36.
  ASSERT_EQ(list.size(), 41u);
  const std::set<std::string> names = ClipNames(table);
  for (const auto& n : list) EXPECT_TRUE(names.count(n.get<std::string>())) << n;
  // Tells whether the clip at a given position also belongs to the named list, so the voices can
  // be swapped for others of the same kind without changing this test.
  auto in = [&](const char* key, std::size_t index) {
    for (const auto& n : table.at(key)) {
      if (n == list[index]) return true;
    }
    return false;
  };
  EXPECT_TRUE(in("_Flip_Male", 12));
  EXPECT_TRUE(in("_Flip_Male", 18));
  // Positions 12 and 18 both come from _Flip_Male, so the two checks above would also pass with
  // one clip in both places.
  EXPECT_NE(list[12], list[18]) << "the alternating flip voices are the same clip";
  EXPECT_TRUE(in("_Flip_Female", 33));
  EXPECT_TRUE(in("_Fly_Male", 13));
  EXPECT_TRUE(in("_Fly_Female", 36));
}
