// The AI riders' names: one drawn index for all four colours, a redraw that may keep the
// last race's names, and the names as the player reads them in each language.
#include "game/race/ai/random_name_manager.h"

#include <algorithm>
#include <set>

#include "../riding/riding_world.h"
#include "engine/core/random.h"
#include "game/texts/texts.h"

namespace {

// The names and the drawn index are static, so they outlive the component and the test that made
// it. Resetting them on both sides keeps a draw made here from reaching another test, and
// unloading the texts makes each test start without tables left by an earlier one.
class RandomNameManagerTest : public RidingWorldTest {
 protected:
  void SetUp() override {
    RidingWorldTest::SetUp();
    RandomNameManager::ResetStaticState();
    Texts::Unload();
  }
  void TearDown() override {
    RandomNameManager::ResetStaticState();
    Texts::Unload();
    RidingWorldTest::TearDown();
  }
  // The tests read the static names straight after this returns, with no frame run in between, so
  // the first draw has to be done by the time the component is added.
  RandomNameManager* Make() {
    return engine::GameObject::Create("RandomNameManager")->AddComponent<RandomNameManager>();
  }
  // Looks up the current blue name in the blue list. A name that is not there gives the list's
  // size, which matches no valid index, so a comparison with the drawn index then fails.
  static int IndexOf(const RandomNameManager& m) {
    const auto& list = m.EnemyBlueNames;
    return static_cast<int>(std::find(list.begin(), list.end(), RandomNameManager::EnemyBlueName) - list.begin());
  }
};

TEST_F(RandomNameManagerTest, AllFourColoursTakeTheEntryAtOneDrawnIndex) {
  std::set<int> drawn;
  // Fixed seeds make the forty draws repeatable, and the reset before each one keeps the last
  // rider names from passing for a new draw.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    RandomNameManager::ResetStaticState();
    RandomNameManager* m = Make();
    const int i = RandomNameManager::randomNameIndex;
    // These two stop the test on a bad draw, because the index is used unchecked on the four lists
    // below.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 8);
    drawn.insert(i);
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(RandomNameManager::EnemyBlueName, m->EnemyBlueNames[k]);
    EXPECT_EQ(RandomNameManager::EnemyPurpleName, m->EnemyPurpleNames[k]);
    EXPECT_EQ(RandomNameManager::EnemyYellowName, m->EnemyYellowNames[k]);
    EXPECT_EQ(RandomNameManager::EnemyWhiteName, m->EnemyWhiteNames[k]);
    EXPECT_EQ(IndexOf(*m), i);
    engine::DestroyImmediate(&m->gameObject());
  }
  EXPECT_GT(drawn.size(), 4u) << "the draw moves";
}

TEST_F(RandomNameManagerTest, ARedrawOfMinusOneKeepsTheLastRacesNames) {
  RandomNameManager* m = Make();
  // A known start: entry 2 is Wilmeth in the blue list and Hedy in the white one.
  m->SetNames(2);
  EXPECT_EQ(RandomNameManager::EnemyBlueName, "Wilmeth");
  EXPECT_EQ(RandomNameManager::EnemyWhiteName, "Hedy");
  m->SetNames(-1);
  EXPECT_EQ(RandomNameManager::EnemyBlueName, "Wilmeth") << "kept";
  // The lists' last index is 7, so 8 is the first value past the end.
  m->SetNames(8);
  EXPECT_EQ(RandomNameManager::EnemyPurpleName, "Ella") << "outside the lists: kept";
  bool kept = false, changed = false;
  // The loop stops as soon as both outcomes have been seen; 200 seeds is only the upper limit.
  for (std::uint32_t seed = 1; seed <= 200 && !(kept && changed); ++seed) {
    engine::Random::InitState(seed);
    // Going back to entry 2 before each redraw means that a drawn -1 has to leave Wilmeth
    // standing, whatever the previous seed chose.
    m->SetNames(2);
    m->ReSetName();
    EXPECT_GE(RandomNameManager::randomNameIndex, -1);
    EXPECT_LE(RandomNameManager::randomNameIndex, 7);
    if (RandomNameManager::randomNameIndex == -1) {
      kept = true;
      EXPECT_EQ(RandomNameManager::EnemyBlueName, "Wilmeth");
    } else {
      // This means that a list index was drawn, not that the name differs: a redraw of 2 gives
      // Wilmeth again and still counts.
      changed = true;
      EXPECT_EQ(IndexOf(*m), RandomNameManager::randomNameIndex);
    }
  }
  EXPECT_TRUE(kept && changed) << "both outcomes of the redraw come up";
}

TEST_F(RandomNameManagerTest, ThePlayerReadsEveryNameFromTheTablesInTheirLanguage) {
  RandomNameManager* m = Make();
  struct Case {
    const char* name;
    bool english;
    const char* shown;
  };
  // A name without a text of its own, such as Nobody, comes back as it was given.
  for (const Case& c : {Case{"Eric", true, "Eric"}, Case{"Eric", false, "埃里克"}, Case{"Isabel", false, "伊莎贝尔"},
                        Case{"Phil", true, "Phil"}, Case{"Nobody", false, "Nobody"}}) {
    GlobalValuesManager::isEnglish = c.english;
    EXPECT_EQ(RandomNameManager::ShownName(c.name), c.shown) << c.name << " " << c.english;
  }
  // Every name of the four lists has its text in both tables.
  for (const auto* list : {&m->EnemyBlueNames, &m->EnemyPurpleNames, &m->EnemyYellowNames, &m->EnemyWhiteNames}) {
    for (const std::string& name : *list) {
      // The key is the prefix plus the name in lower case, so Eric is looked up as
      // race.rider.eric. The cast to unsigned char matters because tolower is undefined for
      // negative char values.
      std::string key = "race.rider.";
      for (char ch : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (Language lang : {Language::English, Language::Chinese}) {
        const auto table = Texts::Table(lang);
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->Has(key)) << key;
      }
    }
  }
}

}  // namespace
