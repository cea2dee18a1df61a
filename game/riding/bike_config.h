#pragma once

#include "engine/core/asset.h"
#include "engine/platform/component_registry.h"

#include <memory>
#include <string>
#include <string_view>

// The tuning of one bike type, shared by every bike of that type. The shipped records are
// JSON documents "Configs/BikeConfig_1" .. "Configs/BikeConfig_5", one per garage bike in
// the order the garage sells them; a key the document leaves out keeps the value below.
class BikeConfig final : public engine::Asset {
 public:
  float BikeGravityScale = 1.0f;
  // Frame angular drag on the ground, or while a lean is held.
  float BikeAngularDrag = 30.0f;
  // Frame angular drag in the air with no lean: a released bike stops turning quickly.
  float BikeAngularDragInAir = 60.0f;
  float BikeBodyMass = 90.0f;
  float BikeBackWheelMass = 5.0f;
  float BikeFrontWheelMass = 100.0f;
  // Degrees per second.
  float BikeMaxMotorSpeed = 20200.0f;
  float BikeMaxMotorTorque = 580.0f;
  float BikeMaxMotorTorqueOnSlopes = 590.0f;
  // Motor speed change per physics step, degrees per second.
  float BikeMotorSpeedIncrement = 200.0f;
  float BrakeForceAttackDuration = 0.5f;
  float BrakeForce = 1500.0f;
  // The motor stops driving above this speed (m/s).
  float BikeMaxVelocity = 35.0f;
  // Kept for the data; nothing in the ride reads it.
  float BikeMaxVelocityWithBoostMultiplier = 1.2f;
  float BikeTorqueForce = 2000.0f;
  // Extra turn in the air while a lean is held, degrees per second.
  float BikeMoveRotation = 200.0f;
  float BikeBackWheelDownForceOnSlopes = 2000.0f;

  // The resource path of garage bike `bikeIndex` (0-based): "Configs/BikeConfig_<index + 1>".
  static std::string ResourcePath(int bikeIndex);
  static constexpr int kBikeCount = 5;

  static const engine::FieldList<BikeConfig>& Fields();
  // Null with `error` naming the document and the field when the text is not a config.
  static std::shared_ptr<BikeConfig> FromJson(std::string_view resourcePath, std::string_view jsonText,
                                              std::string& error);
  // Lets Resources::Load<BikeConfig>("Configs/BikeConfig_1") read the documents.
  static void RegisterResourceLoader();
};
