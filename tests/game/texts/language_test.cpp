// Which language a first launch picks from the locale, and the codes languages are stored as.
#include "game/texts/language.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageForLocale, TheFirstSetVariableDecidesAndOnlyChineseLocalesGiveChinese) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {"", "", "", Language::English},                            // nothing set
      {"", "", "C", Language::English},                           // the plain C locale
      {"", "", "POSIX", Language::English},
      {"", "", "C.UTF-8", Language::English},
      {"", "", "en_US.UTF-8", Language::English},
      {"", "", "de_DE.UTF-8", Language::English},                 // a language without texts
      {"", "", "zh_CN.UTF-8", Language::Chinese},
      {"", "", "zh_TW.Big5", Language::Chinese},
      {"", "", "zh_HK", Language::Chinese},
      {"", "", "zh", Language::Chinese},
      {"", "", "zh.UTF-8", Language::Chinese},
      {"", "", "zh@pinyin", Language::Chinese},
      {"", "", "ZH_cn", Language::Chinese},                       // case does not matter
      {"", "", "zhx", Language::English},                         // a longer code is another language
      {"", "", "z", Language::English},
      {"", "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},      // LC_MESSAGES before LANG
      {"", "en_GB.UTF-8", "zh_CN.UTF-8", Language::English},
      {"zh_SG.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Chinese},  // LC_ALL before both
      {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
      {"", "", "zh_CN.UTF-8", Language::Chinese},                 // empty values count as unset
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageForLocale({c.lcAll, c.lcMessages, c.lang}), c.expected)
        << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
  }
}

TEST(LanguageForLocale, NamesTheValueThatDecided) {
  EXPECT_EQ(DecidingLocale({"", "", ""}), "");
  EXPECT_EQ(DecidingLocale({"", "fr_FR", "zh_CN"}), "fr_FR");
  EXPECT_EQ(DecidingLocale({"C", "fr_FR", "zh_CN"}), "C");
}

TEST(LanguageCodes, EachLanguageReadsBackFromItsCodeAndNothingElseDoes) {
  for (const Language l : {Language::English, Language::Chinese}) {
    EXPECT_EQ(LanguageFromCode(LanguageCode(l)), l);
    EXPECT_NE(OtherLanguage(l), l);
  }
  EXPECT_EQ(LanguageCode(Language::English), "en");
  EXPECT_EQ(LanguageCode(Language::Chinese), "zh");
  for (const char* bad : {"", "EN", "cn", "zh_CN", "english", " en"}) EXPECT_FALSE(LanguageFromCode(bad)) << bad;
}

}  // namespace
