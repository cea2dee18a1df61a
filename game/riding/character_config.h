#pragma once

#include "engine/core/asset.h"
#include "engine/platform/component_registry.h"

#include <memory>
#include <string_view>

// The rider's riding masses, one record shared by every assembly. The ragdoll takes them
// when it starts on the bike; the loose masses of a thrown rider are fixed in Character.
// Loaded from "Configs/CharacterConfig" (a JSON document of the fields below).
class CharacterConfig final : public engine::Asset {
 public:
  static constexpr std::string_view kResourcePath = "Configs/CharacterConfig";

  float CharacterHeadBodyMass = 3.0f;
  float CharacterTorsoBodyMass = 10.0f;
  float CharacterUpperArmBodyMass = 2.0f;
  float CharacterLowerArmBodyMass = 2.0f;
  float CharacterUpperLegBodyMass = 2.0f;
  float CharacterLowerLegBodyMass = 2.0f;

  static const engine::FieldList<CharacterConfig>& Fields();
  // Null with `error` ("<path>: field ...") when the document is not JSON, names an unknown
  // field, or gives a mass that is not a positive number.
  static std::shared_ptr<CharacterConfig> FromJson(std::string_view resourcePath, std::string_view jsonText,
                                                   std::string& error);
  // Makes Resources::Load<CharacterConfig> read "<path>.json" documents.
  static void RegisterResourceLoader();
  // The shipped record, or a fresh one with the defaults above (and an error in the log)
  // when the document is missing or wrong, so a rider always has masses.
  static std::shared_ptr<const CharacterConfig> LoadOrDefault();
};
