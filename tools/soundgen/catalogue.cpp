/*
 * Holds the table of clips and derives the clip-table document from it. Each recipe carries a bit
 * mask of the lists it belongs to, and both the checks and the document find a list's members by
 * testing its bit against every recipe. The by-index list is kept separately and refers to recipes
 * by name. ClipTableDocument relies on rules that CheckCatalogue verifies, so the check belongs
 * before the document is built. ClipTableText only lays that document out as text.
 */
#include "tools/soundgen/catalogue.h"

#include <set>

namespace soundgen {

namespace {
// Short spellings that keep each recipe on one row of the table below.
constexpr Shape O = Shape::OneShot;
constexpr Shape L = Shape::Loop;
}  // namespace

// The row order here is the order of the list fields in the document, and the key strings are
// written to it exactly as spelled. A new list needs its own bit, a row here and at least one
// recipe carrying the bit, or CheckCatalogue reports it as empty.
const std::vector<ListInfo>& Lists() {
  // Built on the first call and kept for the life of the program, so callers may hold on to the
  // reference.
  static const std::vector<ListInfo> lists{
      {kMainSceneBgm, "_MainSceneBgm", true}, {kGameSceneBgm, "_GameSceneBgm", false},
      {kAudioClips, "audioClips", false},     {kCoinCounting, "_CoinCounting", true},
      {kDeadMale, "_Dead_Male", false},       {kDeadFemale, "_Dead_Female", false},
      {kFlipMale, "_Flip_Male", false},       {kFlipFemale, "_Flip_Female", false},
      {kFlyMale, "_Fly_Male", false},         {kFlyFemale, "_Fly_Female", false},
      {kGrass, "_Grass", false},              {kSnow, "_Snow", false},
      {kSand, "_Sand", false},                {kVolcanic, "_Volcanic", false},
      {kBeach, "_Beach", false},              {kWoodTouch, "_Wood_Touch", false},
      {kMatelTouch, "_Matel_Touch", false},   {kGasUp, "_GasUP", false},
      {kEngineUp, "_EngineUP", false},        {kDrive, "_Drive", false},
      {kIdle, "_Idle", false},                {kBrake, "_Brake", false},
  };
  return lists;
}

// Row order matters: it is the order of the clips array and of the members within each list. Rows
// may share a render function and differ only in the variant, as the three RideMusic rows do with
// 0, 1 and 2. A clip can be in several lists by combining bits: UI_CoinCounting_Text appears in
// audioClips and is also the single clip of _CoinCounting.
const std::vector<Recipe>& Recipes() {
  // name, folder, shape, channels, lists, recipe, variant
  static const std::vector<Recipe> recipes{
      // Music
      {"BGM_Main", "Music", L, 2, kMainSceneBgm, MenuMusic, 0},
      {"BGM_Ride_Rock", "Music", L, 2, kGameSceneBgm, RideMusic, 0},
      {"BGM_Ride_Funk", "Music", L, 2, kGameSceneBgm, RideMusic, 1},
      {"BGM_Ride_Chip", "Music", L, 2, kGameSceneBgm, RideMusic, 2},

      // Interface, played by name
      {"UI_Click_Button", "UI", O, 1, kAudioClips, ButtonClick, 0},
      {"UI_Coin", "UI", O, 1, kAudioClips, CoinPing, 0},
      {"UI_CoinCounting_Text", "UI", L, 1, kAudioClips | kCoinCounting, CoinCounting, 0},
      {"UI_Lottery_Wheel", "UI", O, 1, kAudioClips, LotteryWheel, 0},
      {"UI_Start_CountDown", "UI", O, 1, kAudioClips, StartCountdown, 0},
      {"UI_Star", "UI", O, 1, kAudioClips, StarChime, 0},
      {"UI_Clock", "UI", L, 1, kAudioClips, ClockTick, 0},
      {"UI_Clock_Fast", "UI", L, 1, kAudioClips, ClockTick, 1},

      // Effects, played by name
      {"SFX_MatchSuccess", "SFX", O, 1, kAudioClips, MatchSuccess, 0},
      {"SFX_Count", "SFX", O, 1, kAudioClips, CountJump, 0},
      {"SFX_Unlock", "SFX", O, 1, kAudioClips, Unlock, 0},
      {"SFX_GameWin", "SFX", O, 2, kAudioClips, GameWin, 0},
      {"SFX_Fireworks", "SFX", O, 2, kAudioClips, Fireworks, 0},
      {"SFX_Salute", "SFX", O, 2, kAudioClips, Salute, 0},
      {"SFX_GameOver", "SFX", O, 2, kAudioClips, GameOver, 0},
      {"SFX_Pass_CheckPoint", "SFX", O, 1, kAudioClips, CheckPoint, 0},
      {"SFX_Explosion", "SFX", O, 2, kAudioClips, Explosion, 0},
      {"SFX_Pass_FireRing", "SFX", O, 1, kAudioClips, FireRing, 0},
      {"SFX_LiftUP", "SFX", O, 1, kAudioClips, LiftUp, 0},
      {"SFX_StoneDown", "SFX", O, 1, kAudioClips, StoneDown, 0},
      {"SFX_RotatingDevice", "SFX", O, 1, kAudioClips, RotatingDevice, 0},
      {"SFX_Impact_Water", "SFX", O, 1, kAudioClips, ImpactWater, 0},
      {"SFX_Impact_Metal", "SFX", O, 1, kAudioClips, ImpactMetal, 0},
      {"SFX_Impact_Wood", "SFX", O, 1, kAudioClips, ImpactWood, 0},
      {"SFX_Impact_WoodBarrel", "SFX", O, 1, kAudioClips, ImpactWoodBarrel, 0},
      {"SFX_Truck_sound", "SFX", O, 1, kAudioClips, TruckDriveOff, 0},
      {"SFX_Cheer", "SFX", O, 2, kAudioClips, Cheer, 0},
      {"SFX_Heartbeat", "SFX", L, 1, kAudioClips, Heartbeat, 0},
      {"SFX_Heartbeat_Fast", "SFX", L, 1, kAudioClips, Heartbeat, 1},
      // For names set on level objects: boost pads, springs, wood piles, machinery.
      {"SFX_SpeedUp", "SFX", O, 1, kAudioClips, SpeedPad, 0},
      {"SFX_Spring", "SFX", O, 1, kAudioClips, Spring, 0},
      {"SFX_WoodPile", "SFX", O, 1, kAudioClips, WoodPileCollapse, 0},
      {"SFX_Machine_Loop", "SFX", L, 1, kAudioClips, MachineLoop, 0},

      // The bike
      {"Bike_EngineUP_1", "Bike", O, 1, kEngineUp, EngineIgnition, 0},
      {"Bike_EngineUP_2", "Bike", O, 1, kEngineUp, EngineIgnition, 1},
      {"Bike_Drive_1", "Bike", L, 1, kDrive, EngineDrive, 0},
      {"Bike_Drive_2", "Bike", L, 1, kDrive, EngineDrive, 1},
      {"Bike_Idle_1", "Bike", L, 1, kIdle, EngineIdle, 0},
      {"Bike_Idle_2", "Bike", L, 1, kIdle, EngineIdle, 1},
      {"Bike_Brake_1", "Bike", L, 1, kBrake, BrakeSqueal, 0},
      {"Bike_Brake_2", "Bike", L, 1, kBrake, BrakeSqueal, 1},
      {"Bike_GasUP_1", "Bike", O, 1, kGasUp, GasWhoosh, 0},
      {"Bike_GasUP_2", "Bike", O, 1, kGasUp, GasWhoosh, 1},

      // Landings by ground, and touches
      {"Ground_Grass_1", "Ground", O, 1, kGrass, GroundGrass, 0},
      {"Ground_Grass_2", "Ground", O, 1, kGrass, GroundGrass, 1},
      {"Ground_Grass_3", "Ground", O, 1, kGrass, GroundGrass, 2},
      {"Ground_Snow_1", "Ground", O, 1, kSnow, GroundSnow, 0},
      {"Ground_Snow_2", "Ground", O, 1, kSnow, GroundSnow, 1},
      {"Ground_Snow_3", "Ground", O, 1, kSnow, GroundSnow, 2},
      {"Ground_Sand_1", "Ground", O, 1, kSand, GroundSand, 0},
      {"Ground_Sand_2", "Ground", O, 1, kSand, GroundSand, 1},
      {"Ground_Sand_3", "Ground", O, 1, kSand, GroundSand, 2},
      {"Ground_Volcanic_1", "Ground", O, 1, kVolcanic, GroundVolcanic, 0},
      {"Ground_Volcanic_2", "Ground", O, 1, kVolcanic, GroundVolcanic, 1},
      {"Ground_Volcanic_3", "Ground", O, 1, kVolcanic, GroundVolcanic, 2},
      {"Ground_Beach_1", "Ground", O, 1, kBeach, GroundBeach, 0},
      {"Ground_Beach_2", "Ground", O, 1, kBeach, GroundBeach, 1},
      {"Ground_Beach_3", "Ground", O, 1, kBeach, GroundBeach, 2},
      {"Touch_Wood_1", "Ground", O, 1, kWoodTouch, WoodTouch, 0},
      {"Touch_Wood_2", "Ground", O, 1, kWoodTouch, WoodTouch, 1},
      {"Touch_Wood_3", "Ground", O, 1, kWoodTouch, WoodTouch, 2},
      {"Touch_Metal_1", "Ground", O, 1, kMatelTouch, MetalTouch, 0},
      {"Touch_Metal_2", "Ground", O, 1, kMatelTouch, MetalTouch, 1},
      {"Touch_Metal_3", "Ground", O, 1, kMatelTouch, MetalTouch, 2},

      // Rider voices
      {"Voice_Male_Dead_1", "Voice", O, 1, kDeadMale, VoiceMaleDead, 0},
      {"Voice_Male_Dead_2", "Voice", O, 1, kDeadMale, VoiceMaleDead, 1},
      {"Voice_Male_Dead_3", "Voice", O, 1, kDeadMale, VoiceMaleDead, 2},
      {"Voice_Female_Dead_1", "Voice", O, 1, kDeadFemale, VoiceFemaleDead, 0},
      {"Voice_Female_Dead_2", "Voice", O, 1, kDeadFemale, VoiceFemaleDead, 1},
      {"Voice_Female_Dead_3", "Voice", O, 1, kDeadFemale, VoiceFemaleDead, 2},
      {"Voice_Male_Flip_1", "Voice", O, 1, kFlipMale, VoiceMaleFlip, 0},
      {"Voice_Male_Flip_2", "Voice", O, 1, kFlipMale, VoiceMaleFlip, 1},
      {"Voice_Male_Flip_3", "Voice", O, 1, kFlipMale, VoiceMaleFlip, 2},
      {"Voice_Female_Flip_1", "Voice", O, 1, kFlipFemale, VoiceFemaleFlip, 0},
      {"Voice_Female_Flip_2", "Voice", O, 1, kFlipFemale, VoiceFemaleFlip, 1},
      {"Voice_Female_Flip_3", "Voice", O, 1, kFlipFemale, VoiceFemaleFlip, 2},
      {"Voice_Male_Fly_1", "Voice", O, 1, kFlyMale, VoiceMaleFly, 0},
      {"Voice_Male_Fly_2", "Voice", O, 1, kFlyMale, VoiceMaleFly, 1},
      {"Voice_Female_Fly_1", "Voice", O, 1, kFlyFemale, VoiceFemaleFly, 0},
      {"Voice_Female_Fly_2", "Voice", O, 1, kFlyFemale, VoiceFemaleFly, 1},
      // The boost voice, played by name.
      {"Voice_Male_Boost", "Voice", O, 1, kAudioClips, VoiceMaleBoost, 0},
      {"Voice_Female_Boost", "Voice", O, 1, kAudioClips, VoiceFemaleBoost, 0},
  };
  return recipes;
}

// A linear search by exact, case-sensitive name. The pointer goes into the static table, so it
// stays valid and must not be freed; an unknown name gives null, which the caller has to handle.
const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : Recipes()) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

// The clip name is also the file name, so renaming a clip or changing its folder moves its file:
// Bike_Idle_1 in Bike becomes Bike/Bike_Idle_1.wav.
std::string FileOf(const Recipe& recipe) { return std::string(recipe.folder) + "/" + recipe.name + ".wav"; }

// The position in this list is what counts, so inserting or removing a name shifts the meaning of
// every later slot. The rows hold four names each, which makes slots easy to find:
// Voice_Male_Flip_1 opens the fourth row and is therefore slot 12. Names may also belong to other
// lists, as Ground_Grass_1 in slot 9 does.
const std::vector<std::string_view>& ClipListOrder() {
  // The by-index operations give some slots meaning: 12 and 18 alternate as the male flip
  // voice, 33 is the female one; 13 and 36 the male and female flight voice; 9-11 are
  // drawn at random; 6 and 19 are played quieter, 39 and 40 at full volume.
  static const std::vector<std::string_view> order{
      "UI_Click_Button",      "UI_Coin",             "UI_CoinCounting_Text", "UI_Lottery_Wheel",
      "UI_Start_CountDown",   "UI_Star",             "UI_Clock",             "SFX_MatchSuccess",
      "SFX_Count",            "Ground_Grass_1",      "Ground_Grass_2",       "Ground_Grass_3",
      "Voice_Male_Flip_1",    "Voice_Male_Fly_1",    "SFX_Unlock",           "SFX_GameWin",
      "SFX_Fireworks",        "SFX_Salute",          "Voice_Male_Flip_2",    "SFX_Cheer",
      "SFX_GameOver",         "SFX_Pass_CheckPoint", "SFX_Explosion",        "SFX_Pass_FireRing",
      "SFX_LiftUP",           "SFX_StoneDown",       "SFX_RotatingDevice",   "SFX_Impact_Water",
      "SFX_Impact_Metal",     "SFX_Impact_Wood",     "SFX_Impact_WoodBarrel", "SFX_Truck_sound",
      "SFX_Heartbeat",        "Voice_Female_Flip_1", "Voice_Male_Dead_1",    "Voice_Female_Dead_1",
      "Voice_Female_Fly_1",   "SFX_SpeedUp",         "Bike_GasUP_1",         "Voice_Male_Boost",
      "Voice_Female_Boost",
  };
  return order;
}

// Stops at the first problem and returns its text. The first pass also collects the names that the
// last pass looks up, so their order matters.
std::string CheckCatalogue() {
  std::set<std::string_view> names;
  for (const Recipe& r : Recipes()) {
    // The insertion reports false when the name is already there. FindRecipe would only ever reach
    // the first of two rows with the same name.
    if (!names.insert(r.name).second) return std::string("clip name used twice: ") + r.name;
    if (r.channels != 1 && r.channels != 2) return std::string("bad channel count for ") + r.name;
    // Such a clip would still get its entry in the clips array, but no list field would mention
    // it.
    if (r.lists == 0) return std::string("clip in no list: ") + r.name;
  }
  for (const ListInfo& list : Lists()) {
    int count = 0;
    // Counts the recipes that carry this list's bit.
    for (const Recipe& r : Recipes()) count += (r.lists & list.bit) ? 1 : 0;
    if (count == 0) return std::string("empty list ") + list.key;
    // Zero has already returned above, so a count other than 1 means two or more here.
    if (list.single && count != 1) return std::string("more than one clip in ") + list.key;
  }
  // Catches a recipe that was renamed or removed while its by-index slot still uses the old name.
  for (std::string_view name : ClipListOrder()) {
    if (!names.count(name)) return "by-index list names an unknown clip: " + std::string(name);
  }
  return {};
}

// The ordered JSON type keeps fields in the order they are added, where the default one would sort
// them by key. The result is folder, clips, the lists in the order of Lists(), then clipList.
nlohmann::ordered_json ClipTableDocument() {
  nlohmann::ordered_json doc;
  doc["folder"] = "Audio";
  nlohmann::ordered_json clips = nlohmann::ordered_json::array();
  for (const Recipe& r : Recipes()) {
    // A braced list made up only of pairs that start with a string becomes a JSON object. The
    // UI_Coin row gives name UI_Coin, file UI/UI_Coin.wav, loop false and channels 1.
    clips.push_back({{"name", r.name}, {"file", FileOf(r)}, {"loop", r.shape == Shape::Loop}, {"channels", r.channels}});
  }
  doc["clips"] = std::move(clips);
  for (const ListInfo& list : Lists()) {
    nlohmann::ordered_json members = nlohmann::ordered_json::array();
    for (const Recipe& r : Recipes()) {
      if (r.lists & list.bit) members.push_back(r.name);
    }
    // A single list is written as a bare string, not as an array of one: _CoinCounting holds just
    // "UI_CoinCounting_Text". Taking the front needs at least one member, which is what the
    // empty-list check in CheckCatalogue guarantees.
    doc[list.key] = list.single ? members.front() : members;
  }
  nlohmann::ordered_json byIndex = nlohmann::ordered_json::array();
  for (std::string_view name : ClipListOrder()) byIndex.push_back(std::string(name));
  doc["clipList"] = std::move(byIndex);
  return doc;
}

// Writes each top-level field on a line of its own, except clips, which gets one line per clip.
// Changing one clip's channel count thus changes a single line among the clips.
std::string ClipTableText() {
  // Inner values are written compactly with a space after each separator.
  auto inline_ = [](const nlohmann::ordered_json& v) {
    // Only the outer level gets the spacing; nested values would come out compact. That is enough
    // here, since the entries hold plain strings, numbers and booleans.
    if (v.is_object()) {
      std::string out = "{";
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (it != v.begin()) out += ", ";
        // The key goes through the JSON writer too, which adds its quotes and any escapes.
        out += nlohmann::ordered_json(it.key()).dump() + ": " + it.value().dump();
      }
      return out + "}";
    }
    if (v.is_array()) {
      std::string out = "[";
      for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
      return out + "]";
    }
    return v.dump();
  };
  // Kept in a local because the iterators below must all come from the same document, and each
  // call to ClipTableDocument builds a new one.
  const nlohmann::ordered_json doc = ClipTableDocument();
  std::string out = "{\n";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    out += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
    if (it.key() == "clips") {
      out += "[\n";
      // JSON allows no comma after the last element, so the last clip gets only a line break.
      for (std::size_t i = 0; i < it->size(); ++i) out += "    " + inline_((*it)[i]) + (i + 1 < it->size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += inline_(*it);
    }
    // Looks one field ahead for the same reason: the last field takes no comma.
    out += std::next(it) != doc.end() ? ",\n" : "\n";
  }
  return out + "}\n";
}

}  // namespace soundgen
