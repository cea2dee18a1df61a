#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <functional>

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

// A ring that starts rolling when the player arrives (once per run): its body's rotation
// is locked until then, so it stands still; `delayTimes` later the body turns static and
// the ring stops where it is.
class RoadRing : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetObj;  ///< the ring, an object with a rigid body (setting)
  float delayTimes = 0.0f;                    ///< seconds it rolls (setting)
  bool isPass = false;
  bool TestMode = false;  ///< developer switch: let it roll once next frame

  /// Waits `seconds` (unscaled real time when `realTime`, else game time), then runs `action`.
  engine::Routine DelayCall(float seconds, std::function<void()> action, bool realTime);
  /// The ring's release, and the stop `delayTimes` later.
  void Roll();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;
};
