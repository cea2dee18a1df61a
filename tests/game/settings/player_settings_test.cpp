// The player's settings in the preference store: through a restart, what a damaged store
// gives, and that a first launch writes nothing of its own.
#include "game/settings/player_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"

namespace {

using engine::PlayerPrefs;

// Each test works on a real store file in a folder of its own. Launch and Quit together make a
// restart, with the file as the only thing that carries over.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test runs going on at the same time out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("rampline_settings_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run is removed first.
    std::filesystem::remove_all(dir);
    settings::ResetForTests();
  }
  void TearDown() override {
    // The store is let go before its folder is deleted, so the file is not removed while still in
    // use.
    PlayerPrefs::Use(nullptr);
    settings::ResetForTests();
    std::filesystem::remove_all(dir);
  }
  // The game starting: the store file opened, the settings read from it.
  PlayerSettings Launch() {
    // SetUp only removes the folder, so on a first launch the store is opened at a path whose
    // folder does not exist yet.
    PlayerPrefs::Use(engine::PrefsStore::Open((dir / "prefs.sqlite3").string()));
    return settings::Load();
  }
  // The game going away: nothing kept in memory.
  void Quit() {
    // Both the store and the settings in memory are dropped; if either stayed, the next Launch
    // could pass without reading the file.
    PlayerPrefs::Use(nullptr);
    settings::ResetForTests();
  }

  std::filesystem::path dir;
};

TEST_F(PlayerSettingsTest, ChosenSettingsSurviveARestart) {
  EXPECT_EQ(Launch(), PlayerSettings{});
  settings::SetMusicVolume(0.3f);
  // Zero is a real choice and must come back as zero, not be taken for a missing value.
  settings::SetEffectsVolume(0.0f);
  settings::SetScreenShake(false);
  settings::SetUiScale(120);
  settings::SetFullscreen(true);
  settings::SetHighContrastHud(true);
  const PlayerSettings chosen = settings::Current();
  Quit();

  const PlayerSettings reopened = Launch();
  EXPECT_EQ(reopened, chosen);
  // The comparison with the earlier copy would also hold if a setter had done nothing, so each
  // chosen value is checked by itself.
  EXPECT_FLOAT_EQ(reopened.musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(reopened.effectsVolume, 0.0f);
  EXPECT_FALSE(reopened.screenShake);
  EXPECT_EQ(reopened.uiScale, 120);
  EXPECT_TRUE(reopened.fullscreen);
  EXPECT_TRUE(reopened.highContrastHud);
  EXPECT_EQ(settings::Current(), chosen) << "what was read is what is in force";
}

TEST_F(PlayerSettingsTest, AFirstLaunchUsesTheDefaultsAndWritesNoKey) {
  engine::ScopedLogCapture cap;
  const PlayerSettings s = Launch();
  EXPECT_EQ(s, PlayerSettings{});
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f) << "music as loud as it always was until the player says otherwise";
  EXPECT_EQ(s.uiScale, 100);
  EXPECT_TRUE(s.screenShake);
  EXPECT_FALSE(s.fullscreen);
  // Reading the defaults must not store them: only a choice by the player or a repair puts a key
  // there.
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
  EXPECT_FALSE(cap->Contains("Settings:"));
}

TEST_F(PlayerSettingsTest, SettersKeepValuesInRangeAndOnTheScaleSteps) {
  Launch();
  struct Case {
    int asked;
    int stored;
  };
  // The scale moves in steps of 10 from 90 to 130, and a value halfway goes up: 104 gives 100 and
  // 105 gives 110. Values outside the range stop at its ends, so 500 gives 130 and -40 gives 90.
  for (const Case c : {Case{100, 100}, Case{104, 100}, Case{105, 110}, Case{130, 130}, Case{131, 130}, Case{500, 130},
                       Case{89, 90}, Case{-40, 90}}) {
    settings::SetUiScale(c.asked);
    EXPECT_EQ(settings::Current().uiScale, c.stored) << c.asked;
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSettings::kUiScaleKey), c.stored) << c.asked;
  }
  settings::SetMusicVolume(1.7f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PlayerSettings::kMusicVolumeKey), 1.0f);
  settings::SetEffectsVolume(-0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PlayerSettings::kEffectsVolumeKey), 0.0f);
  settings::SetEffectsVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(settings::Current().effectsVolume, 0.0f) << "NaN changes nothing";
}

// What a damaged or hand-edited store holds, and what the game makes of it.
struct Damage {
  std::string_view key;
  enum { Int, Float } type;
  // A double holds both kinds of stored value, and the fractions in the table are exact in a float
  // too, so they compare equal after the round trip.
  double stored;
  double expected;  // in force and written back
};

TEST_F(PlayerSettingsTest, OutOfRangeStoredSettingsAreRepairedWithAWarningAndWrittenBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Numbers out of range go to the nearest end, and a NaN volume to the default of 1. A flag other
  // than 0 or 1 is not read as true but falls back to a fixed value: 5 gives 1 for screen shake,
  // while 2 gives 0 for the high-contrast HUD.
  const Damage cases[] = {
      {PlayerSettings::kMusicVolumeKey, Damage::Float, 1.5, 1.0},
      {PlayerSettings::kMusicVolumeKey, Damage::Float, -3.0, 0.0},
      {PlayerSettings::kMusicVolumeKey, Damage::Float, nan, 1.0},
      {PlayerSettings::kMusicVolumeKey, Damage::Float, 0.25, 0.25},
      {PlayerSettings::kEffectsVolumeKey, Damage::Float, 7.0, 1.0},
      {PlayerSettings::kEffectsVolumeKey, Damage::Float, 0.0, 0.0},
      {PlayerSettings::kUiScaleKey, Damage::Int, 400, 130},
      {PlayerSettings::kUiScaleKey, Damage::Int, 0, 90},
      {PlayerSettings::kUiScaleKey, Damage::Int, 117, 120},
      {PlayerSettings::kUiScaleKey, Damage::Int, 90, 90},
      {PlayerSettings::kScreenShakeKey, Damage::Int, 5, 1},
      {PlayerSettings::kScreenShakeKey, Damage::Int, 0, 0},
      {PlayerSettings::kFullscreenKey, Damage::Int, -1, 0},
      {PlayerSettings::kHighContrastHudKey, Damage::Int, 2, 0},
      {PlayerSettings::kHighContrastHudKey, Damage::Int, 1, 1},
  };
  for (const Damage& c : cases) {
    // Every case starts from a new file, so a key repaired in an earlier case cannot affect this
    // one. The store is closed before the folder goes.
    Quit();
    std::filesystem::remove_all(dir);
    PlayerPrefs::Use(engine::PrefsStore::Open((dir / "prefs.sqlite3").string()));
    if (c.type == Damage::Float) {
      // Written straight to the store, because the setters would correct the value before it got
      // there.
      PlayerPrefs::SetFloat(c.key, static_cast<float>(c.stored));
    } else {
      PlayerPrefs::SetInt(c.key, static_cast<int>(c.stored));
    }
    PlayerPrefs::Use(nullptr);

    engine::ScopedLogCapture cap;
    const PlayerSettings s = Launch();
    // NaN equals nothing, so its case counts as repaired. Where the stored value was already good,
    // as with 0.25, the warning must be absent.
    const bool repaired = !(c.stored == c.expected);
    EXPECT_EQ(cap->Contains(std::string("Settings: stored ") + std::string(c.key)), repaired)
        << c.key << "=" << c.stored;
    double inForce = 0.0;
    if (c.key == PlayerSettings::kMusicVolumeKey) inForce = s.musicVolume;
    if (c.key == PlayerSettings::kEffectsVolumeKey) inForce = s.effectsVolume;
    if (c.key == PlayerSettings::kUiScaleKey) inForce = s.uiScale;
    if (c.key == PlayerSettings::kScreenShakeKey) inForce = s.screenShake;
    if (c.key == PlayerSettings::kFullscreenKey) inForce = s.fullscreen;
    if (c.key == PlayerSettings::kHighContrastHudKey) inForce = s.highContrastHud;
    EXPECT_DOUBLE_EQ(inForce, c.expected) << c.key << "=" << c.stored;
    // The fallback of -9 is no expected value in the table, so a key that has gone missing fails
    // the check.
    const double written =
        c.type == Damage::Float ? PlayerPrefs::GetFloat(c.key, -9.0f) : PlayerPrefs::GetInt(c.key, -9);
    EXPECT_DOUBLE_EQ(written, c.expected) << c.key << "=" << c.stored << ": the store agrees with the game";
  }
}

TEST_F(PlayerSettingsTest, FullscreenReachesTheWindowThroughItsHookAtLoadAndOnChange) {
  std::vector<bool> asked;
  settings::SetFullscreenHook([&asked](bool on) { asked.push_back(on); });
  PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  // Stored before Load, which has to pass the value on to the hook; this is the first entry in the
  // list, and the setter adds the second.
  PlayerPrefs::SetInt(PlayerSettings::kFullscreenKey, 1);
  settings::Load();
  settings::SetFullscreen(false);
  settings::SetMusicVolume(0.5f);  // not the window's business
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  // The hook refers to a local variable, so it must be gone before the test returns. Clearing it
  // here also leaves the next call without a window to reach.
  settings::SetFullscreenHook(nullptr);
  settings::SetFullscreen(true);  // headless: stored only
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerSettings::kFullscreenKey), 1);
}

}  // namespace
