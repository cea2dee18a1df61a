#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// One rider's marker on the race progress bar. Every 0.1 s it sits at the rider's share of
// the way to the finish line along the bar's 900 units; once the rider is past the line it
// stays where it is. Outside races it does nothing.
class MotorSchedule : public engine::Component {
 public:
  MotorSchedule();

  // The root name of the rider followed ("BikeAndCharacter", "EnemyBlue", ...).
  std::string bikeName;
  // The rider's "Bike" object and the finish line's object.
  engine::Ref<engine::GameObject> bikeTrans;
  engine::Ref<engine::GameObject> finishTrans;
  float endDistance = 0.0f;
  engine::Ref<engine::RectTransform> rectTrans;
  glm::vec2 pos{0.0f};

  static constexpr float kBarLength = 900.0f;
  static constexpr float kBarOffset = -20.0f;
  static constexpr float kPeriod = 0.1f;

  // The marker's x for a rider at `x`, `endDistance` from its start to the line.
  static float MarkerX(float x, float endDistance);

 protected:
  void Start() override;

 private:
  void Refresh();
  void Begin();
};
