// The two tables together: lookups and their fallbacks, the checks made when they load,
// damaged files on disk, and the tables the game ships.
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/ui/font_library.h"
#include "game/state/global_values_manager.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fills a table directly, without the reader and its checks, so a test can pair up whatever
// entries it needs.
std::shared_ptr<TextTable> Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
  auto t = std::make_shared<TextTable>();
  for (const auto& [k, v] : entries) t->entries.emplace(k, v);
  return t;
}

// The tables, the resource root and the language flag are all static and would carry over from one
// test to the next. They are therefore reset on both sides of each test.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValuesManager::ResetStaticState();
    engine::Resources::Reset();
  }
  void TearDown() override {
    Texts::Unload();
    engine::Resources::Reset();
    GlobalValuesManager::ResetStaticState();
  }
};

TEST_F(TextsTest, TheTextOfTheCurrentLanguageThenTheOtherThenTheKey) {
  engine::ScopedLogCapture cap;
  // "en.only" and "zh.only" are each absent from one table, which makes the two problems expected
  // below. The other two keys match, also in the number of values they take.
  const auto problems = Texts::Use(Table({{"both", "BOTH"}, {"en.only", "ENGLISH"}, {"level", "LEVEL {}"}}),
                                   Table({{"both", "两者"}, {"zh.only", "中文"}, {"level", "第{}关"}}));
  EXPECT_EQ(problems.size(), 2u) << "each one-language key is a problem";

  // Lookups read this flag on each call, so setting it is enough to change language; no manager
  // instance is needed.
  GlobalValuesManager::isEnglish = false;
  EXPECT_EQ(Texts::Get("both"), "两者");
  EXPECT_EQ(Texts::Get("en.only"), "ENGLISH") << "missing in Chinese: the English text";
  EXPECT_EQ(Texts::Get("nowhere"), "nowhere") << "missing in both: the key";
  EXPECT_EQ(Texts::Format("level", 7), "第7关");
  GlobalValuesManager::isEnglish = true;
  EXPECT_EQ(Texts::Get("both"), "BOTH");
  EXPECT_EQ(Texts::Get("zh.only"), "中文");
  EXPECT_EQ(Texts::Format("level", 7), "LEVEL 7");
  // The flag says English at this point, so the language passed in must win over it.
  EXPECT_EQ(Texts::Get("both", Language::Chinese), "两者") << "a language asked for by name";

  EXPECT_TRUE(cap->Contains("Texts: no \"en.only\" in Texts/zh; showing the English text"));
  EXPECT_TRUE(cap->Contains("Texts: no text for \"nowhere\"; showing the key"));
  // A text asked for again (every frame, say) is not reported again.
  for (int i = 0; i < 3; ++i) Texts::Get("nowhere");
  // "nowhere" was asked for once in Chinese further up and three times in English just now. That
  // makes four lookups but two log lines.
  EXPECT_EQ(cap->Count("\"nowhere\""), 2) << "once per language it was asked in";
}

// Keys are compared in both directions, and for shared keys the number of values is compared, not
// their order. "{} {}" and "{1} {0}" both take two, so "c" is no problem and a translation may
// reorder its values.
TEST_F(TextsTest, LoadingComparesTheLanguagesKeyByKeyAndPlaceholderByPlaceholder) {
  engine::ScopedLogCapture cap;
  const auto problems = Texts::Use(Table({{"a", "A"}, {"b", "B {}"}, {"c", "C {} {}"}}),
                                   Table({{"a", "甲"}, {"b", "乙"}, {"c", "丙 {1} {0}"}, {"d", "丁"}}));
  // Stops the test on a wrong count, because the next lines index into the list.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "Texts/en: no \"d\" (Texts/zh has it)");
  EXPECT_EQ(problems[1], "Texts/zh: \"b\" takes 0 value(s), Texts/en takes 1");
  for (const auto& p : problems) EXPECT_TRUE(cap->Contains(p)) << p << " is logged";
  EXPECT_EQ(Texts::Use(Table({{"a", "A"}}), Table({{"a", "甲"}})).size(), 0u);
}

// Too few values leave the text unfilled, with its braces showing, and log a warning. Too many
// still fill it, and the surplus is dropped.
TEST_F(TextsTest, FillingATextWithTheWrongNumberOfValuesShowsItAsItIs) {
  Texts::Use(Table({{"two", "{} of {}"}}), Table({{"two", "{}/{}"}}));
  GlobalValuesManager::isEnglish = true;
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Texts::Format("two", 1, 2), "1 of 2");
  EXPECT_EQ(Texts::Format("two", 1), "{} of {}");
  EXPECT_TRUE(cap->Contains("Texts: \"two\" does not take 1 value(s)"));
  EXPECT_EQ(Texts::Format("two", 1, 2, 3), "1 of 2") << "a value too many is simply not shown";
}

// An absent table is reported once as a whole, not once for each key it lacks. Lookups then go to
// the other table, and with both absent they end at the key itself.
TEST_F(TextsTest, AMissingLanguageFallsBackWhole) {
  engine::ScopedLogCapture cap;
  const auto problems = Texts::Use(Table({{"a", "A"}}), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Texts/zh: no table; Chinese texts fall back to English");
  GlobalValuesManager::isEnglish = false;
  EXPECT_EQ(Texts::Get("a"), "A");
  EXPECT_EQ(Texts::Use(nullptr, nullptr).size(), 2u);
  EXPECT_EQ(Texts::Get("a"), "a");
}

// The number must rise on each change, even for empty tables and for Unload, so that whoever
// remembers an older number can tell that its text may be out of date. By how much it rises is
// left open.
TEST_F(TextsTest, ShownTextsHearOfEveryTableChange) {
  const int before = Texts::Revision();
  Texts::Use(Table({}), Table({}));
  EXPECT_GT(Texts::Revision(), before);
  const int after = Texts::Revision();
  Texts::Unload();
  EXPECT_GT(Texts::Revision(), after);
}

// Table files on disk, in a resources folder of the test's own.
class TextFilesTest : public TextsTest {
 protected:
  void SetUp() override {
    // The base class goes first because it resets Resources, which must not happen after the root
    // has been set below.
    TextsTest::SetUp();
    root = fs::temp_directory_path() / ("rampline_texts_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Texts");
    engine::Resources::SetRoot(root.string());
  }
  void TearDown() override {
    // Lets go of the tables and the resource root before the folder behind them is deleted.
    TextsTest::TearDown();
    fs::remove_all(root);
  }
  // Replaces the whole file for that language. Binary mode keeps the bytes as given, so the
  // reported line and column positions hold.
  void Write(const char* language, const std::string& text) {
    std::ofstream(root / "Texts" / (std::string(language) + ".json"), std::ios::binary) << text;
  }
  fs::path root;
};

// Runs each kind of damage from the file on disk through Load to the text shown. Only the Chinese
// file is damaged, and English has to come through unchanged each time.
TEST_F(TextFilesTest, DamagedFilesAreReportedWithTheirPlaceAndTheGameFallsBack) {
  const std::string english = "{\n  \"title\": \"LEVEL COMPLETE\",\n  \"next\": \"NEXT\",\n  \"coins\": \"+{} COINS\"\n}";
  struct Case {
    const char* what;
    std::string chinese;
    std::string problem;     // logged at load
    const char* titleShown;  // "title" in Chinese afterwards
  };
  // How much falls back depends on the damage. Broken JSON or an overflowing number loses the
  // whole Chinese table, so even an intact title shows in English. A missing key or a value of the
  // wrong type loses only that key. Columns count characters, not bytes: the four Chinese
  // characters of the title take twelve bytes but four columns, so 1e400 ends at column 31 and the
  // message says 32.
  const Case cases[] = {
      {"broken JSON", "{\n  \"title\": \"关卡完成\"\n  \"next\": \"下一关\"\n}",
       "Texts/zh: line 3, column 9: syntax error while parsing object - unexpected string literal; expected '}'",
       "LEVEL COMPLETE"},
      {"a missing key", "{\"title\": \"关卡完成\", \"coins\": \"金币 +{}\"}", "Texts/zh: no \"next\" (Texts/en has it)",
       "关卡完成"},
      {"a value that is not text", "{\"title\": 5, \"next\": \"下一关\", \"coins\": \"金币 +{}\"}",
       "Texts/zh: \"title\" is a number, not a text", "LEVEL COMPLETE"},
      {"a number too large", "{\"title\": \"关卡完成\", \"next\": 1e400, \"coins\": \"金币 +{}\"}",
       "Texts/zh: line 1, column 32: number overflow parsing '1e400'", "LEVEL COMPLETE"},
      {"no file at all", "", "Texts/zh: no table; Chinese texts fall back to English", "LEVEL COMPLETE"},
  };
  for (const Case& c : cases) {
    Write("en", english);
    // Removes the previous case's file. The last case writes none, and would otherwise read the
    // one before it.
    fs::remove(root / "Texts" / "zh.json");
    if (!c.chinese.empty()) Write("zh", c.chinese);
    // The same two paths are read again for each case, so without this Load could be handed the
    // text cached from an earlier one.
    engine::Resources::ClearCache();
    engine::ScopedLogCapture cap;
    const auto problems = Texts::Load();
    // Only asks that the expected problem is in the list, since one kind of damage may lead to
    // further problems.
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.what;
    EXPECT_TRUE(cap->Contains(c.problem)) << c.what << ": logged";
    GlobalValuesManager::isEnglish = false;
    EXPECT_EQ(Texts::Get("title"), c.titleShown) << c.what;
    // The text may come from either table here, depending on the case. Both wordings contain the
    // amount, so that is all that is checked.
    EXPECT_EQ(Texts::Format("coins", 300).find("300") != std::string::npos, true) << c.what;
    GlobalValuesManager::isEnglish = true;
    EXPECT_EQ(Texts::Get("next"), "NEXT") << c.what << ": English is untouched";
  }
}

// The tables the game ships, as the build copies them.
class ShippedTextsTest : public TextsTest {
 protected:
  void SetUp() override {
    TextsTest::SetUp();
    // The folder comes from a macro set by the build, and it has to follow the base SetUp for the
    // same reason as in the fixture above.
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  }
};

TEST_F(ShippedTextsTest, BothTablesHaveEveryKeyAndReadCleanly) {
  engine::ScopedLogCapture cap;
  const auto problems = Texts::Load();
  // The message after << is evaluated only if the check fails, which means the list has an entry,
  // so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_TRUE(Texts::Table(Language::English));
  ASSERT_TRUE(Texts::Table(Language::Chinese));
  EXPECT_GT(Texts::Table(Language::English)->entries.size(), 30u);
  // Load compares the two tables only with each other, so a key absent from both would go
  // unnoticed there. Checking the list of keys closes that gap.
  for (const std::string_view key : text_keys::kAll) {
    for (const Language l : {Language::English, Language::Chinese}) {
      EXPECT_TRUE(Texts::Table(l)->Has(key)) << key << " in " << Texts::TablePath(l);
    }
  }
}

// Looks up a font for each code point of both tables; a negative result means that no font has the
// character. New wording with a rare character therefore fails here, with its key and code point
// named.
TEST_F(ShippedTextsTest, EveryCharacterOfEveryTextHasAFontThatDrawsIt) {
  Texts::Load();
  engine::FontLibrary& fonts = engine::FontLibrary::Get();
  ASSERT_TRUE(fonts.available());
  for (const Language l : {Language::English, Language::Chinese}) {
    for (const auto& [key, text] : Texts::Table(l)->entries) {
      for (const char32_t c : engine::DecodeUtf8(text)) {
        EXPECT_GE(fonts.FontFor(c, 32), 0) << Texts::TablePath(l) << " \"" << key << "\": U+" << std::hex
                                            << static_cast<std::uint32_t>(c);
      }
    }
  }
}

TEST_F(ShippedTextsTest, TheGamesOwnChineseWordingIsKept) {
  Texts::Load();
  // The player's row of the race standings and the lucky wheel's prizes read exactly so.
  EXPECT_EQ(Texts::Get(text_keys::kRaceMe, Language::Chinese), "我");
  EXPECT_EQ(Texts::Get(text_keys::kRaceMe, Language::English), "Me");
  // Values are passed as ready-made strings, and the language is named in the call, so the result
  // does not depend on the current flag.
  EXPECT_EQ(Texts::FormatArgs(text_keys::kWheelCoins, {"5000"}, Language::Chinese), "加5000金币");
  EXPECT_EQ(Texts::FormatArgs(text_keys::kWheelCoins, {"5000"}, Language::English), "Gain 5000 Coins!");
  EXPECT_EQ(Texts::Get(text_keys::kVideoFailed, Language::Chinese), "激励视频加载失败！");
}

}  // namespace
