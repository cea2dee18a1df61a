// The player's language: chosen from the locale at the first launch, kept in the store,
// switched from the settings.
#include "../state/state_fixture.h"

#include "game/texts/language_setting.h"

namespace {

using engine::PlayerPrefs;

class LanguageSettingTest : public StateTest {};

// Each case wipes the stored preferences first, so each one counts as a first launch. The choice
// has to be returned, stored as a code and logged.
TEST_F(LanguageSettingTest, TheFirstLaunchFollowsTheLocaleAndStoresTheChoice) {
  struct Case {
    LocaleVariables locale;
    Language expected;
    const char* stored;
  };
  // In the last case the first variable is set to "C", which decides on its own, so the Chinese
  // value behind it is not looked at.
  const Case cases[] = {
      {{"", "", "zh_CN.UTF-8"}, Language::Chinese, "zh"},
      {{"", "", "en_US.UTF-8"}, Language::English, "en"},
      {{"", "", ""}, Language::English, "en"},
      {{"C", "", "zh_CN.UTF-8"}, Language::English, "en"},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    engine::ScopedLogCapture cap;
    EXPECT_EQ(LoadLanguageSetting(c.locale), c.expected) << c.locale.lang;
    EXPECT_EQ(PlayerPrefs::GetString(kLanguagePref), c.stored) << c.locale.lang;
    EXPECT_TRUE(cap->Contains(std::string("Language: ") + c.stored + " (first launch")) << c.locale.lang;
  }
}

TEST_F(LanguageSettingTest, AStoredChoiceWinsOverTheLocaleAndAnUnknownOneIsChosenAgain) {
  PlayerPrefs::SetString(kLanguagePref, "en");
  EXPECT_EQ(LoadLanguageSetting({"", "", "zh_CN.UTF-8"}), Language::English);
  PlayerPrefs::SetString(kLanguagePref, "zh");
  EXPECT_EQ(LoadLanguageSetting({"", "", "en_US.UTF-8"}), Language::Chinese);

  // "fr" is no code the game knows, so it counts as no choice. The locale decides again and the
  // new code replaces the bad one, which keeps the next launch from meeting it again.
  PlayerPrefs::SetString(kLanguagePref, "fr");
  engine::ScopedLogCapture cap;
  EXPECT_EQ(LoadLanguageSetting({"", "", "zh_TW"}), Language::Chinese);
  EXPECT_TRUE(cap->Contains("Language: stored \"fr\" is neither \"en\" nor \"zh\"; choosing again from the locale"));
  EXPECT_EQ(PlayerPrefs::GetString(kLanguagePref), "zh") << "rewritten";
  // The key now holds a number, so reading it as text gives no known code and the locale decides
  // here as well.
  PlayerPrefs::SetInt(kLanguagePref, 1);  // a number where the text should be
  EXPECT_EQ(LoadLanguageSetting({"", "", "en_US"}), Language::English);
}

TEST_F(LanguageSettingTest, TheGameStateStartsInTheStoredOrTheLocalesLanguage) {
  {
    // The locale has to be in place while Boot runs. The block limits it to this launch, so the
    // next one can set its own.
    const ScopedLocale locale("", "", "zh_CN.UTF-8");
    Boot();
    EXPECT_FALSE(GlobalValuesManager::isEnglish);
    EXPECT_FALSE(GlobalValuesManager::instance->IsEnglish);
    EXPECT_EQ(PlayerPrefs::GetString(kLanguagePref), "zh");
  }
  Quit();
  {
    // The next launch keeps the first choice, whatever the locale says now.
    const ScopedLocale locale("en_US.UTF-8", "", "");
    Boot();
    EXPECT_FALSE(GlobalValuesManager::isEnglish);
  }
  Quit();
  // Stored preferences outlive Quit, so without this the third launch would still find the "zh" of
  // the first.
  PlayerPrefs::DeleteAll();
  {
    const ScopedLocale locale("", "", "");
    Boot();
    EXPECT_TRUE(GlobalValuesManager::isEnglish) << "no locale at all: English";
    EXPECT_TRUE(GlobalValuesManager::instance->IsEnglish);
  }
}

// The language is held in three places: the static flag, the field on the instance and the stored
// code. Each switch must change them together.
TEST_F(LanguageSettingTest, SwitchingSetsTheRecordAndStoresIt) {
  GlobalValuesManager* g = Boot();
  // The round ends in Chinese because the restart below checks for it. English would prove less,
  // as it is also what a launch without any locale gives.
  for (const Language l : {Language::Chinese, Language::English, Language::Chinese}) {
    SetLanguage(l);
    EXPECT_EQ(GlobalValuesManager::isEnglish, l == Language::English);
    EXPECT_EQ(g->IsEnglish, l == Language::English);
    EXPECT_EQ(PlayerPrefs::GetString(kLanguagePref), LanguageCode(l));
  }
  Quit();
  Boot();
  EXPECT_FALSE(GlobalValuesManager::isEnglish) << "the last choice is what the next run starts in";
}

}  // namespace
