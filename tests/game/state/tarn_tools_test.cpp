/*
 * Exercises TarnTools: reading delimited text into maps, writing maps and text back to disk,
 * loading a folder of resources, delayed calls and walks over object trees. The table tests wrap a
 * string in an in-memory asset and check both the returned map and the captured log, because the
 * reader reports its failures there. The file tests share a temporary folder that the fixture
 * empties around each one. The delay and tree tests create an engine::Runtime before any tween or
 * object, and game time moves only through its Tick.
 */
#include "game/state/tarn_tools.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using IntTable = std::map<int, int>;

// Builds an asset in memory, without touching the disk. The name matters because the reader's
// messages quote it, and the default is the one the expected messages below spell out.
std::shared_ptr<engine::TextAsset> Table(std::string text, std::string name = "LevelPassTime") {
  auto t = std::make_shared<engine::TextAsset>();
  t->name = std::move(name);
  t->text = std::move(text);
  return t;
}

// An entry is a line that splits into exactly two fields. Lines with any other number of fields
// are passed over without a word, so headers and notes can sit between entries.
TEST(TarnToolsTable, EntryLinesAreReadAndEveryOtherLineIsSkipped) {
  struct Case {
    const char* label;
    std::string text;
    IntTable expected;
  };
  // The trailing tab in "12\t45\t" makes a third, empty field, so that line is skipped just like
  // "2\t27\tnote". Around whole numbers blanks are dropped, vertical tab and form feed included,
  // and a leading plus is accepted. The limits case holds the smallest and the largest 32-bit int.
  const Case cases[] = {
      {"one entry", "12\t45", {{12, 45}}},
      {"second tab at the end", "12\t45\t", {}},
      {"key alone", "12", {}},
      {"two tabs in the middle", "1\t2\t3", {}},
      {"empty lines", "\n\n\r\n", {}},
      {"blanks around both numbers", " 12 \t  45  ", {{12, 45}}},
      {"other blanks", "\v7\f\t\f8\v", {{7, 8}}},
      {"signs", "+7\t-3\n-1\t+0", {{7, -3}, {-1, 0}}},
      {"limits", "-2147483648\t2147483647", {{-2147483648, 2147483647}}},
      {"every line ending", "1\t10\r2\t20\r\n3\t30\n4\t40", {{1, 10}, {2, 20}, {3, 30}, {4, 40}}},
      {"byte-order mark", "\xEF\xBB\xBF" "1\t30\n", {{1, 30}}},
      {"skipped lines around entries", "header\n1\t25\n\n2\t27\tnote\n3\t28\n", {{1, 25}, {3, 28}}},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps one case's log lines from counting against the next. The
    // last check in the loop needs this, since skipping must be silent.
    engine::ScopedLogCapture cap;
    auto table = TarnTools::TXT2Dictionary<int, int>(Table(c.text), "\t");
    ASSERT_TRUE(table.has_value()) << c.label;
    EXPECT_EQ(*table, c.expected) << c.label;
    EXPECT_TRUE(cap->Lines().empty()) << c.label;
  }
}

// Unlike a line with the wrong number of fields, a two-field line with a bad number or a known key
// fails the whole table: the caller gets no map at all, not the part read so far.
TEST(TarnToolsTable, BadNumbersAndRepeatedKeysStopTheReaderNamingTableAndLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"1\t30\n2\t31\n3\t4x5\n4\t40", "table \"LevelPassTime\" line 3: value \"4x5\" is not a whole number"},
      {"1\t30\r\n\r\nx\t31", "table \"LevelPassTime\" line 3: key \"x\" is not a whole number"},
      {"1\t", "table \"LevelPassTime\" line 1: value \"\" is not a whole number"},
      {"1\t2 5", "line 1: value \"2 5\" is not a whole number"},
      {"1\t2147483648", "line 1: value \"2147483648\" is not a whole number"},
      {"1\t-", "line 1: value \"-\" is not a whole number"},
      {"1\t3.5", "line 1: value \"3.5\" is not a whole number"},
      {"1\t0x10", "line 1: value \"0x10\" is not a whole number"},
      {"12\t30\n5\t1\n12\t31", "table \"LevelPassTime\" line 3: key \"12\" was already given on line 1"},
      {"12\t30\n+12\t31", "line 2: key \"+12\" was already given on line 1"},
  };
  for (const Case& c : cases) {
    engine::ScopedLogCapture cap;
    // The extra parentheses keep the preprocessor from taking the comma between the template
    // arguments as a separator of macro arguments.
    EXPECT_FALSE((TarnTools::TXT2Dictionary<int, int>(Table(c.text), "\t")).has_value()) << c.text;
    EXPECT_TRUE(cap->Contains(c.message)) << c.text << " gave " << (cap->Lines().empty() ? "" : cap->Lines()[0].text);
  }
  engine::ScopedLogCapture cap;
  EXPECT_FALSE((TarnTools::TXT2Dictionary<int, int>(std::shared_ptr<engine::TextAsset>(), "\t")).has_value());
  EXPECT_TRUE(cap->Contains("TXT2Dictionary: no table to read"));
}

// String fields are not trimmed and an empty key is accepted, both unlike whole numbers. The line
// without a tab is still skipped, and the "\r" of the first line ending does not end up in the
// value.
TEST(TarnToolsTable, StringTablesKeepFieldsAsTheyAre) {
  auto table = TarnTools::TXT2Dictionary<std::string, std::string>(
      Table("LevelCell_Grass\t#FFFFFF\r\n Cell B \t #00FF00 \n\tempty key\nno tab\n", "LevelNumColor"), "\t");
  ASSERT_TRUE(table.has_value());
  const std::map<std::string, std::string> expected = {
      {"LevelCell_Grass", "#FFFFFF"}, {" Cell B ", " #00FF00 "}, {"", "empty key"}};
  EXPECT_EQ(*table, expected);

  engine::ScopedLogCapture cap;
  EXPECT_FALSE((TarnTools::TXT2Dictionary<std::string, std::string>(Table("a\t1\na\t2", "LevelNumColor"), "\t"))
                   .has_value());
  EXPECT_TRUE(cap->Contains("table \"LevelNumColor\" line 2: key \"a\" was already given on line 1"));
}

// The delimiter argument is a set of single characters, not one sequence. With ";," the line
// "3;3,3" therefore splits into three fields and is skipped.
TEST(TarnToolsTable, EveryDelimiterCharacterSplits) {
  auto table = TarnTools::TXT2Dictionary<int, int>(Table("1;10\n2,20\n3;3,3\n"), ";,");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(*table, (IntTable{{1, 10}, {2, 20}}));
  EXPECT_EQ(TarnTools::SplitFields("a\t\tb", "\t").size(), 3u);  // empty fields count
}

class TarnToolsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test runs that overlap apart. Removing the folder
    // first clears what an interrupted run with the same id may have left.
    dir = fs::temp_directory_path() / ("rampline_tarn_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads in binary mode so that line endings are compared byte for byte.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(TarnToolsFiles, WrittenTablesReadBackAsWritten) {
  const IntTable times = {{1, 25}, {2, 27}, {120, 143}, {-4, 0}};
  const std::string path = (dir / "LevelPassTime.txt").string();
  ASSERT_TRUE(TarnTools::Dictionary2TXT(times, path));
  // Entries come out in the map's key order, which puts -4 first, with one tab between key and
  // value and "\n" after each entry, the last included.
  EXPECT_EQ(Read(path), "-4\t0\n1\t25\n2\t27\n120\t143\n");
  auto back = TarnTools::TXT2Dictionary<int, int>(Table(Read(path)), "\t");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, times);

  // The leading space in " #000000" has to survive the round trip, which works because string
  // fields are read untrimmed.
  const std::map<std::string, std::string> colours = {{"LevelCell_Grass", "#FFFFFF"}, {"Cell", " #000000"}};
  const std::string colourPath = (dir / "LevelNumColor.txt").string();
  ASSERT_TRUE(TarnTools::Dictionary2TXT(colours, colourPath));
  auto coloursBack = TarnTools::TXT2Dictionary<std::string, std::string>(Table(Read(colourPath)), "\t");
  ASSERT_TRUE(coloursBack.has_value());
  EXPECT_EQ(*coloursBack, colours);
}

TEST_F(TarnToolsFiles, TablesThatWouldNotReadBackAreNotWritten) {
  engine::ScopedLogCapture cap;
  const std::string path = (dir / "bad.txt").string();
  // The file exists beforehand, so finding "kept" afterwards shows that a refused table is turned
  // down before the file is opened for writing.
  std::ofstream(path) << "kept";
  // A tab inside a key or value would read back as an extra field, and a line break as an extra
  // line. Each of the three maps has one such character, hence the three log lines counted below.
  for (const auto& bad : std::vector<std::map<std::string, std::string>>{{{"a", "x\ty"}}, {{"a", "line\nbreak"}},
                                                                         {{"k\tey", "v"}}}) {
    EXPECT_FALSE(TarnTools::Dictionary2TXT(bad, path));
  }
  EXPECT_EQ(Read(path), "kept");
  EXPECT_EQ(cap->Count("holds a tab or a line break"), 3);
  // The table itself is fine here. The write fails because the parent folders do not exist and are
  // not created.
  EXPECT_FALSE(TarnTools::Dictionary2TXT(IntTable{{1, 2}}, (dir / "no/such/folder/t.txt").string()));
  EXPECT_TRUE(cap->Contains("cannot write"));
}

TEST_F(TarnToolsFiles, TextIsCopiedToAByteFileWithAPlainName) {
  const fs::path txt = dir / "LevelPassTime.txt";
  // The copy loses the byte-order mark but keeps the mixed line endings as they are.
  std::ofstream(txt, std::ios::binary) << "\xEF\xBB\xBF" "1\t25\r\n2\t27\n";
  const std::string out = (dir / "out").string() + "/";
  ASSERT_TRUE(TarnTools::TxT2Byte(txt.string(), out, "LevelPassTime"));
  EXPECT_EQ(Read(dir / "out" / "LevelPassTime.byte"), "1\t25\r\n2\t27\n");

  engine::ScopedLogCapture cap;
  // A name must be a plain file name: either kind of slash, an empty name and ".." are refused.
  // "../escape" would otherwise land one level above "out", which is where the check after the
  // loop looks.
  for (const char* name : {"../escape", "sub/name", "", "..", "a\\b"}) {
    EXPECT_FALSE(TarnTools::TxT2Byte(txt.string(), out, name)) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "escape.byte"));
  EXPECT_FALSE(TarnTools::TxT2Byte((dir / "missing.txt").string(), out, "x"));
  EXPECT_TRUE(cap->Contains("cannot read"));
}

TEST_F(TarnToolsFiles, FolderLoadsReturnEveryResourceOfTheTypeInPathOrder) {
  fs::create_directories(dir / "res" / "Tables" / "Sub");
  std::ofstream(dir / "res" / "Tables" / "b.txt") << "B";
  std::ofstream(dir / "res" / "Tables" / "a.txt") << "A";
  std::ofstream(dir / "res" / "Tables" / "Sub" / "c.txt") << "C";
  // Lies outside "Tables", so it must not show up in the result.
  std::ofstream(dir / "res" / "Other.txt") << "O";
  engine::Resources::Reset();
  engine::Resources::SetRoot((dir / "res").string());
  auto texts = TarnTools::LoadResources<engine::TextAsset>("Tables");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, "C");  // by path: "Tables/Sub/c" before "Tables/a"
  EXPECT_EQ(texts[1]->text, "A");
  EXPECT_EQ(texts[2]->text, "B");
  // The folder does hold files, but none that loads as a Template, so the result is filtered by
  // type.
  EXPECT_TRUE(TarnTools::LoadResources<engine::Template>("Tables").empty());
  engine::Resources::Reset();
}

// Traces one second of game time. 30 frames give 0.5 s, the pause adds nothing, and 58 frames at
// half speed add 0.483 s, for 0.983 s in total. Four more frames add 0.033 s and cross the mark.
// Stopping short of it and then stepping past it keeps rounding of the frame time from deciding
// the result.
TEST(TarnToolsDelay, RunsOnceAfterScaledGameTimeAndWaitsWhileTimeStands) {
  engine::Runtime rt;
  int calls = 0;
  TarnTools::DelayTo([&] { ++calls; }, 1.0f);
  for (int i = 0; i < 30; ++i) rt.Tick(1.0 / 60);  // 0.5 s
  EXPECT_EQ(calls, 0);
  rt.time().timeScale = 0.0f;
  for (int i = 0; i < 600; ++i) rt.Tick(1.0 / 60);  // ten real seconds of pause
  EXPECT_EQ(calls, 0);
  rt.time().timeScale = 0.5f;
  for (int i = 0; i < 58; ++i) rt.Tick(1.0 / 60);  // 0.483 s of game time: still short
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 4; ++i) rt.Tick(1.0 / 60);
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 120; ++i) rt.Tick(1.0 / 60);
  EXPECT_EQ(calls, 1);
}

// A zero delay does not run inside DelayTo, nor on frames whose game time stands still. It waits
// for the first frame in which time moves.
TEST(TarnToolsDelay, ZeroDelayRunsOnTheNextMovingFrameOnly) {
  engine::Runtime rt;
  int calls = 0;
  rt.time().timeScale = 0.0f;
  TarnTools::DelayTo([&] { ++calls; }, 0.0f);
  rt.Tick(1.0 / 60);
  rt.Tick(1.0 / 60);
  EXPECT_EQ(calls, 0);
  rt.time().timeScale = 1.0f;
  rt.Tick(1.0 / 60);
  EXPECT_EQ(calls, 1);
}

TEST(TarnToolsDelay, UnscaledDefaultsDoNotChangeTheClock) {
  engine::Runtime rt;
  // Makes new tweens ignore timeScale by default, so DelayTo has to ask for scaled time itself.
  // One real second passes below, ten times the delay, and the call must still wait.
  engine::Tweens::Settings().defaultUnscaled = true;
  int calls = 0;
  TarnTools::DelayTo([&] { ++calls; }, 0.1f);
  rt.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) rt.Tick(1.0 / 60);
  EXPECT_EQ(calls, 0);
}

// Three equal delays are ended in different ways: one by destroying the object it is linked to,
// one by killing its handle, and one not at all. The untouched one shows that enough time passed
// for the others to have run.
TEST(TarnToolsDelay, LinkedOrKilledCallsAreDropped) {
  engine::Runtime rt;
  engine::GameObject* panel = engine::GameObject::Create("RevivePanel");
  int linked = 0, killed = 0, kept = 0;
  TarnTools::DelayTo([&] { ++linked; }, 0.5f, panel);
  engine::TweenPtr handle = TarnTools::DelayTo([&] { ++killed; }, 0.5f);
  TarnTools::DelayTo([&] { ++kept; }, 0.5f);
  rt.Tick(1.0 / 60);
  engine::Destroy(panel);
  handle->Kill();
  for (int i = 0; i < 60; ++i) rt.Tick(1.0 / 60);
  EXPECT_EQ(linked, 0);
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(kept, 1);
  engine::ScopedLogCapture cap;
  EXPECT_EQ(TarnTools::DelayTo(nullptr, 1.0f), nullptr);
  EXPECT_TRUE(cap->Contains("no action given"));
}

TEST(TarnToolsTree, VisitsRootThenDescendantsDepthFirstInChildOrder) {
  engine::Runtime rt;
  using engine::GameObject;
  GameObject* root = GameObject::Create("Wheel");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject::Create("A1", &a->transform());
  GameObject* a2 = GameObject::Create("A2", &a->transform());
  GameObject::Create("A2a", &a2->transform());
  GameObject* b = GameObject::Create("B", &root->transform());
  // Switching B off must not hide it or its child from the walk, so both are still in the expected
  // list.
  b->SetActive(false);
  GameObject::Create("B1", &b->transform());

  std::vector<std::string> names;
  TarnTools::OperationRecursively<GameObject>(*root, [&](GameObject& go) { names.push_back(go.name); });
  EXPECT_EQ(names, (std::vector<std::string>{"Wheel", "A", "A1", "A2", "A2a", "B", "B1"}));

  int transforms = 0;
  TarnTools::OperationRecursively<engine::Transform>(*root, [&](engine::Transform&) { ++transforms; });
  EXPECT_EQ(transforms, 7);

  struct Mark : engine::Component {};
  a->AddComponent<Mark>();
  // B1 gets two marks because the walk calls the function once per component, not once per object.
  // That is why "B1" is expected twice.
  b->transform().Find("B1")->gameObject().AddComponent<Mark>();
  b->transform().Find("B1")->gameObject().AddComponent<Mark>();
  std::vector<std::string> marked;
  TarnTools::OperationRecursively<Mark>(*root, [&](Mark& m) { marked.push_back(m.gameObject().name); });
  EXPECT_EQ(marked, (std::vector<std::string>{"A", "B1", "B1"}));

  // A function that destroys what it has not reached yet does not trip the walk.
  names.clear();
  // A2 dies at once, while its parent A is being visited, and takes A2a with it. The walk must
  // notice that before it steps down, leave both out and still go on to B.
  TarnTools::OperationRecursively<GameObject>(*root, [&](GameObject& go) {
    names.push_back(go.name);
    if (go.name == "A") engine::DestroyImmediate(a2);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Wheel", "A", "A1", "B", "B1"}));
}

}  // namespace
