/*
 * Checks the text format of input scripts: which lines parse into events, how events are ordered,
 * what errors say, and how files are loaded. Good and bad lines are tables fed to parameterised
 * tests through ParseInputScript, which returns either a sorted event list or an error with no
 * events. Longer scripts cover sorting, encoding and the escaping of odd bytes in messages. The
 * file tests go through LoadInputScript inside a temporary folder and expect the same parse
 * errors, plus errors of its own for unreadable or oversized files.
 */
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

using Kind = InputScriptEvent::Kind;

// One script line and the event it must give. The target is the key's stored name or the UI path,
// and key is None for path actions.
struct GoodLine {
  const char* text;
  double time;
  Kind kind;
  const char* target;
  KeyCode key;
};

// Carries no state; it exists so that the table below can supply the parameter.
class InputScriptGoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(InputScriptGoodLineTest, ParsesToOneEvent) {
  const GoodLine& c = GetParam();
  const InputScriptResult r = ParseInputScript(c.text);
  // Stops at a failed parse with the parser's message, before events[0] is touched.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 1u);
  const InputScriptEvent& e = r.events[0];
  EXPECT_DOUBLE_EQ(e.time, c.time);
  EXPECT_EQ(e.kind, c.kind);
  EXPECT_EQ(e.target, c.target);
  EXPECT_EQ(e.key, c.key);
  EXPECT_EQ(e.line, 1);
}

// Covers the looser side of the format. Spaces and tabs both separate words, a trailing carriage
// return is ignored, and 1e1 is read as 10. A '#' opens a comment only at the start of a word:
// "Canvas/Btn#2" keeps its suffix, while "Canvas/Btn #2" ends at "Canvas/Btn".
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptGoodLineTest,
    ::testing::Values(
        GoodLine{"at 0.0  down D", 0.0, Kind::KeyDown, "D", KeyCode::D},
        GoodLine{"at 4.5  up D", 4.5, Kind::KeyUp, "D", KeyCode::D},
        GoodLine{"at 1 down Space", 1.0, Kind::KeyDown, "Space", KeyCode::Space},
        GoodLine{"at 1 down space", 1.0, Kind::KeyDown, "Space", KeyCode::Space},  // name made canonical
        GoodLine{"at 3 down 7", 3.0, Kind::KeyDown, "7", KeyCode::Digit7},
        GoodLine{"at 3 up F11", 3.0, Kind::KeyUp, "F11", KeyCode::F11},
        GoodLine{"at 2.0 tap Canvas/MainPanel/PlayBtn", 2.0, Kind::Tap, "Canvas/MainPanel/PlayBtn", KeyCode::None},
        GoodLine{"at 6.0 press LevelRoot(Clone)/Canvas/InputPanel/SpeedUp", 6.0, Kind::Press,
                 "LevelRoot(Clone)/Canvas/InputPanel/SpeedUp", KeyCode::None},
        GoodLine{"at 9.0 release LevelRoot(Clone)/Canvas/InputPanel/SpeedUp", 9.0, Kind::Release,
                 "LevelRoot(Clone)/Canvas/InputPanel/SpeedUp", KeyCode::None},
        GoodLine{"\t at\t1.25\tdown\tLeftShift\t", 1.25, Kind::KeyDown, "LeftShift", KeyCode::LeftShift},
        GoodLine{"at 1e1 down A", 10.0, Kind::KeyDown, "A", KeyCode::A},
        GoodLine{"at 2 down A # hold throttle", 2.0, Kind::KeyDown, "A", KeyCode::A},
        GoodLine{"at 2 tap Canvas/Btn#2", 2.0, Kind::Tap, "Canvas/Btn#2", KeyCode::None},  // '#' inside a path
        GoodLine{"at 2 tap Canvas/Btn #2", 2.0, Kind::Tap, "Canvas/Btn", KeyCode::None},   // '#' after space
        GoodLine{"at 0.5 down Return\r", 0.5, Kind::KeyDown, "Return", KeyCode::Return}));

// A script and its complete error message, compared word for word.
struct BadScript {
  const char* text;
  const char* error;
};

// A separate fixture type is needed because the parameter type differs from that of the good
// lines.
class InputScriptBadLineTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptBadLineTest, ReportsLineAndProblem) {
  const BadScript& c = GetParam();
  const InputScriptResult r = ParseInputScript(c.text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, c.error);
  // All or nothing: a runner must not play the half of a script before the mistake.
  EXPECT_TRUE(r.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(
        BadScript{"down D", "input script line 1: expected 'at <seconds>' but found 'down'"},
        BadScript{"At 1 down D", "input script line 1: expected 'at <seconds>' but found 'At'"},
        BadScript{"at", "input script line 1: missing time after 'at'"},
        BadScript{"at # soon", "input script line 1: missing time after 'at'"},
        BadScript{"at soon down D", "input script line 1: bad time 'soon'"},
        BadScript{"at 1.5s down D", "input script line 1: bad time '1.5s'"},
        BadScript{"at 1,5 down D", "input script line 1: bad time '1,5'"},
        BadScript{"at +1 down D", "input script line 1: bad time '+1'"},
        BadScript{"at -0.5 down D", "input script line 1: time '-0.5' is negative"},
        BadScript{"at inf down D", "input script line 1: time 'inf' is not finite"},
        BadScript{"at nan down D", "input script line 1: time 'nan' is not finite"},
        BadScript{"at 1e999 down D", "input script line 1: bad time '1e999'"},
        BadScript{"at 1", "input script line 1: missing action after time 1"},
        BadScript{"at 1 jump D",
                  "input script line 1: unknown action 'jump' (expected down, up, tap, press, release or pad)"},
        BadScript{"at 1 Down D",
                  "input script line 1: unknown action 'Down' (expected down, up, tap, press, release or pad)"},
        BadScript{"at 1 down", "input script line 1: 'down' needs a key name"},
        BadScript{"at 1 up   # nothing", "input script line 1: 'up' needs a key name"},
        BadScript{"at 1 tap", "input script line 1: 'tap' needs a UI object path"},
        BadScript{"at 1 release #Canvas/Btn", "input script line 1: 'release' needs a UI object path"},
        BadScript{"at 1 down Jump", "input script line 1: unknown key name 'Jump'"},
        // "Left" is the arrow key, so SDL's spelling "Left Shift" leaves junk behind it.
        BadScript{"at 1 down Left Shift", "input script line 1: unexpected 'Shift' after key name 'Left'"},
        BadScript{"at 1 down D D", "input script line 1: unexpected 'D' after key name 'D'"},
        BadScript{"at 1 tap Canvas/Main Panel/Play",
                  "input script line 1: unexpected 'Panel/Play' after path 'Canvas/Main'"},
        // Line numbers count comments, blank lines and the good lines before the mistake.
        BadScript{"# intro\n\nat 0 down D\n   \nat 1 up X Y\nat 2 down\n",
                  "input script line 5: unexpected 'Y' after key name 'X'"},
        BadScript{"at 0 down D\r\nat 1 up Q\r\nat x up D\r\n", "input script line 3: bad time 'x'"}));

// A script with nothing to do is a success, so callers cannot take an empty event list as a sign
// of failure.
TEST(InputScriptTest, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  for (const char* text : {"", "\n\n", "# just a note\n   # another\n\t\n"}) {
    const InputScriptResult r = ParseInputScript(text);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.events.empty());
  }
}

// Mixes distinct times with a three-way tie at 2.0 and places the earliest event on the second
// event line. The last line has no newline and must still be read.
TEST(InputScriptTest, SortsByTimeKeepingScriptOrderForTies) {
  const InputScriptResult r = ParseInputScript(
      "# ride, then quit\n"
      "at 4.5 up D\n"
      "at 0.0 down D\n"
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 2.0 down W\n"
      "\n"
      "at 2.0 up W\n"
      "at 1e0 press Canvas/InputPanel/SpeedUp\n"
      "at 9 release Canvas/InputPanel/SpeedUp");  // no final newline
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 7u);
  const int expectedLines[] = {3, 8, 4, 5, 7, 2, 9};
  const Kind expectedKinds[] = {Kind::KeyDown, Kind::Press, Kind::Tap, Kind::KeyDown,
                                Kind::KeyUp,   Kind::KeyUp, Kind::Release};
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i].line, expectedLines[i]) << "event " << i;
    EXPECT_EQ(r.events[i].kind, expectedKinds[i]) << "event " << i;
    if (i > 0) {
      EXPECT_LE(r.events[i - 1].time, r.events[i].time);
    }
  }
}

TEST(InputScriptTest, ManyEqualTimesKeepScriptOrder) {
  // Enough events that an unstable sort really does reorder ties (small inputs hide it).
  std::string text;
  // The times run 0, 1, 2, 0, 1, 2 and so on, giving 67 events at 0, 67 at 1 and 66 at 2, with the
  // ties spread over the whole script.
  for (int i = 0; i < 200; ++i) text += "at " + std::to_string((i * 7) % 3) + " down A\n";
  const InputScriptResult r = ParseInputScript(text);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 200u);
  for (std::size_t i = 1; i < r.events.size(); ++i) {
    const InputScriptEvent& a = r.events[i - 1];
    const InputScriptEvent& b = r.events[i];
    // Either the time grows, or it is equal and the line number grows. Just one order of the 200
    // events satisfies this for all neighbours.
    ASSERT_TRUE(a.time < b.time || (a.time == b.time && a.line < b.line)) << "events " << i - 1 << " and " << i;
  }
}

TEST(InputScriptTest, IgnoresByteOrderMark) {
  // The literal is split after \xBF because a hex escape takes in as many hex digits as follow,
  // and the "a" of "at" is one. Without skipping the mark, the parser would not see "at" as the
  // first word.
  const InputScriptResult r = ParseInputScript("\xEF\xBB\xBF" "at 1 down A\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].key, KeyCode::A);
}

// Multi-byte characters in a path must come through unchanged, with none of their bytes taken for
// a separator.
TEST(InputScriptTest, PathsKeepNonAsciiText) {
  const InputScriptResult r = ParseInputScript("at 1 tap Canvas/菜单/开始按钮\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].target, "Canvas/菜单/开始按钮");
}

// A message quotes the script's words; a word of raw bytes (a binary file, a pasted escape
// sequence) must reach the log as text a terminal shows, and never as a wall of it.
TEST(InputScriptTest, BadWordsAreQuotedEscapedAndShortened) {
  using namespace std::string_literals;
  // The text is a std::string because some cases contain zero bytes, at which a C string would
  // end.
  struct Case {
    std::string text;
    // When empty, the exact comparison is skipped and only the general checks in the loop apply.
    const char* error;
  };
  // The s suffix keeps the zero bytes that lie inside a literal. In the \xff\xc3( case, C3 would
  // need a continuation byte but "(" follows, so C3 is escaped and "(" is shown as it is. A
  // backslash in the script is doubled, so it cannot be confused with an escape.
  const Case cases[] = {
      {"at 1 down \x01\x02\x1b[31mRED\x00zz\n"s, "input script line 1: unknown key name '\\x01\\x02\\x1B[31mRED\\x00zz'"},
      {"\x00\x00\x00"s, "input script line 1: expected 'at <seconds>' but found '\\x00\\x00\\x00'"},
      {"at 1 down Key\x7f"s, "input script line 1: unknown key name 'Key\\x7F'"},
      // Bytes that are not UTF-8 are escaped one by one; real UTF-8 stays readable.
      {"at 1 down \xff\xc3("s, "input script line 1: unknown key name '\\xFF\\xC3('"},
      {"at 1 down 开始"s, "input script line 1: unknown key name '开始'"},
      {"at 1 down a\\b"s, "input script line 1: unknown key name 'a\\\\b'"},
      {"at 1 down "s + std::string(500, 'Q'), ""},
      {std::string(1000, '\0'), ""},
      {"at 1 down D "s + std::string(45, '\x01'), ""},
  };
  for (const Case& c : cases) {
    const InputScriptResult r = ParseInputScript(c.text);
    ASSERT_FALSE(r.ok) << c.text;
    if (*c.error) {
      EXPECT_EQ(r.error, c.error);
    }
    // rfind with position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(r.error.rfind("input script line 1: ", 0), 0u) << r.error;
    // The cast matters for UTF-8: where char is signed, its bytes are negative and would be
    // counted as control characters below 0x20.
    for (char ch : r.error) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << r.error;
    // Forty characters of a word at most (an escape counts as one), then an ellipsis.
    EXPECT_LT(r.error.size(), 260u) << r.error;
  }
  // Each zero byte is shown as four characters but counts as one towards the limit, so a cut word
  // can take 160 bytes. With the surrounding text and the three-byte ellipsis this message comes
  // to 220 bytes, below the bound of 260 checked above.
  std::string fortyNuls;
  for (int i = 0; i < 40; ++i) fortyNuls += "\\x00";
  // 500 letters are cut to 40, and the ellipsis goes inside the closing quote.
  EXPECT_EQ(ParseInputScript("at 1 down "s + std::string(500, 'Q')).error,
            "input script line 1: unknown key name '" + std::string(40, 'Q') + "…'");
  EXPECT_EQ(ParseInputScript(std::string(1000, '\0')).error,
            "input script line 1: expected 'at <seconds>' but found '" + fortyNuls + "…'");
}

// Calls the escaping function directly with small limits, so the exact point of the cut can be
// seen.
TEST(InputScriptTest, EscapeForMessageCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    // Counts characters as shown: a whole UTF-8 character or one escaped byte is one. The ellipsis
    // comes on top and appears only if something was cut.
    size_t max;
    std::string shown;
  };
  // The four Chinese characters take twelve bytes, yet a limit of 2 keeps two whole characters.
  // The string of three zero bytes is given its length, since otherwise it would end at the first
  // of them. E2 announces a three-byte sequence, so with one byte missing both bytes are escaped
  // separately.
  const Case cases[] = {
      {"", 40, ""},
      {"plain", 5, "plain"},  // exactly the limit: nothing cut
      {"plainer", 5, "plain…"},
      {"开始按钮", 2, "开始…"},
      {std::string("\0\0\0", 3), 2, "\\x00\\x00…"},
      {"\xe2\x82", 40, "\\xE2\\x82"},          // a sequence cut short
      {"\xed\xa0\x80", 40, "\\xED\\xA0\\x80"},  // a surrogate is not UTF-8
      {"\xc0\xaf", 40, "\\xC0\\xAF"},          // nor an overlong form
      {"\xf0\x9f\x8f\x8d", 40, "\xf0\x9f\x8f\x8d"},  // a four-byte character stays
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForMessage(c.text, c.max), c.shown) << c.text;
}

// Gives each test a new folder of its own under /tmp and deletes it with its contents afterwards.
class InputScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char pattern[] = "/tmp/rampline-script-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Has no trailing slash, so tests put "/" before a file name. Used alone, it serves as the path
  // that is a folder.
  std::string dir_;
};

TEST_F(InputScriptFileTest, LoadsAFile) {
  const std::string path = dir_ + "/ride.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(path) << "at 1 up D\nat 0 down D\n";
  const InputScriptResult r = LoadInputScript(path);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].kind, Kind::KeyDown);
  EXPECT_EQ(r.events[0].line, 2);
}

// The message has the same form as from ParseInputScript: it gives the line number but not the
// file's path.
TEST_F(InputScriptFileTest, ParseErrorsFromAFileUseTheSameMessage) {
  const std::string path = dir_ + "/bad.txt";
  std::ofstream(path) << "at 0 down D\nat 1 hop D\n";
  const InputScriptResult r = LoadInputScript(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "input script line 2: unknown action 'hop' (expected down, up, tap, press, release or pad)");
}

TEST_F(InputScriptFileTest, UnreadablePathsAreReportedByName) {
  // On Linux a folder can be opened for reading and fail only at the read itself, so checking the
  // open alone would not catch the second path.
  for (const std::string& path : {dir_ + "/missing.txt", dir_}) {  // absent file, and a folder
    const InputScriptResult r = LoadInputScript(path);
    EXPECT_FALSE(r.ok);
    // Nothing was parsed, so the message names the path and has no line number.
    EXPECT_EQ(r.error, "input script: cannot read " + path);
    EXPECT_TRUE(r.events.empty());
  }
}

// A wrong path (a device, a huge log) must not be read for ever: past the limit the file is
// refused by name before any of it is parsed; a script right at the limit still loads.
TEST_F(InputScriptFileTest, FilesPastTheSizeLimitAreRefused) {
  const std::string atLimit = dir_ + "/at-limit.txt";
  const std::string overLimit = dir_ + "/over-limit.txt";
  {
    std::string text = "at 0 down D\n";
    // Pads the script with newlines to exactly the limit. These are blank lines, so the single
    // event is unaffected.
    text.resize(kMaxInputScriptBytes, '\n');
    std::ofstream(atLimit, std::ios::binary) << text;
    // One byte more than the limit, the smallest file that must be refused.
    std::ofstream(overLimit, std::ios::binary) << text << "\n";
  }
  const InputScriptResult ok = LoadInputScript(atLimit);
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.events.size(), 1u);
  // /dev/zero never ends and reports no useful size, so the limit has to be applied to the bytes
  // actually read.
  for (const std::string& path : {overLimit, std::string("/dev/zero")}) {
    const InputScriptResult r = LoadInputScript(path);
    EXPECT_FALSE(r.ok) << path;
    // The number is spelled out here while the files are sized from kMaxInputScriptBytes, so
    // changing that constant means changing this text as well.
    EXPECT_EQ(r.error, "input script: " + path + " is larger than 1048576 bytes, the most a script may hold");
    EXPECT_TRUE(r.events.empty());
  }
}

}  // namespace
}  // namespace engine
