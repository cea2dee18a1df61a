#include "game/menus/ui_animate.h"

#include "engine/core/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void UiAnimate::OnEnable() { ShakeButton(); }

void UiAnimate::ShakeButton() {
  engine::Transform& t = transform();
  // A wobble cut short by a quick hide and show must not leave the button tilted: the
  // next one starts from where the last one would have ended.
  if (shake_ && shake_->IsActive()) shake_->Complete();
  const glm::vec3 rest = t.localEulerAngles();
  shake_ = engine::Tweens::Sequence()
               ->Append(engine::DOLocalRotate(t, {rest.x, rest.y, shakeAngle}, shakeDuration))
               ->Append(engine::DOLocalRotate(t, {rest.x, rest.y, -shakeAngle}, shakeDuration))
               ->Append(engine::DOLocalRotate(t, rest, shakeDuration))
               ->SetTarget(&t);
}
