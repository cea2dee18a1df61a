#include "game/riding/character_config.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

const engine::FieldList<CharacterConfig>& CharacterConfig::Fields() {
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
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string(resourcePath) + ": " + e.what();
    return nullptr;
  }
  auto config = std::make_shared<CharacterConfig>();
  std::string why;
  if (!engine::ReadFields(Fields(), doc, *config, why)) {
    error = std::string(resourcePath) + ": " + why;
    return nullptr;
  }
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
    if (!(mass > 0.0f)) {
      error = std::string(resourcePath) + ": field \"" + name + "\": a mass must be above 0, got " +
              std::to_string(mass);
      return nullptr;
    }
  }
  return config;
}

void CharacterConfig::RegisterResourceLoader() {
  engine::Resources::RegisterLoader<CharacterConfig>([](const std::string& path) -> std::shared_ptr<engine::Asset> {
    const std::string file = engine::Resources::FindFile(path, {".json"});
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto config = FromJson(path, text.str(), error);
    if (!config) engine::Log::Error(error);
    return config;
  });
}

std::shared_ptr<const CharacterConfig> CharacterConfig::LoadOrDefault() {
  if (auto loaded = engine::Resources::Load<CharacterConfig>(kResourcePath)) return loaded;
  return std::make_shared<const CharacterConfig>();
}
