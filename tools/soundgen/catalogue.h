#pragma once

// The game's sound set: every clip, its file, its shape and the clip-table lists it
// belongs to. This table is the only place clips are listed; the clip-table document
// (Configs/AudioClipData.json) is derived from it.

#include "tools/soundgen/recipes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

enum class Shape { OneShot, Loop };

/// Membership in the clip table's lists, one bit each.
enum ListBit : std::uint32_t {
  kMainSceneBgm = 1u << 0,
  kGameSceneBgm = 1u << 1,
  kAudioClips = 1u << 2,
  kCoinCounting = 1u << 3,
  kDeadMale = 1u << 4,
  kDeadFemale = 1u << 5,
  kFlipMale = 1u << 6,
  kFlipFemale = 1u << 7,
  kFlyMale = 1u << 8,
  kFlyFemale = 1u << 9,
  kGrass = 1u << 10,
  kSnow = 1u << 11,
  kSand = 1u << 12,
  kVolcanic = 1u << 13,
  kBeach = 1u << 14,
  kWoodTouch = 1u << 15,
  kMatelTouch = 1u << 16,
  kGasUp = 1u << 17,
  kEngineUp = 1u << 18,
  kDrive = 1u << 19,
  kIdle = 1u << 20,
  kBrake = 1u << 21,
};

struct ListInfo {
  std::uint32_t bit;
  const char* key;  ///< field of the clip table
  bool single;      ///< one clip rather than a list
};
/// The clip table's lists in document order.
const std::vector<ListInfo>& Lists();

struct Recipe {
  const char* name;    ///< the clip's name: the game looks clips up by it
  const char* folder;  ///< sub-folder of the audio folder
  Shape shape;
  int channels;
  std::uint32_t lists;
  RecipeFn render;
  int variant;
};

const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(std::string_view name);
/// Path of the clip's file relative to the audio folder ("SFX/SFX_Cheer.wav").
std::string FileOf(const Recipe& recipe);

/// The manager's by-index clip list (41 entries), by clip name.
const std::vector<std::string_view>& ClipListOrder();

/// Empty when the table is consistent (unique names, every list filled, every by-index
/// entry a known clip), else what is wrong.
std::string CheckCatalogue();

/// The clip-table document written to Configs/AudioClipData.json.
nlohmann::ordered_json ClipTableDocument();
/// The same document as text, one clip or list a line so that a diff reads well.
std::string ClipTableText();

}  // namespace soundgen
