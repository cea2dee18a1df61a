#pragma once

// The "Character" part of a rider-and-bike assembly: the six body parts with their bodies
// and ragdoll colliders, the hinges between them, the seven connection joints and the two
// head springs tied to the bike's frame, the head's crash sensor with HeadCollisonEven, and
// the five rider models (hidden).

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace content::riders {

struct CharacterBuildOptions {
  // Every object of the subtree goes on this layer: 9 "Player", or 8 "Enemy".
  int layer = 9;
  // Where "Bike" sits under the root; the rider is placed on it.
  glm::vec2 bikeLocalPosition{0.0f, 0.0f};
};

struct CharacterSubtree {
  engine::GameObject* character = nullptr;
  // The five rider models by skin index, hidden.
  std::vector<engine::GameObject*> models;
};

// Builds "Character" under `root`, tied to `frame` (the bike frame's body). Components wake
// when the surrounding construction scope closes.
CharacterSubtree BuildCharacterSubtree(engine::Transform& root, engine::Rigidbody2D& frame,
                                       const CharacterBuildOptions& options = {});

}  // namespace content::riders
