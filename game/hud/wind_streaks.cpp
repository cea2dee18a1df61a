/*
 * Scrolls the streak children leftwards across this object's rect, recycling those that leave it.
 */
#include "game/hud/wind_streaks.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

void WindStreaks::Update() {
  const auto* area = GetComponent<engine::RectTransform>();
  if (!area) return;
  const float halfWidth = area->rect().width * 0.5f;
  const float dt = engine::Time::deltaTime();
  int i = 0;
  for (const auto& child : gameObject().children()) {
    auto* streak = child->GetComponent<engine::RectTransform>();
    if (!streak) continue;
    const float length = streak->sizeDelta.x;
    streak->anchoredPosition.x -= (speed + speedStepPerStreak * static_cast<float>(i % 5)) * dt;
    // Adding the full span keeps any overshoot: with halfWidth 500 and length 100, a streak at
    // -610 moves by 1200 to 590.
    if (streak->anchoredPosition.x < -halfWidth - length) streak->anchoredPosition.x += 2.0f * halfWidth + 2.0f * length;
    ++i;
  }
}
