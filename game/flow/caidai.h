#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"

#include <glm/vec2.hpp>

// The ribbon banner of the level UI. The finish line switches it on; each time it comes
// on it slides its ribbon to the middle of the screen over five seconds.
class Caidai : public engine::Component {
 public:
  // The ribbon's rectangle (set in the template).
  engine::Ref<engine::RectTransform> caidai;
  bool isShow = false;

  // Moves the rectangle's anchored position in a straight line from where it is to
  // `target` over `duration` seconds of game time, ending exactly on the target.
  engine::Routine MoveToTarget(engine::Ref<engine::RectTransform> rectTransform, glm::vec2 target, float duration);

  static constexpr float kSlideSeconds = 5.0f;

 protected:
  void OnEnable() override;
};
