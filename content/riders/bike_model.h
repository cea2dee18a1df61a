#pragma once

// The "Bike" part of a rider-and-bike assembly, built in code: the frame body carrying
// `Bike`, the wheels "FrontWheel" and "BackWheel" on suspension joints, the swing arm, the
// centre-of-mass markers, the three ground sensors, the frame collider sets, the particle
// systems and all five garage bike models, hidden until one is shown.
//
// The assembly builder (the rider's side) creates the root and calls BuildBikeSubtree first,
// then hangs the rider on the frame body at the points below.

#include "engine/physics/layer_mask.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Bike;
class BikeConfig;

namespace content::riders {

struct BikeBuildOptions {
  // Every object of the subtree goes on this layer: 9 "Player", or 8 "Enemy" for AI bikes.
  int layer = engine::Layers::Player;
  // Local position of "Bike" under the root; the frame origin sits where the wheels touch
  // level ground, midway between them.
  glm::vec2 localPosition{0.0f, 0.0f};
  // Tuning used when no per-bike tuning applies; null loads "Configs/BikeConfig_1".
  std::shared_ptr<BikeConfig> config;
  // The five per-bike tunings; empty loads "Configs/BikeConfig_1".."_5". The bike takes the
  // one of its garage bike when it wakes.
  std::vector<std::shared_ptr<BikeConfig>> modelConfigs;
  // False rides `config` whatever the garage bike (tuning rigs).
  bool perModelConfigs = true;
  // AI bikes carry their own looping engine source on "Bike" (the race standings set its
  // volume); the player's engine loop belongs to the sound manager.
  bool engineAudioSource = false;
};

// Builds "Bike" under `root` and returns it. Components wake when the surrounding
// construction scope closes (template instantiation), so references are all set by then.
engine::GameObject* BuildBikeSubtree(engine::Transform& root, const BikeBuildOptions& options = {});

// The three parts of each garage bike model, index k = garage bike k (0-based). Entry k of
// the three lists belong together; they are what SkinManager's bikeBodyList, frontWheelList
// and backWheelList hold.
struct BikeModelParts {
  std::vector<engine::GameObject*> bikeBodyList;
  std::vector<engine::GameObject*> frontWheelList;
  std::vector<engine::GameObject*> backWheelList;
};
// Finds the models under a built "Bike" (inactive ones included).
BikeModelParts FindBikeModels(engine::GameObject& bike);
// Shows the frame and both wheels of model `k`; other models are left as they are (the
// skin manager only ever shows). Out-of-range k shows nothing and logs a warning.
void ShowBikeModel(engine::GameObject& bike, int k);

inline constexpr int kBikeModelCount = 5;
inline constexpr float kWheelRadius = 0.45f;
// Frame-local points (the frame origin is on the ground line between the wheels).
inline constexpr glm::vec2 kBackAxle{-1.0f, 0.45f};
inline constexpr glm::vec2 kFrontAxle{1.0f, 0.45f};
inline constexpr glm::vec2 kSwingArmPivot{-0.12f, 0.62f};
// Where a rider sits, holds on and puts the feet.
inline constexpr glm::vec2 kSeatPoint{-0.3f, 1.08f};
inline constexpr glm::vec2 kHandlebarPoint{0.55f, 1.38f};
inline constexpr glm::vec2 kFootPegPoint{-0.05f, 0.58f};

// The layers the wheel sensors and the roll-over ray treat as ground: "Default" (solid
// colliders only), "Ground", "metal", "wood", "stone" and "Water".
engine::LayerMask BikeGroundLayers();

}  // namespace content::riders
