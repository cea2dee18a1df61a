#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
}  // namespace engine

/// A light on a panel that blinks for as long as it lives: fades in over 0.5 s, stays lit
/// 1 s, fades out over 0.5 s, again and again (one blink every 2 s), on game time, so it
/// stops while the game is paused.
class FalshLight1 : public engine::Component {
 public:
  engine::Ref<engine::GameObject> LightGO;

  static constexpr float kFade = 0.5f;  ///< seconds
  static constexpr float kHold = 1.0f;  ///< seconds

  engine::Routine FadeInOut(engine::Ref<engine::Image> image);
  engine::Routine FadeImage(engine::Ref<engine::Image> image, float startAlpha, float endAlpha, float duration);

 protected:
  void Start() override;
};

void RegisterFalshLightComponents(engine::ComponentRegistry& registry);
