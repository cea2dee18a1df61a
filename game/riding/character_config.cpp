/*
 * Turns a JSON document into the six riding masses. Fields() ties each JSON name to a member,
 * FromJson() reads through that table and then checks the numbers, and RegisterResourceLoader()
 * hands FromJson() to the resource system, so a record loaded by path passes the same checks.
 */
#include "game/riding/character_config.h"

#include "engine/platform/json_asset.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

const engine::FieldList<CharacterConfig>& CharacterConfig::Fields() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and later calls share one table.
  static const engine::FieldList<CharacterConfig> list = [] {
    engine::FieldList<CharacterConfig> l;
    l.Field("CharacterHeadBodyMass", &CharacterConfig::CharacterHeadBodyMass)
        .Field("CharacterTorsoBodyMass", &CharacterConfig::CharacterTorsoBodyMass)
        .Field("CharacterUpperArmBodyMass", &CharacterConfig::CharacterUpperArmBodyMass)
        .Field("CharacterLowerArmBodyMass", &CharacterConfig::CharacterLowerArmBodyMass)
        .Field("CharacterUpperLegBodyMass", &CharacterConfig::CharacterUpperLegBodyMass)
        .Field("CharacterLowerLegBodyMass", &CharacterConfig::CharacterLowerLegBodyMass);
    return l;
  }();
  return list;
}

std::shared_ptr<CharacterConfig> CharacterConfig::FromJson(std::string_view resourcePath, std::string_view jsonText,
                                                           std::string& error) {
  auto config = engine::ReadJsonAsset(Fields(), resourcePath, jsonText, error);
  if (!config) return nullptr;
  // A zero or negative mass would hand Box2D a body it cannot move; refuse the record.
  const std::pair<const char*, float> masses[] = {
      {"CharacterHeadBodyMass", config->CharacterHeadBodyMass},
      {"CharacterTorsoBodyMass", config->CharacterTorsoBodyMass},
      {"CharacterUpperArmBodyMass", config->CharacterUpperArmBodyMass},
      {"CharacterLowerArmBodyMass", config->CharacterLowerArmBodyMass},
      {"CharacterUpperLegBodyMass", config->CharacterUpperLegBodyMass},
      {"CharacterLowerLegBodyMass", config->CharacterLowerLegBodyMass},
  };
  for (const auto& [name, mass] : masses) {
    // Written as a negated test so that NaN is refused too: NaN > 0 is false, whereas a test for
    // mass <= 0 would let it through.
    if (!(mass > 0.0f)) {
      error = std::string(resourcePath) + ": field \"" + name + "\": a mass must be above 0, got " +
              std::to_string(mass);
      return nullptr;
    }
  }
  return config;
}

void CharacterConfig::RegisterResourceLoader() {
  engine::RegisterJsonAssetLoader<CharacterConfig>(&FromJson);
}

std::shared_ptr<const CharacterConfig> CharacterConfig::LoadOrDefault() {
  // A failed load falls through to the in-class defaults (head 3, torso 10), so the caller does
  // not get null.
  if (auto loaded = engine::Resources::Load<CharacterConfig>(kResourcePath)) return loaded;
  return std::make_shared<const CharacterConfig>();
}
