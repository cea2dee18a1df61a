// Reading one language's table: what is kept, and what each kind of damage says.
#include "game/texts/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ReadTextTable, AFlatObjectOfTextsIsReadWhole) {
  // Starts with text in it to show that a clean read empties the error and does not leave an old
  // message standing.
  std::string error = "left over";
  const auto table = ReadTextTable("Texts/en", R"({
    // comments are allowed
    "results.title": "LEVEL COMPLETE",
    "hud.flip": "FLIP! +{}",
    "menu.play": "开始",
    "brace": "{{literal}}"
  })",
                                   error);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(error, "");
  EXPECT_EQ(table->entries.size(), 4u);
  ASSERT_TRUE(table->Has("hud.flip"));
  EXPECT_EQ(*table->Find("hud.flip"), "FLIP! +{}");
  EXPECT_EQ(*table->Find("menu.play"), "开始");
  EXPECT_EQ(table->Find("missing"), nullptr);
}

// Damage to the file as a whole gives no table and exactly one message. Entries read before the
// damage are not kept.
TEST(ReadTextTable, AFileThatIsNotATableGivesNothingAndSaysWhere) {
  struct Case {
    const char* what;
    const char* text;
    const char* error;  // the whole message
  };
  // Lines and columns count from one, and the column lies just past the last character read. In
  // the first case the stray "y" with its quotes fills columns 7 to 9, hence column 10. The
  // cut-short text has nine characters and also stops at column 10. A number that overflows counts
  // as damage to the file, not as one bad entry, so it loses the whole table.
  const Case cases[] = {
      {"broken JSON", "{\n  \"a\": \"x\",\n  \"b\" \"y\"\n}",
       "Texts/zh: line 3, column 10: syntax error while parsing object separator - unexpected string literal; "
       "expected ':'"},
      {"a number too large to read", "{\n  \"a\": 1e400\n}",
       "Texts/zh: line 2, column 13: number overflow parsing '1e400'"},
      {"cut short", "{\"a\": \"x\"", "Texts/zh: line 1, column 10: syntax error while parsing object - unexpected end "
                                    "of input; expected '}'"},
      {"empty", "", "Texts/zh: line 1, column 1: syntax error while parsing value - unexpected end of input; "
                    "expected '[', '{', or a literal"},
      {"a list", "[\"a\", \"b\"]", "Texts/zh: a text table is one JSON object of key → text"},
      {"a bare text", "\"hello\"", "Texts/zh: a text table is one JSON object of key → text"},
      {"a bare number", "42", "Texts/zh: a text table is one JSON object of key → text"},
      {"bad UTF-8", "{\"a\": \"\xC3\x28\"}",
       "Texts/zh: line 1, column 10: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last "
       "read: '\"\xC3\x28'"},
      {"two objects", "{} {}", "Texts/zh: line 1, column 5: syntax error while parsing value - unexpected '{'; "
                               "expected end of input"},
      // The library quotes what it stopped at; a control byte there is written out, not printed.
      {"a control byte", "{\"a\": \x7f\x1b[31m}",
       "Texts/zh: line 1, column 8: syntax error while parsing value - invalid literal; last read: '\"a\": \\x7f'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ReadTextTable("Texts/zh", c.text, error), nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// When the file as a whole can be parsed, a bad entry costs only itself. The table is still
// returned and the error text lists the problems, so a caller cannot take a non-empty error to
// mean that there is no table.
TEST(ReadTextTable, EntriesThatAreNotTextsAreLeftOutAndNamedWhileTheRestIsKept) {
  std::string error;
  const auto table = ReadTextTable("Texts/en", R"({
    "good": "fine",
    "count": 3,
    "flag": true,
    "nothing": null,
    "nested": {"inner": "x", "deeper": [1, 2]},
    "list": ["a"],
    "": "no key",
    "good": "second",
    "open": "a { on its own",
    "mixed": "{} and {0}",
    "typed": "{:d}",
    "later": "kept"
  })",
                                   error);
  ASSERT_NE(table, nullptr) << error;
  // Only "good" and "later" are left. The second "good" is dropped, and texts with malformed
  // placeholders are left out like values of the wrong type.
  EXPECT_EQ(table->entries.size(), 2u);
  EXPECT_EQ(*table->Find("good"), "fine") << "the first of a repeated key stays";
  EXPECT_TRUE(table->Has("later")) << "reading goes on after a bad entry";
  for (const char* line : {
           "Texts/en: \"count\" is a number, not a text",
           "Texts/en: \"flag\" is true or false, not a text",
           "Texts/en: \"nothing\" is null, not a text",
           "Texts/en: \"nested\" is an object, not a text",
           "Texts/en: \"list\" is a list, not a text",
           "Texts/en: an empty key",
           "Texts/en: \"good\" appears twice; the first one is kept",
           "Texts/en: \"open\": malformed placeholder in \"a { on its own\" (a brace on its own is written {{ or }})",
           "Texts/en: \"mixed\": malformed placeholder",
           "Texts/en: \"typed\": malformed placeholder",
       }) {
    // Looks for parts of the error, since the placeholder messages of "mixed" and "typed" are
    // given here only by their beginning.
    EXPECT_NE(error.find(line), std::string::npos) << line << "\nin:\n" << error;
  }
  // Ten problems are joined by nine line breaks, with none at the end. The nested object is
  // reported once, not once for each value inside it.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 9) << "one line per problem:\n" << error;
}

// A key is whatever the file spells, escapes included: naming it must not break the line.
TEST(ReadTextTable, AProblemNamingAKeyWithALineBreakStaysOneLine) {
  std::string error;
  // The C++ string holds a backslash and an "n", which JSON turns into a real line break inside
  // the key. The message has to write it as an escape again to stay on one line.
  const auto table = ReadTextTable("Texts/en", "{\"two\\nlines\": 3, \"ok\": \"fine\"}", error);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(error, "Texts/en: \"two\\nlines\" is a number, not a text");
}

// The count is the number of values a caller must supply, or -1 for a malformed text.
TEST(PlaceholderCount, CountsTheValuesATextTakes) {
  struct Case {
    const char* text;
    int count;
  };
  // With numbered placeholders the highest index decides: "{2}" needs three values, and "{0}{0}"
  // needs one. Doubled braces are literal and take none. Mixing "{}" with "{0}", two-digit
  // indexes, names and format specifications are all refused, so a text cannot ask for a huge
  // padding width as in "{:>99999999}".
  const Case cases[] = {
      {"no values", 0}, {"+{}", 1},          {"{} of {}", 2},  {"{1} before {0}", 2}, {"{2}", 3},
      {"{{}}", 0},      {"{", -1},           {"}", -1},        {"{:d}", -1},          {"{} {0}", -1},
      {"{10}", -1},     {"{:>99999999}", -1}, {"", 0},         {"a}}b{{c", 0},        {"{x}", -1},
      {"{0}{0}", 1},    {"}{", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceholderCount(c.text), c.count) << c.text;
}

}  // namespace
