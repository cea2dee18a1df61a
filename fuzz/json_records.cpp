// The JSON records of the game through their real readers: each input is read as a bike
// config, a rider config and the level catalogue. The rules of docs/level-format.md decide,
// from the JSON library's own reading of the text, whether each must be accepted; an
// accepted record must hold exactly the values written and the defaults for the rest.

#include "content/register_content.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"
#include "fuzz/fuzz_support.h"
#include "game/riding/bike_config.h"
#include "game/riding/character_config.h"
#include "game/state/level_config.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

// One row per float key of a record. The pointer to member lets CheckFloatRecord set and compare
// the field through the same row, so the bike and rider configs share one checker.
template <class T>
struct FloatField {
  const char* name;
  float T::*member;
  bool mass;  // must be above 0
};

// A key without a row here counts as unknown and makes CheckFloatRecord expect a refusal. A float
// key the reader starts to accept therefore needs a row too, or the run stops on a record that was
// accepted against expectation.
const FloatField<BikeConfig> kBikeFields[] = {
    {"BikeGravityScale", &BikeConfig::BikeGravityScale, false},
    {"BikeAngularDrag", &BikeConfig::BikeAngularDrag, false},
    {"BikeAngularDragInAir", &BikeConfig::BikeAngularDragInAir, false},
    {"BikeBodyMass", &BikeConfig::BikeBodyMass, true},
    {"BikeBackWheelMass", &BikeConfig::BikeBackWheelMass, true},
    {"BikeFrontWheelMass", &BikeConfig::BikeFrontWheelMass, true},
    {"BikeMaxMotorSpeed", &BikeConfig::BikeMaxMotorSpeed, false},
    {"BikeMaxMotorTorque", &BikeConfig::BikeMaxMotorTorque, false},
    {"BikeMaxMotorTorqueOnSlopes", &BikeConfig::BikeMaxMotorTorqueOnSlopes, false},
    {"BikeMotorSpeedIncrement", &BikeConfig::BikeMotorSpeedIncrement, false},
    {"BrakeForceAttackDuration", &BikeConfig::BrakeForceAttackDuration, false},
    {"BrakeForce", &BikeConfig::BrakeForce, false},
    {"BikeMaxVelocity", &BikeConfig::BikeMaxVelocity, false},
    {"BikeMaxVelocityWithBoostMultiplier", &BikeConfig::BikeMaxVelocityWithBoostMultiplier, false},
    {"BikeTorqueForce", &BikeConfig::BikeTorqueForce, false},
    {"BikeMoveRotation", &BikeConfig::BikeMoveRotation, false},
    {"BikeBackWheelDownForceOnSlopes", &BikeConfig::BikeBackWheelDownForceOnSlopes, false},
};

// Every rider field is a mass, so a zero or negative value in any of them must refuse the whole
// record.
const FloatField<CharacterConfig> kRiderFields[] = {
    {"CharacterHeadBodyMass", &CharacterConfig::CharacterHeadBodyMass, true},
    {"CharacterTorsoBodyMass", &CharacterConfig::CharacterTorsoBodyMass, true},
    {"CharacterUpperArmBodyMass", &CharacterConfig::CharacterUpperArmBodyMass, true},
    {"CharacterLowerArmBodyMass", &CharacterConfig::CharacterLowerArmBodyMass, true},
    {"CharacterUpperLegBodyMass", &CharacterConfig::CharacterUpperLegBodyMass, true},
    {"CharacterLowerLegBodyMass", &CharacterConfig::CharacterLowerLegBodyMass, true},
};

// A document the readers may take at all: an object the library reads, not nested too deeply.
bool Readable(const json& doc) { return doc.is_object() && fuzz::NestingOf(doc) <= engine::kMaxJsonNesting; }

// "any number" of a float field: finite and within a float's range.
bool FloatValue(const json& j, float& out) {
  if (!j.is_number()) return false;
  // The range is tested on the double, before narrowing: 1e39 is finite as a double but past
  // FLT_MAX, so it is refused rather than cast.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// "whole number in the 32-bit range (3, -2, 4.0)".
bool IntValue(const json& j, int& out) {
  // The library also counts unsigned numbers as integers, so this case has to come first. Read as
  // int64, a value above the signed 64-bit range would not keep its size and could slip past the
  // limits below.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(j.get<std::uint64_t>());
    return true;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  // Numbers written with a point or exponent arrive here, as do integers too long for 64 bits. 4.0
  // equals its floor and gives 4, 4.5 does not and is refused, and 3e9 is whole but above
  // 2147483647. The range test precedes the cast because converting an out-of-range double to int
  // is undefined.
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(d);
  return true;
}

// Plain == treats 0.0 and -0.0 as equal; comparing the sign bits as well makes a lost minus sign
// count as a difference.
bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

// Works out the verdict and the expected record from `doc` alone, then runs the real reader on the
// same text and compares both. A wrongly accepted document stops the run just as a wrongly refused
// one does.
template <class T, size_t N, class Read>
void CheckFloatRecord(const FloatField<T> (&fields)[N], const char* path, std::string_view text, const json& doc,
                      Read read) {
  const T defaults;
  // What the record should hold, or nothing when the rules refuse the document.
  bool accept = Readable(doc);
  // Starting from the defaults means keys the document leaves out are already right, and only
  // written keys overwrite them.
  T want = defaults;
  if (accept) {
    for (const auto& [key, value] : doc.items()) {
      const FloatField<T>* field = nullptr;
      // Stays null when no row has this name, which refuses the document: unknown keys are not
      // ignored.
      for (const auto& f : fields) field = key == f.name ? &f : field;
      float v = 0.0f;
      if (!field || !FloatValue(value, v)) {
        accept = false;
        break;
      }
      want.*(field->member) = v;
    }
  }
  // Masses are tested after the loop and on the stored float, so defaults are covered as well as
  // written values. A mass of 1e-50 is above 0 as a double but becomes 0.0f when narrowed, so it
  // is refused.
  for (const auto& f : fields) accept = accept && (!f.mass || want.*(f.member) > 0.0f);

  std::string error;
  const std::shared_ptr<T> got = read(path, text, error);
  const std::string shown = fuzz::Shown(text);
  fuzz::Note(got ? std::string(path) + ": accepted" : "refused: " + error);
  FUZZ_CHECK((got != nullptr) == accept, std::string(path) + (accept ? " refused: " + error : " accepted") + "\n" + shown);
  if (!got) {
    // rfind with position 0 only matches at the start, so this is a prefix test.
    FUZZ_CHECK(error.rfind(std::string(path) + ": ", 0) == 0, "an error without its file: " + error);
    // The error is the very text under suspicion here, so it goes through Shown to have its
    // control characters escaped in the message.
    FUZZ_CHECK(fuzz::OneLine(error), fuzz::Shown(error));
    return;
  }
  for (const auto& f : fields) {
    FUZZ_CHECK(SameFloat(got.get()->*(f.member), want.*(f.member)), std::string(path) + ": " + f.name + "\n" + shown);
  }
}

// The catalogue mixes strings, whole numbers, a flag and assets, so its rules are spelled out per
// key instead of through a field table. The verdict is settled first; values are compared only
// once the reader has accepted the document.
void CheckCatalogue(std::string_view text, const json& doc) {
  const LevelConfig defaults;
  bool accept = Readable(doc);
  // Asset fields load what they name; an unloadable one refuses the document.
  auto loads = [](const json& j) {
    // Null is a valid way to name no asset; the matching levelBgObj slot is expected to be empty
    // further down.
    if (j.is_null()) return true;
    return j.is_string() && !j.get<std::string>().empty() &&
           engine::Resources::Load<engine::Template>(j.get<std::string>()) != nullptr;
  };
  const char* strings[] = {"levelCellImagesPath", "numberImagesPath",     "levelCellPrefabPath", "levelNumberColorTxtPath",
                           "levelPassTimeTxtPath", "levelObjTag", "resetObjTag"};
  const char* ints[] = {"LEVEL_MAP_COUNT", "GRID_CAPACITY", "NUMBER_OF_LEVELS_PRE_MAP"};
  if (accept) {
    for (const auto& [key, value] : doc.items()) {
      bool known = false, ok = false;
      for (const char* s : strings) {
        // The comma keeps both assignments under the if, so a key that does not match leaves
        // `known` and `ok` alone.
        if (key == s) known = true, ok = value.is_string();
      }
      for (const char* i : ints) {
        // Only the verdict matters here; intOf reads the value again once the record is accepted.
        int unused = 0;
        if (key == i) known = true, ok = IntValue(value, unused);
      }
      if (key == "PVE") known = true, ok = value.is_boolean();
      if (key == "levelCellPrefab") known = true, ok = loads(value);
      if (key == "levelBgObj") {
        known = true;
        ok = value.is_array();
        // An empty list passes, and the first entry that does not load ends the loop and refuses
        // the document.
        for (size_t k = 0; ok && k < value.size(); ++k) ok = loads(value[k]);
      }
      if (!known || !ok) {
        accept = false;
        break;
      }
    }
  }

  std::string error;
  const auto got = LevelConfig::FromJson("Configs/LevelConfig", text, error);
  const std::string shown = fuzz::Shown(text);
  fuzz::Note(got ? "Configs/LevelConfig: accepted" : "refused: " + error);
  FUZZ_CHECK((got != nullptr) == accept, (accept ? "catalogue refused: " + error : "catalogue accepted") + "\n" + shown);
  if (!got) {
    FUZZ_CHECK(error.rfind("Configs/LevelConfig: ", 0) == 0, "an error without its file: " + error);
    FUZZ_CHECK(fuzz::OneLine(error), fuzz::Shown(error));
    return;
  }
  // Used only after acceptance, when a key that is present has already passed IntValue; an absent
  // one leaves the default in `v`.
  auto intOf = [&](const char* key, int fallback) {
    int v = fallback;
    if (doc.contains(key)) IntValue(doc[key], v);
    return v;
  };
  // get<std::string> throws on other types, so this relies on the verdict loop having required a
  // string for the key.
  auto stringOf = [&](const char* key, const std::string& fallback) {
    return doc.contains(key) ? doc[key].get<std::string>() : fallback;
  };
  FUZZ_CHECK(got->PVE == (doc.contains("PVE") ? doc["PVE"].get<bool>() : defaults.PVE), shown);
  FUZZ_CHECK(got->LEVEL_MAP_COUNT == intOf("LEVEL_MAP_COUNT", defaults.LEVEL_MAP_COUNT), shown);
  FUZZ_CHECK(got->GRID_CAPACITY == intOf("GRID_CAPACITY", defaults.GRID_CAPACITY), shown);
  FUZZ_CHECK(got->NUMBER_OF_LEVELS_PRE_MAP == intOf("NUMBER_OF_LEVELS_PRE_MAP", defaults.NUMBER_OF_LEVELS_PRE_MAP), shown);
  FUZZ_CHECK(got->levelPassTimeTxtPath == stringOf("levelPassTimeTxtPath", defaults.levelPassTimeTxtPath), shown);
  FUZZ_CHECK(got->levelObjTag == stringOf("levelObjTag", defaults.levelObjTag), shown);
  FUZZ_CHECK(got->resetObjTag == stringOf("resetObjTag", defaults.resetObjTag), shown);
  const size_t backgrounds = doc.contains("levelBgObj") ? doc["levelBgObj"].size() : 0;
  FUZZ_CHECK(got->levelBgObj.size() == backgrounds, shown);
  for (size_t k = 0; k < backgrounds; ++k) {
    // Null entries keep their place in the list, so index k means the same entry in the document
    // and in the record.
    FUZZ_CHECK((got->levelBgObj[k] != nullptr) == !doc["levelBgObj"][k].is_null(), shown);
  }
  // Asking again costs nothing and must agree: the paths the record names are the same
  // templates the resources give out.
  for (size_t k = 0; k < backgrounds; ++k) {
    if (doc["levelBgObj"][k].is_string()) {
      FUZZ_CHECK(got->levelBgObj[k] == engine::Resources::Load<engine::Template>(doc["levelBgObj"][k].get<std::string>()),
                 shown);
    }
  }
}

}  // namespace

// libFuzzer calls this once before the first input. The resource root must be set by then, because
// CheckCatalogue loads templates itself to decide its verdict.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  engine::Resources::SetRoot(RAMPLINE_FUZZ_RESOURCES_DIR);
  RegisterContent();
  return 0;
}

// One text goes to all three readers. Their key names do not overlap and unknown keys refuse, so
// an object with at least one key can pass at most one of them. Text that is not JSON gives a
// discarded `doc`, which is no object, so all three must refuse it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const json doc = fuzz::ParseAlone(text, /*comments=*/true);
  CheckFloatRecord(kBikeFields, "Configs/BikeConfig_9", text, doc, &BikeConfig::FromJson);
  CheckFloatRecord(kRiderFields, "Configs/CharacterConfig", text, doc, &CharacterConfig::FromJson);
  CheckCatalogue(text, doc);
  return 0;
}
