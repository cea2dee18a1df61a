#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

// An object that rises when the player arrives and then drops: the target glides to the
// local height `height` over `duration`, then falls under gravity as a 100 kg body.
// `delayTimes` after the arrival (not after the rise) the target stops where it is: its
// body goes and the rise, if still running, is cut off. Every arrival starts it again
// from wherever the target is. Needs a box collider on the same object (made a trigger).
class ObjectUP : public engine::Component {
 public:
  static constexpr float kFallingMass = 100.0f;  ///< kg
  static constexpr float kTestMass = 300.0f;     ///< kg, the developer switch's rise

  engine::Ref<engine::GameObject> targetObj;  ///< what rises (setting)
  float height = 0.0f;                        ///< target local height (setting)
  float duration = 0.0f;                      ///< seconds of the rise (setting)
  float delayTimes = 0.0f;                    ///< seconds from the arrival to the stop (setting)
  engine::Ease ease = engine::Ease::OutQuad;
  /// While set the player is ignored; nothing here sets it.
  bool isPass = false;
  /// Developer switch, cleared after use: with isReset the target goes back to where it
  /// started without its body, otherwise it jumps to the top and falls as a 300 kg body.
  bool TestMode = false;
  bool isReset = true;
  glm::vec3 initialPos{0.0f};  ///< the target's world position when created

  /// Waits `seconds` (unscaled real time when `realTime`, else game time), then runs `action`.
  engine::Routine DelayCall(float seconds, std::function<void()> action, bool realTime);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Rise(float massOnTop);
  void Freeze();

  engine::TweenPtr rise_;
  PlayerZone inside_;
};
