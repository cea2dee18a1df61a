/*
 * Turns a JSON document into the tuning record of one bike. The field table drives the reading, a
 * check on the masses follows, and only a record that passes gets its name and is handed out.
 * Registering the loader sends resource loads through the same path.
 */
#include "game/riding/bike_config.h"

#include "engine/platform/json_asset.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

// Garage index 0 gives "Configs/BikeConfig_1" and index 4 gives "Configs/BikeConfig_5". The index
// is not checked here, so callers keep it within 0 to kBikeCount - 1.
std::string BikeConfig::ResourcePath(int bikeIndex) { return "Configs/BikeConfig_" + std::to_string(bikeIndex + 1); }

const engine::FieldList<BikeConfig>& BikeConfig::Fields() {
  // Built on the first call and shared from then on, so the returned reference stays valid. A new
  // tuning value needs an entry here before a document can set it.
  static const engine::FieldList<BikeConfig> fields = [] {
    engine::FieldList<BikeConfig> f;
    f.Field("BikeGravityScale", &BikeConfig::BikeGravityScale)
        .Field("BikeAngularDrag", &BikeConfig::BikeAngularDrag)
        .Field("BikeAngularDragInAir", &BikeConfig::BikeAngularDragInAir)
        .Field("BikeBodyMass", &BikeConfig::BikeBodyMass)
        .Field("BikeBackWheelMass", &BikeConfig::BikeBackWheelMass)
        .Field("BikeFrontWheelMass", &BikeConfig::BikeFrontWheelMass)
        .Field("BikeMaxMotorSpeed", &BikeConfig::BikeMaxMotorSpeed)
        .Field("BikeMaxMotorTorque", &BikeConfig::BikeMaxMotorTorque)
        .Field("BikeMaxMotorTorqueOnSlopes", &BikeConfig::BikeMaxMotorTorqueOnSlopes)
        .Field("BikeMotorSpeedIncrement", &BikeConfig::BikeMotorSpeedIncrement)
        .Field("BrakeForceAttackDuration", &BikeConfig::BrakeForceAttackDuration)
        .Field("BrakeForce", &BikeConfig::BrakeForce)
        .Field("BikeMaxVelocity", &BikeConfig::BikeMaxVelocity)
        .Field("BikeMaxVelocityWithBoostMultiplier", &BikeConfig::BikeMaxVelocityWithBoostMultiplier)
        .Field("BikeTorqueForce", &BikeConfig::BikeTorqueForce)
        .Field("BikeMoveRotation", &BikeConfig::BikeMoveRotation)
        .Field("BikeBackWheelDownForceOnSlopes", &BikeConfig::BikeBackWheelDownForceOnSlopes);
    return f;
  }();
  return fields;
}

std::shared_ptr<BikeConfig> BikeConfig::FromJson(std::string_view resourcePath, std::string_view jsonText,
                                                 std::string& error) {
  auto config = engine::ReadJsonAsset(Fields(), resourcePath, jsonText, error);
  if (!config) return nullptr;
  // A mass of zero or less would make a body Box2D cannot move sensibly; refuse the record
  // rather than ride a bike that falls through the world.
  for (const auto& [name, value] : {std::pair{"BikeBodyMass", config->BikeBodyMass},
                                    std::pair{"BikeBackWheelMass", config->BikeBackWheelMass},
                                    std::pair{"BikeFrontWheelMass", config->BikeFrontWheelMass}}) {
    // Written as a negated comparison so that NaN is refused along with zero and negative masses;
    // "value <= 0" would let NaN through.
    if (!(value > 0.0f)) {
      error = std::string(resourcePath) + ": field \"" + name + "\": a mass must be above 0";
      return nullptr;
    }
  }
  // The asset is named after the last part of its path: "Configs/BikeConfig_1" becomes
  // "BikeConfig_1". A path without a slash is used whole.
  const size_t slash = resourcePath.rfind('/');
  config->name = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
  return config;
}

void BikeConfig::RegisterResourceLoader() {
  engine::RegisterJsonAssetLoader<BikeConfig>(&FromJson);
}
