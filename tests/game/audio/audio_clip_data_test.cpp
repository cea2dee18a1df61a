/*
 * Checks how a JSON document becomes the game's table of audio clips, how the getters draw from
 * their lists, and whether the game's own document is complete. ListGetters ties the list keys to
 * their members and getters so that tests can loop over them. ClipTableTest isolates the shared
 * Resources state, and its tests mostly register synthetic clips at the paths the table will look
 * up. ClipTableFilesTest goes through the registered loaders instead, with real WAV files in a
 * temporary folder. Assets have to be registered, or the root set, before the table is parsed,
 * since parsing is what resolves the clips.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/wav.h"
#include "engine/core/random.h"
#include "game/audio/audio_assets.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClipPtr;
using Getter = AudioClipPtr (AudioClipData::*)() const;
using List = std::vector<AudioClipPtr> AudioClipData::*;

// Holds pointers to members, not to a particular table, so one row can be applied to any
// AudioClipData. The key is both the name in the document and the prefix of the clip names in the
// draw test.
struct ListGetter {
  const char* key;
  List list;
  Getter get;
};

// The key, member and getter of a row must belong together, because the tests rely on that
// pairing. A getter without a row here is not covered by the loops over this list.
const std::vector<ListGetter>& ListGetters() {
  static const std::vector<ListGetter> all{
      {"_GameSceneBgm", &AudioClipData::_GameSceneBgm, &AudioClipData::GetGameSceneBgm},
      {"_Dead_Male", &AudioClipData::_Dead_Male, &AudioClipData::Get_Dead_Male},
      {"_Flip_Male", &AudioClipData::_Flip_Male, &AudioClipData::Get_Flip_Male},
      {"_Fly_Male", &AudioClipData::_Fly_Male, &AudioClipData::Get_Fly_Male},
      {"_Dead_Female", &AudioClipData::_Dead_Female, &AudioClipData::Get_Dead_Female},
      {"_Flip_Female", &AudioClipData::_Flip_Female, &AudioClipData::Get_Flip_Female},
      {"_Fly_Female", &AudioClipData::_Fly_Female, &AudioClipData::Get_Fly_Female},
      {"_Grass", &AudioClipData::_Grass, &AudioClipData::Get_Grass},
      {"_Snow", &AudioClipData::_Snow, &AudioClipData::Get_Snow},
      {"_Sand", &AudioClipData::_Sand, &AudioClipData::Get_Sand},
      {"_Volcanic", &AudioClipData::_Volcanic, &AudioClipData::Get_Volcanic},
      {"_Beach", &AudioClipData::_Beach, &AudioClipData::Get_Beach},
      {"_Wood_Touch", &AudioClipData::_Wood_Touch, &AudioClipData::Get_Wood_Touch},
      {"_Matel_Touch", &AudioClipData::_Matel_Touch, &AudioClipData::Get_Matel_Touch},
      {"_GasUP", &AudioClipData::_GasUP, &AudioClipData::Get_GasUP},
      {"_EngineUP", &AudioClipData::_EngineUP, &AudioClipData::Get_EngineUP},
      {"_Drive", &AudioClipData::_Drive, &AudioClipData::Get_Drive},
      {"_Idle", &AudioClipData::_Idle, &AudioClipData::Get_Idle},
      {"_Brake", &AudioClipData::_Brake, &AudioClipData::Get_Brake},
  };
  return all;
}

class ClipTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is saved before the reset and put back after the one in TearDown, which leaves
    // tests free to point Resources elsewhere.
    savedRoot = engine::Resources::Root();
    engine::Resources::Reset();
  }
  void TearDown() override {
    engine::Resources::Reset();
    engine::Resources::SetRoot(savedRoot);
  }
  std::string savedRoot;

  // Makes a clip loadable at the path the table resolves "<folder>/<file>" to.
  static void Provide(const std::string& resourcePath, double seconds = 0.25) {
    // "Audio/UI/UI_Star" gives "UI_Star". Without a slash, rfind returns npos, adding 1 wraps to
    // 0, and the whole path is the name.
    const std::string stem = resourcePath.substr(resourcePath.rfind('/') + 1);
    engine::Resources::RegisterAsset(resourcePath, TestClip(stem, seconds));
  }
};

TEST_F(ClipTableTest, EmptyListsGiveNoClip) {
  AudioClipData empty;
  for (const ListGetter& g : ListGetters()) {
    SCOPED_TRACE(g.key);
    // A getter has to check for an empty list before it draws, as there is no index it could pick.
    EXPECT_EQ((empty.*g.get)(), nullptr);
  }
}

TEST_F(ClipTableTest, EachGetterDrawsEveryMemberOfItsOwnList) {
  AudioClipData table;
  for (const ListGetter& g : ListGetters()) {
    // Naming clips after their list, such as "_Grass_0" to "_Grass_2", lets the test tell which
    // list a drawn clip came from.
    for (int i = 0; i < 3; ++i) (table.*g.list).push_back(TestClip(std::string(g.key) + "_" + std::to_string(i), 0.1));
  }
  // A fixed seed makes the counts below the same on every run.
  engine::Random::InitState(42);
  for (const ListGetter& g : ListGetters()) {
    SCOPED_TRACE(g.key);
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) {
      AudioClipPtr c = (table.*g.get)();
      ASSERT_NE(c, nullptr);
      ++seen[c->name];
    }
    // Fewer than three names would mean that the range of the draw misses a member or that drawn
    // clips are removed.
    ASSERT_EQ(seen.size(), 3u) << "draws stay in the list and reach its last member";
    for (const auto& [name, count] : seen) {
      // rfind with position 0 can match only at the start, so this is a prefix test: the getter
      // must read its own list and not a neighbour's.
      EXPECT_EQ(name.rfind(g.key, 0), 0u) << name;
      // 600 draws over three clips average 200 each with a standard deviation of about 11.5, so
      // the limits of 140 and 260 lie some five deviations away.
      EXPECT_GT(count, 140) << name;
      EXPECT_LT(count, 260) << name;
    }
  }
}

TEST_F(ClipTableTest, ResolvesEveryListFromTheDocument) {
  // Assets are registered without an extension: the folder "Audio" and the file
  // "Music/BGM_Main.wav" must resolve to "Audio/Music/BGM_Main".
  Provide("Audio/Music/BGM_Main");
  Provide("Audio/Music/BGM_Ride_A");
  Provide("Audio/Music/BGM_Ride_B");
  Provide("Audio/UI/UI_Click_Button");
  Provide("Audio/UI/UI_CoinCounting_Text");
  Provide("Audio/Bike/Bike_Drive_1");
  // Covers the shapes a key can take: a single name, an array of names, an empty array, and a key
  // left out altogether, as with _Brake.
  const char* doc = R"({
    "folder": "Audio",
    "clips": [
      {"name": "BGM_Main", "file": "Music/BGM_Main.wav"},
      {"name": "BGM_Ride_A", "file": "Music/BGM_Ride_A.wav"},
      {"name": "BGM_Ride_B", "file": "Music/BGM_Ride_B.wav"},
      {"name": "UI_Click_Button", "file": "UI/UI_Click_Button.wav"},
      {"name": "UI_CoinCounting_Text", "file": "UI/UI_CoinCounting_Text.wav"},
      {"name": "Bike_Drive_1", "file": "Bike/Bike_Drive_1.wav"}
    ],
    "_MainSceneBgm": "BGM_Main",
    "_GameSceneBgm": ["BGM_Ride_A", "BGM_Ride_B"],
    "audioClips": ["UI_Click_Button", "UI_CoinCounting_Text"],
    "_CoinCounting": "UI_CoinCounting_Text",
    "_Drive": ["Bike_Drive_1"],
    "_Idle": [],
    "clipList": ["UI_Click_Button", "Bike_Drive_1"]
  })";
  auto table = AudioClipData::FromJson(doc, "test");
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->_MainSceneBgm, nullptr);
  EXPECT_EQ(table->_MainSceneBgm->name, "BGM_Main");
  EXPECT_EQ(ClipNames(table->_GameSceneBgm), (std::vector<std::string>{"BGM_Ride_A", "BGM_Ride_B"}));
  EXPECT_EQ(ClipNames(table->audioClips), (std::vector<std::string>{"UI_Click_Button", "UI_CoinCounting_Text"}));
  // Compares pointers, not names, so loading the clip a second time for another key would fail
  // here.
  EXPECT_EQ(table->_CoinCounting, table->audioClips[1]) << "one clip, shared by the lists naming it";
  EXPECT_EQ(ClipNames(table->_Drive), (std::vector<std::string>{"Bike_Drive_1"}));
  EXPECT_EQ(ClipNames(table->clipList), (std::vector<std::string>{"UI_Click_Button", "Bike_Drive_1"}));
  EXPECT_TRUE(table->_Idle.empty());
  EXPECT_TRUE(table->_Brake.empty()) << "a list the document leaves out is empty";
  EXPECT_EQ(table->Get_Brake(), nullptr);
}

TEST_F(ClipTableTest, MissingFilesAreLoggedByNameAndLeftOut) {
  Provide("Audio/SFX/SFX_Cheer");
  Provide("Audio/UI/UI_Star");
  // Has no "folder" key, yet the clips provided above lie under "Audio", so that is the default.
  // It also mixes a file that cannot be loaded, a name listed twice, an entry without a name and a
  // reference to a name no entry defines. None of these may reject the whole table.
  const char* doc = R"({
    "clips": [
      {"name": "SFX_Cheer", "file": "SFX/SFX_Cheer.wav"},
      {"name": "SFX_Gone", "file": "SFX/SFX_Gone.wav"},
      {"name": "UI_Star", "file": "UI/UI_Star.wav"},
      {"name": "SFX_Cheer", "file": "SFX/SFX_Other.wav"},
      {"file": "SFX/Nameless.wav"}
    ],
    "audioClips": ["SFX_Cheer", "SFX_Gone", "UI_Star", "SFX_Typo"],
    "_Brake": ["SFX_Gone"],
    "clipList": ["SFX_Cheer", "SFX_Gone", "UI_Star"]
  })";
  engine::ScopedLogCapture log;
  auto table = AudioClipData::FromJson(doc, "test");
  ASSERT_NE(table, nullptr);
  // Lists that are searched or drawn from simply drop what is missing, so drawing from them never
  // yields a hole.
  EXPECT_EQ(ClipNames(table->audioClips), (std::vector<std::string>{"SFX_Cheer", "UI_Star"}));
  EXPECT_TRUE(table->_Brake.empty());
  EXPECT_EQ(table->Get_Brake(), nullptr);
  // clipList is addressed by index, so a missing clip leaves a null in its slot. Dropping it would
  // move UI_Star from index 2 to 1.
  EXPECT_EQ(ClipNames(table->clipList), (std::vector<std::string>{"SFX_Cheer", "<null>", "UI_Star"}))
      << "indexes after a missing clip keep their meaning";
  EXPECT_TRUE(log->Contains("\"SFX_Gone\"")) << "the missing clip is named";
  EXPECT_TRUE(log->Contains("\"SFX_Typo\""));
  // The first entry of a repeated name wins. Only its file was provided, so if SFX_Other had
  // replaced it, SFX_Cheer would be missing from the lists above.
  EXPECT_TRUE(log->Contains("listed twice"));
}

TEST_F(ClipTableTest, TextThatIsNotAClipTableGivesNoTable) {
  // Two texts are not JSON, one is JSON but not an object, one lacks "clips", and in the last
  // "clips" is an object where an array is needed.
  for (const char* text : {"", "not json", "[1, 2]", R"({"audioClips": []})", R"({"clips": {}})"}) {
    SCOPED_TRACE(text);
    // A fresh capture per text keeps one case's messages from satisfying the next.
    engine::ScopedLogCapture log;
    EXPECT_EQ(AudioClipData::FromJson(text, "Configs/AudioClipData"), nullptr);
    // Must be an ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(log->Lines().empty());
    EXPECT_EQ(log->Lines().back().level, engine::LogLevel::Error);
    EXPECT_TRUE(log->Contains("Configs/AudioClipData"));
  }
}

TEST_F(ClipTableTest, NumbersPastAnyRangeAndDeepNestingAreReportedWithTheirPlace) {
  // 20,000 nested arrays, far beyond the reported limit of 64 levels. Parsing must stop at the
  // limit, since recursing once per level could exhaust the stack.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  // Both texts are well-formed JSON. The first holds a number beyond the largest double, about
  // 1.8e308, and the second is too deep. The message must lead to the place, down to the item
  // index and the key.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"clips": [{"name": "SFX_Cheer", "file": "SFX/SFX_Cheer.wav", "volume": 1e400}]})",
       "AudioClipData Configs/AudioClipData: \"clips\" item 0 \"volume\": number overflow parsing '1e400'"},
      {R"({"clips": [], "_Idle": )" + deep + "}",
       "AudioClipData Configs/AudioClipData: \"_Idle\": nested deeper than 64 levels"},
  };
  for (const auto& [text, reason] : cases) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(AudioClipData::FromJson(text, "Configs/AudioClipData"), nullptr);
    EXPECT_TRUE(log->Contains(reason)) << reason;
    // The general message is expected alongside the precise reason, under the same document name.
    EXPECT_TRUE(log->Contains("AudioClipData Configs/AudioClipData: not a JSON object"));
  }
}

// The registered loaders end to end: a document and WAV files in a resources folder.
class ClipTableFilesTest : public ClipTableTest {
 protected:
  // The base class goes first, so that its reset does not come after the root and the loaders have
  // been set up.
  void SetUp() override {
    ClipTableTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    // The removal below clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("rampline_audio_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Configs");
    fs::create_directories(root / "Audio" / "SFX");
    engine::Resources::SetRoot(root.string());
    RegisterAudioAssets();
  }
  void TearDown() override {
    // The old root is restored before the folder is deleted, so Resources does not keep pointing
    // at a folder that is gone.
    ClipTableTest::TearDown();
    fs::remove_all(root);
  }
  // Writes mono audio at 8000 frames per second. The frame count must not be negative, as the cast
  // would turn it into a huge size. A failed ASSERT leaves this helper but not the calling test.
  void WriteWav(const std::string& relative, int frames) {
    std::vector<std::int16_t> pcm(static_cast<size_t>(frames), 900);
    ASSERT_TRUE(engine::WriteWav16((root / relative).string(), pcm, 1, 8000));
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // anything loads it.
  void WriteDocument(const std::string& text) { std::ofstream(root / "Configs" / "AudioClipData.json") << text; }
  fs::path root;
};

TEST_F(ClipTableFilesTest, LoadsTheDocumentAndItsWavFiles) {
  // 4000 frames at 8000 per second last the 0.5 s checked below.
  WriteWav("Audio/SFX/SFX_Explosion.wav", 4000);
  WriteDocument(R"({"folder": "Audio",
    "clips": [{"name": "SFX_Explosion", "file": "SFX/SFX_Explosion.wav"},
              {"name": "SFX_Missing", "file": "SFX/SFX_Missing.wav"}],
    "audioClips": ["SFX_Explosion", "SFX_Missing"]})");
  engine::ScopedLogCapture log;
  auto table = engine::Resources::Load<AudioClipData>("Configs/AudioClipData");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->audioClips.size(), 1u);
  EXPECT_EQ(table->audioClips[0]->name, "SFX_Explosion");
  EXPECT_FLOAT_EQ(table->audioClips[0]->length(), 0.5f);
  EXPECT_TRUE(log->Contains("\"SFX_Missing\""));
  EXPECT_EQ(engine::Resources::Load<AudioClipData>("Configs/AudioClipData"), table) << "loaded once";
}

TEST_F(ClipTableFilesTest, AManagerWithoutItsDocumentStillStarts) {
  // Chosen before the runtime exists, so that the audio service opens with the null backend.
  setenv("RAMPLINE_AUDIO", "null", 1);
  // The managers' static state outlives a runtime, so it is reset before the test and again at the
  // end.
  GlobalValuesManager::ResetStaticState();
  MusicManager::ResetStaticState();
  GlobalValuesManager::soundOn = true;
  engine::ScopedLogCapture log;
  {
    // The inner scope destroys the runtime before the log is checked and the static state is
    // reset.
    engine::Runtime rt;
    MusicManager* manager = CreateMusicManager();
    rt.Tick(1.0 / 60);
    EXPECT_EQ(manager->_AudioClipData, nullptr);
    // With no table, both ways of playing a sound must return without starting a voice.
    manager->PlayClickSound();
    manager->PlaySound("SFX_Explosion", false, 1.0f);
    rt.Tick(1.0 / 60);
    EXPECT_EQ(rt.GetService<engine::AudioService>().playingVoiceCount(), 0);
  }
  EXPECT_TRUE(log->Contains("Configs/AudioClipData"));
  MusicManager::ResetStaticState();
  GlobalValuesManager::ResetStaticState();
}

// --- The game's own clip table ---------------------------------------------------------------

// Every clip the game plays by name.
const char* const kNamedClips[] = {
    "UI_Click_Button",  "UI_Coin",          "UI_CoinCounting_Text", "UI_Lottery_Wheel",    "UI_Start_CountDown",
    "UI_Star",          "UI_Clock",         "SFX_MatchSuccess",     "SFX_Count",           "SFX_Unlock",
    "SFX_GameWin",      "SFX_Fireworks",    "SFX_Salute",           "SFX_GameOver",        "SFX_Pass_CheckPoint",
    "SFX_Explosion",    "SFX_Pass_FireRing", "SFX_LiftUP",          "SFX_StoneDown",       "SFX_RotatingDevice",
    "SFX_Impact_Water", "SFX_Impact_Metal", "SFX_Impact_Wood",      "SFX_Impact_WoodBarrel", "SFX_Truck_sound",
    "SFX_Cheer",
};

// Every list something in the game draws from.
const char* const kListsInUse[] = {
    "_GameSceneBgm", "_Dead_Male", "_Dead_Female", "_Flip_Male",  "_Flip_Female", "_Fly_Male",
    "_Fly_Female",   "_Grass",     "_Snow",        "_Sand",       "_Volcanic",    "_Beach",
    "_Wood_Touch",   "_Matel_Touch", "_GasUP",     "_EngineUP",   "_Drive",       "_Brake",
};

// The highest clip-list slot the by-index operations give a meaning (39 and 40 at full volume).
constexpr size_t kClipListSlots = 41;

// Gives an empty string when the file cannot be opened, so callers check for that before parsing.
// The path is relative to the working directory.
std::string ReadGameDocument() {
  // Tests run from the source tree.
  std::ifstream in("resources/Configs/AudioClipData.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every clip of the document, made loadable without the generated sound set.
void ProvideEveryClipOf(const std::string& text) {
  const auto doc = nlohmann::json::parse(text);
  const std::string folder = doc.value("folder", std::string("Audio"));
  for (const auto& clip : doc.at("clips")) {
    std::string file = clip.at("file").get<std::string>();
    // "SFX/SFX_Cheer.wav" becomes "SFX/SFX_Cheer". The file needs a dot: without one, rfind
    // returns npos and erase throws.
    file.erase(file.rfind('.'));
    const std::string path = folder + "/" + file;
    engine::Resources::RegisterAsset(path, TestClip(path.substr(path.rfind('/') + 1), 0.1));
  }
}

TEST_F(ClipTableTest, TheGamesTableHasEveryClipTheGameAsksFor) {
  const std::string text = ReadGameDocument();
  ASSERT_FALSE(text.empty()) << "resources/Configs/AudioClipData.json is missing";
  ProvideEveryClipOf(text);
  engine::ScopedLogCapture log;
  auto table = AudioClipData::FromJson(text, "Configs/AudioClipData");
  ASSERT_NE(table, nullptr);
  // Any logged line fails the test, whatever its level, so the game's document has to load without
  // a single remark.
  for (const auto& line : log->Lines()) ADD_FAILURE() << line.text;

  std::set<std::string> named;
  for (const auto& c : table->audioClips) named.insert(c->name);
  // A set keeps one of each name, so a repeated name makes it smaller than the list.
  EXPECT_EQ(named.size(), table->audioClips.size()) << "effect names are unique";
  for (const char* name : kNamedClips) EXPECT_TRUE(named.count(name)) << name;

  ASSERT_NE(table->_MainSceneBgm, nullptr);
  const auto doc = nlohmann::json::parse(text);
  for (const char* key : kListsInUse) {
    SCOPED_TRACE(key);
    // Has to stop the test here, because reading a missing key from a const JSON object is
    // undefined.
    ASSERT_TRUE(doc.contains(key));
    EXPECT_FALSE(doc[key].empty());
  }
  for (const ListGetter& g : ListGetters()) {
    SCOPED_TRACE(g.key);
    // Checks the loaded table where the loop above checked the document. Lists outside
    // kListsInUse, such as _Idle, may be empty. The keys are compared as strings because equal
    // literals need not share an address.
    if (std::find_if(std::begin(kListsInUse), std::end(kListsInUse),
                     [&](const char* k) { return std::string(k) == g.key; }) != std::end(kListsInUse)) {
      EXPECT_NE(((*table).*g.get)(), nullptr);
    }
  }
  // Guards the indexing below. Slots 0 to 40 must exist and, since clipList keeps nulls for
  // missing clips, each one must also be filled.
  ASSERT_GE(table->clipList.size(), kClipListSlots);
  for (size_t i = 0; i < kClipListSlots; ++i) EXPECT_NE(table->clipList[i], nullptr) << "slot " << i;
}

TEST_F(ClipTableTest, TheGamesTableLoadsTheGeneratedSoundSet) {
  const fs::path generated = fs::path(RAMPLINE_TEST_RESOURCES_DIR) / "Audio";
  // The sound set is generated, not always present, so its absence skips the test instead of
  // failing it.
  if (!fs::is_directory(generated)) GTEST_SKIP() << "no generated sound set in " << generated;
  const std::string text = ReadGameDocument();
  ASSERT_FALSE(text.empty()) << "resources/Configs/AudioClipData.json is missing";
  // Only the sounds come from this root. The document was read from the source tree above, and
  // TearDown puts the old root back.
  engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  RegisterAudioAssets();
  engine::ScopedLogCapture log;
  auto table = AudioClipData::FromJson(text, "Configs/AudioClipData");
  ASSERT_NE(table, nullptr);
  for (const auto& line : log->Lines()) ADD_FAILURE() << line.text;
  const auto doc = nlohmann::json::parse(text);
  // Clips that fail to load are left out of audioClips, so equal sizes mean that every listed
  // effect was loaded.
  EXPECT_EQ(table->audioClips.size(), doc.at("audioClips").size());
}

}  // namespace
