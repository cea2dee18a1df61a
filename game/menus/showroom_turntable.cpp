/*
 * Swings the object's yaw along a sine wave, on unscaled time so that a changed time scale does
 * not affect it.
 */
#include "game/menus/showroom_turntable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

void ShowroomTurntable::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  // With the defaults, 2.25 s is a quarter period, so the yaw peaks at baseYaw + 16. A period of
  // zero or less holds baseYaw and avoids the division.
  const float phase = periodSeconds > 0.0f ? glm::two_pi<float>() * elapsed_ / periodSeconds : 0.0f;
  transform().SetLocalEulerAngles({0.0f, baseYaw + swingDegrees * std::sin(phase), 0.0f});
}
