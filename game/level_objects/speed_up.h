#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// A boost pad: a trigger that pushes the player's bike, and every AI bike, by a fixed
// vector as its frame rolls in. Needs a box collider on the same object (made a trigger).
//
// The push is (x × forceMagnitude + incremental.x, y × forceMagnitude + incremental.y), an
// impulse in newton-seconds or a force in newtons for one physics step. The player gets it
// only while alive and, with onlyOnce, only the first time; AI bikes get it every time.
class SpeedUp : public engine::Component {
 public:
  float forceMagnitude = 0.0f;  ///< scale of the direction (x, y)
  float x = 0.0f;               ///< push direction
  float y = 0.0f;
  glm::ivec2 incremental{0, 0};  ///< fixed amount added to the scaled direction
  engine::ForceMode2D forceMode = engine::ForceMode2D::Impulse;
  bool onlyOnce = false;  ///< the pad works only once for the player
  bool isPass = false;    ///< the player has used a one-time pad
  bool lockBike = false;  ///< the bike body's rotation lock after a push; left as set
  std::string clipName;   ///< played at volume 1 on the player's push; empty plays nothing
  int lineLength = 5;     ///< length of the direction marker drawn with the pad, world units
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  bool TestMode = false;  ///< developer switch: push the player's bike once next frame

  /// The vector every push uses.
  glm::vec2 PushVector() const;
  /// Pushes given so far, player's and AI's, for the pad's art.
  int pushes() const { return pushes_; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // What a document wrote for `incremental`, kept for the setting check.
  void SetIncremental(const std::vector<int>& items);
  int incrementalItems() const { return incrementalItems_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Push(engine::Rigidbody2D& body);

  int pushes_ = 0;
  int incrementalItems_ = 2;
};
