#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine

/// The background sun: once the bike is 10 along, each frame its local x is
/// −1562 − (the bike's x) × `speed`, in 64-bit floats, its y and z kept. Left out by the
/// level (a level cannot name the rider it spawns), `bikeTR` is the player's "Bike".
class SunMove : public engine::Component {
 public:
  static constexpr double kOrigin = -1562.0;
  static constexpr double kFromX = 10.0;

  float speed = 0.0f;
  engine::Transform* bikeTR = nullptr;
  double targetX = 0.0;
  double newX = 0.0;

 protected:
  void Start() override;
  void Update() override;
};

/// Shows the sun when the player arrives: switches `Sun` on when it is off.
class SunSpawnPoint : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Sun;

  void ShowSun();
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// A marker for level editing (a dot of `radius` in `color`); it does nothing in a run.
class EmptyObj : public engine::Component {
 public:
  float radius = 0.5f;
  glm::vec4 color{1.0f, 0.92f, 0.016f, 1.0f};
};

/// "SunMove", "SunSpawnPoint", "EmptyObj" for level documents.
void RegisterSunComponents(engine::ComponentRegistry& registry);
