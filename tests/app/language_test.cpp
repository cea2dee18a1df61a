// The player's language through the built game: the first launch follows the locale, the
// choice is stored, and the settings switch it.
#include "binary_fixture.h"

#include <cstdlib>

namespace {

class LanguageAppTest : public BinaryTest {
 protected:
  // The locale the game is started under; nothing else of the machine's.
  static void Locale(const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    if (*lang) {
      setenv("LANG", lang, 1);
    } else {
      unsetenv("LANG");
    }
  }
};

TEST_F(LanguageAppTest, AFirstLaunchTakesTheLocalesLanguageAndKeepsIt) {
  struct Case {
    const char* lang;
    const char* stored;
  };
  for (const Case& c : {Case{"zh_CN.UTF-8", "zh"}, Case{"en_US.UTF-8", "en"}, Case{"C", "en"}, Case{"", "en"}}) {
    Locale(c.lang);
    const RunResult run = Play("--seconds 0.2 --print-prefs");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PrintedPrefs(run.output)["Language"], c.stored) << "LANG=" << c.lang;
    EXPECT_NE(RunLog().find(std::string("Language: ") + c.stored + " (first launch"), std::string::npos) << c.lang;
  }
  // A later launch under another locale keeps what the first one chose.
  Locale("zh_CN.UTF-8");
  const RunResult again = Run("--headless --seconds 0.2 --print-prefs --prefs " + Path("prefs"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(PrintedPrefs(again.output)["Language"], "en");
}

TEST_F(LanguageAppTest, TheSettingsInTheMenuSwitchTheLanguageAndTheChoiceIsStored) {
  Locale("en_US.UTF-8");
  const std::string script =
      "at 1.5 tap Canvas/MainPanel/SetBtn\n"
      "at 2.0 tap Canvas/SetPanel/Card/LanguageZh\n"
      "at 2.4 tap Canvas/SetPanel/Card/CloseBtn\n";
  const RunResult run = Play("--seconds 3 --print-prefs", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PrintedPrefs(run.output)["Language"], "zh");
  const std::string log = RunLog();
  EXPECT_NE(log.find("Language: en (first launch"), std::string::npos);
  EXPECT_NE(log.find("Language: zh"), std::string::npos);
}

}  // namespace
