// Start-up of the global state: keys and defaults, saved progress, stored values out of
// range, test mode, the configuration-driven offer periods and the catalogue load.
#include "state_fixture.h"

#include "content/register_content.h"

namespace {

using engine::PlayerPrefs;

// Starts the game on prepared preferences and checks what reaches the global record and what is
// written back. Creation reads the switches and the offer periods; the frames after it load and
// repair the progress, apply the daily reset and bring in the level catalogue. Tests therefore
// store their values before Boot, tick, and then compare. Quit followed by Boot acts as another
// launch, since the preference store outlives the runtime and the static state.
class SavedProgressTest : public StateTest {};

TEST_F(SavedProgressTest, AFreshInstallCreatesEveryKeyWithItsDefaultAndResetsTheDayOnce) {
  // Fixes the locale so the stored language does not depend on the machine running the test; with
  // this German one it is still en.
  const ScopedLocale locale("", "", "de_DE.UTF-8");
  Boot();
  // Creation reads the switches; the progress keys wait for the first frame.
  EXPECT_TRUE(PlayerPrefs::HasKey("SoundOn"));
  EXPECT_TRUE(PlayerPrefs::HasKey("VibrationOn"));
  EXPECT_TRUE(PlayerPrefs::HasKey("RotationCount"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));

  Frames(5);
  // Without a reset date the first launch counts as a new day, so the starting single free spin
  // becomes 1 + 1 = 2.
  const std::map<std::string, std::string> expected = {
      {"ChoseBike", "0"},        {"ChoseCharacter", "0"},   {"Coin", "0"},
      {"CurrentLevel", "1"},     {"CurrentPVELevel", "1"},  {"FreeCount", "2"},
      {"Language", "en"},        {"LastResetDate", "2024-12-23 12:00:00"},
      {"Lotterynumber", "0"},
      {"PassedLevelCount", "0"}, {"ResetDays", "2024-12-23"}, {"RotationCount", "0"},    {"SoundOn", "1"},
      {"UnlockBike2", "0"},      {"UnlockBike3", "0"},      {"UnlockBike4", "0"},
      {"UnlockBike5", "0"},      {"UnlockCharacter2", "0"}, {"UnlockCharacter3", "0"},
      {"UnlockCharacter4", "0"}, {"UnlockCharacter5", "0"}, {"UnlockLevel", "1"},
      {"VibrationOn", "1"},
  };
  // Compares the whole store, so an unexpected extra key fails as surely as a missing one.
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(store->Entries().size(), expected.size()) << "no sign-in date until the player signs in";

  using G = GlobalValuesManager;
  EXPECT_EQ(G::FreeCount, 2);
  EXPECT_EQ(G::Lotterynumber, 0);
  EXPECT_EQ(G::coin, 0);
  EXPECT_EQ(G::currentLevel, 1);
  EXPECT_EQ(G::unlockLevel, 1);
  EXPECT_EQ(G::choseBike, 0);
  EXPECT_EQ(G::choseCharacter, 0);
  EXPECT_EQ(G::maxLevel, LevelConfig::LEVEL_COUNT);
  EXPECT_TRUE(G::soundOn);
  EXPECT_TRUE(G::vibrationOn);
  EXPECT_EQ(G::shinTrialOpenChance, 2);
  EXPECT_EQ(G::battleJumpChance, 3);
  EXPECT_EQ(G::carTrialOpenChance, 4);
  EXPECT_EQ(G::instance->ChoseBike, 0);
}

TEST_F(SavedProgressTest, ASecondRunTheSameDayChangesNothing) {
  Boot();
  Frames(3);
  const auto afterFirstRun = Stored();
  Quit();

  // Nine and a half hours later but still the same calendar day, which is what decides. The stored
  // reset time also has to stay at 12:00:00.
  SetNow(LocalTime(2024, 12, 23, 21, 30));
  Boot();
  Frames(10);
  EXPECT_EQ(Stored(), afterFirstRun);
  EXPECT_EQ(GlobalValuesManager::FreeCount, 2);
}

TEST_F(SavedProgressTest, AStoredEarlierDayGivesOneMoreFreeSpinAndClearsTodaysSpins) {
  PlayerPrefs::SetInt("FreeCount", 3);
  PlayerPrefs::SetInt("Lotterynumber", 7);
  // Three days back, yet the gain is one spin, 3 + 1 = 4, while the daily count of 7 drops to 0.
  PlayerPrefs::SetString("LastResetDate", "2024-12-20 09:00:00");
  Boot();
  Frames(4);
  EXPECT_EQ(GlobalValuesManager::FreeCount, 4) << "free spins add up, one per new day, whatever the gap";
  EXPECT_EQ(GlobalValuesManager::Lotterynumber, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("FreeCount"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Lotterynumber"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2024-12-23 12:00:00");
}

TEST_F(SavedProgressTest, AnUnreadableResetDateCountsAsANewDay) {
  // Two of these carry a plausible date with one bad part: 30 February does not exist, and hour 25
  // spoils a text whose day is today's. The last stores a number where a text is expected.
  const std::function<void()> damaged[] = {
      [] { PlayerPrefs::SetString("LastResetDate", "garbage"); },
      [] { PlayerPrefs::SetString("LastResetDate", ""); },
      [] { PlayerPrefs::SetString("LastResetDate", "2024-02-30 10:00:00"); },
      [] { PlayerPrefs::SetString("LastResetDate", "2024-12-23 25:61:00"); },
      [] { PlayerPrefs::SetInt("LastResetDate", 20241223); },
  };
  for (const auto& damage : damaged) {
    // Quit ends the previous round but keeps the store, so DeleteAll has to follow. The damage
    // comes after that, or it would be wiped, and before Boot, which has to meet it.
    Quit();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("FreeCount", 5);
    PlayerPrefs::SetInt("Lotterynumber", 3);
    damage();
    Boot();
    Frames(3);
    EXPECT_EQ(GlobalValuesManager::FreeCount, 6);
    EXPECT_EQ(GlobalValuesManager::Lotterynumber, 0);
    EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2024-12-23 12:00:00") << "rewritten in readable form";
  }
}

TEST_F(SavedProgressTest, StoredProgressIsLoaded) {
  const std::map<std::string, int> saved = {{"Coin", 1500},          {"CurrentLevel", 7},  {"UnlockLevel", 9},
                                            {"PassedLevelCount", 8}, {"CurrentPVELevel", 3}, {"ChoseBike", 2},
                                            {"ChoseCharacter", 3},   {"SoundOn", 0},      {"VibrationOn", 0},
                                            {"RotationCount", 4}};
  for (const auto& [k, v] : saved) PlayerPrefs::SetInt(k, v);
  auto* gvm = Boot();
  Frames();
  using G = GlobalValuesManager;
  EXPECT_EQ(G::coin, 1500);
  EXPECT_EQ(G::currentLevel, 7);
  EXPECT_EQ(G::unlockLevel, 9);
  EXPECT_EQ(G::passLevel, 8);
  EXPECT_EQ(G::currentPVELevel, 3);
  EXPECT_EQ(G::choseBike, 2);
  EXPECT_EQ(G::choseCharacter, 3);
  EXPECT_FALSE(G::soundOn);
  EXPECT_FALSE(G::vibrationOn);
  EXPECT_EQ(G::rotationCount, 4);
  EXPECT_EQ(gvm->ChoseBike, 2);
  // Rider 3 comes from the saved ChoseCharacter, so this also shows that the gender was worked out
  // after the progress was loaded.
  EXPECT_EQ(G::gender, 1) << "rider 3 is female; the gender follows the chosen rider every frame";
  EXPECT_EQ(gvm->Gender, 1);
  // Loading valid progress must not rewrite it.
  for (const auto& [k, v] : saved) EXPECT_EQ(PlayerPrefs::GetInt(k), v) << k;
}

// One stored value and the record field it ends up in. The field is a static member, so the
// pointer stays valid while managers come and go between rounds.
struct RangeCase {
  const char* key;
  int stored;
  int* field;
  int expected;
};

TEST_F(SavedProgressTest, StoredIndexesOutOfRangeAreRepairedBeforeAnythingUsesThem) {
  using G = GlobalValuesManager;
  // A bike or rider outside 0 to 4 becomes 0, and a negative coin total becomes 0. UnlockLevel
  // goes to the nearer end, 500 to 120 and -3 to 1. CurrentLevel falls back to the unlocked level
  // instead, which is why 0 and 500 both give 9. Edge values such as bike 4 and level 120 stay.
  const RangeCase cases[] = {
      {"ChoseBike", 9, &G::choseBike, 0},          {"ChoseBike", -2, &G::choseBike, 0},
      {"ChoseBike", 4, &G::choseBike, 4},          {"ChoseCharacter", -1, &G::choseCharacter, 0},
      {"ChoseCharacter", 5, &G::choseCharacter, 0}, {"CurrentLevel", 0, &G::currentLevel, 9},
      {"CurrentLevel", 500, &G::currentLevel, 9},  {"CurrentLevel", 120, &G::currentLevel, 120},
      {"UnlockLevel", 500, &G::unlockLevel, 120},  {"UnlockLevel", -3, &G::unlockLevel, 1},
      {"Coin", -250, &G::coin, 0},                 {"Coin", -1, &G::coin, 0},
      {"Coin", 0, &G::coin, 0},                    {"Coin", 2000000000, &G::coin, 2000000000},
  };
  for (const RangeCase& c : cases) {
    Quit();
    PlayerPrefs::DeleteAll();
    // Gives CurrentLevel something to fall back to; when the case is about UnlockLevel itself, the
    // next line overwrites it.
    PlayerPrefs::SetInt("UnlockLevel", 9);
    PlayerPrefs::SetInt(c.key, c.stored);
    engine::ScopedLogCapture cap;
    Boot();
    Frames();
    EXPECT_EQ(*c.field, c.expected) << c.key << "=" << c.stored;
    // The repair is written back, so the next launch reads a good value.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.expected) << c.key << "=" << c.stored;
    // The log line has to appear exactly when the value was changed.
    EXPECT_EQ(cap->Contains(std::string("stored ") + c.key), c.stored != c.expected) << c.key << "=" << c.stored;
  }
  EXPECT_EQ(GlobalValuesManager::instance->ChoseBike, GlobalValuesManager::choseBike);
}

TEST_F(SavedProgressTest, TestModeUnlocksEverythingAndStartsAtTheChosenLevel) {
  // The editor values are set before anything has ticked, so test mode is already on when the
  // first frame loads the progress.
  auto* gvm = Boot([](GlobalValuesManager& g) {
    g.IsTest = true;
    g.CurrentLevel = 12;
  });
  Frames();
  using G = GlobalValuesManager;
  EXPECT_TRUE(G::isTest);
  EXPECT_EQ(G::coin, 9999999);
  EXPECT_EQ(G::unlockLevel, 120);
  EXPECT_EQ(G::currentLevel, 12);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 12);
  EXPECT_EQ(gvm->UnlockLevel_test, 1) << "copied at creation, before the saved progress is read";
}

TEST_F(SavedProgressTest, OfferPeriodsComeFromTheServicesConfigurationPlusOne) {
  KxUtils::openAd = true;
  // Each period is the configured number plus one: 5 gives 6, and the text "0" is read as a number
  // and gives 1. This is set before Boot because creation reads it, and so no frame is needed
  // below.
  KxUtils::configJsonData = KxJson::parse(R"({"shinTrialOpenChance": 5, "carTrialOpenChance": "0"})");
  Boot();
  EXPECT_EQ(GlobalValuesManager::shinTrialOpenChance, 6);
  EXPECT_EQ(GlobalValuesManager::battleJumpChance, 3) << "missing: the default 2, plus one";
  EXPECT_EQ(GlobalValuesManager::carTrialOpenChance, 1);
}

TEST_F(SavedProgressTest, TheCatalogueArrivesAFrameOrMoreAfterCreation) {
  auto catalogue = std::make_shared<LevelConfig>();
  engine::Resources::RegisterAsset("Configs/LevelConfig", catalogue);
  engine::ScopedLogCapture cap;
  Boot();
  EXPECT_EQ(GlobalValuesManager::levelConfig, nullptr);
  Frames();
  EXPECT_EQ(GlobalValuesManager::levelConfig, nullptr) << "readers must cope with an empty catalogue at first";
  // Waits for at most five more frames, so the test does not depend on the exact loading time and
  // still ends if nothing arrives.
  for (int i = 0; i < 5 && !GlobalValuesManager::levelConfig; ++i) Frames();
  EXPECT_EQ(GlobalValuesManager::levelConfig, catalogue);
  EXPECT_TRUE(cap->Contains("LevelConfig"));
  EXPECT_FALSE(cap->Contains("Failed to load resource: Configs/LevelConfig"));
}

TEST_F(SavedProgressTest, TheShippedCatalogueLoadsThroughItsResourceLoader) {
  RegisterContent();  // the catalogue's loader and the templates it names
  Boot();
  for (int i = 0; i < 6 && !GlobalValuesManager::levelConfig; ++i) Frames();
  // Stops the test here on failure, because the next line dereferences the catalogue.
  ASSERT_NE(GlobalValuesManager::levelConfig, nullptr) << "resources/Configs/LevelConfig.json";
  EXPECT_FALSE(GlobalValuesManager::levelConfig->levelPassTime.empty()) << "its tables are read once it arrives";
}

TEST_F(SavedProgressTest, AMissingCatalogueIsLoggedAndLeftEmpty) {
  engine::ScopedLogCapture cap;
  Boot();
  Frames(5);
  EXPECT_EQ(GlobalValuesManager::levelConfig, nullptr);
  // One line after five frames shows that the failed load is not retried on every frame.
  EXPECT_EQ(cap->Count("Failed to load resource: Configs/LevelConfig"), 1);
  EXPECT_EQ(GlobalValuesManager::FreeCount, 2) << "the rest of the start-up goes on";
}

TEST_F(SavedProgressTest, LoadResourceAsyncHandsOverOtherAssetsToo) {
  auto text = std::make_shared<engine::TextAsset>();
  text->text = "hello";
  engine::Resources::RegisterAsset("Configs/Greeting", text);
  auto* gvm = Boot();
  std::shared_ptr<engine::TextAsset> got;
  bool called = false;
  bool missingCalled = false;
  // Starts out filled, so the null checked at the end can only come from the callback.
  std::shared_ptr<engine::TextAsset> missing = text;
  gvm->StartLoading<engine::TextAsset>("Configs/Greeting", [&](std::shared_ptr<engine::TextAsset> t) {
    called = true;
    got = std::move(t);
  });
  engine::ScopedLogCapture cap;
  gvm->StartLoading<engine::TextAsset>("Configs/Nothing", [&](std::shared_ptr<engine::TextAsset> t) {
    missingCalled = true;
    missing = std::move(t);
  });
  // Both callbacks write to locals of this test, so the loads have to finish while it is still
  // running.
  Frames(4);
  EXPECT_TRUE(called);
  EXPECT_EQ(got, text);
  EXPECT_TRUE(missingCalled) << "a failed load still answers, with nothing";
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(cap->Contains("Failed to load resource: Configs/Nothing"));
}

}  // namespace
