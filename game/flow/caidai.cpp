#include "game/flow/caidai.h"

#include "engine/core/time.h"

#include <algorithm>

void Caidai::OnEnable() {
  // Routines end when the banner is switched off, so every activation slides afresh from
  // wherever the ribbon was left.
  if (caidai) StartCoroutine(MoveToTarget(caidai, glm::vec2(0.0f), kSlideSeconds));
}

engine::Routine Caidai::MoveToTarget(engine::Ref<engine::RectTransform> rectTransform, glm::vec2 target,
                                     float duration) {
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) co_return;
  const glm::vec2 start = rect->anchoredPosition;
  float t = 0.0f;
  for (;;) {
    t += engine::Time::deltaTime();
    rect = rectTransform.Get();
    if (!rect) co_return;
    // A duration of zero or less lands on the target at once.
    if (t >= duration) {
      rect->anchoredPosition = target;
      co_return;
    }
    rect->anchoredPosition = start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f);
    engine::NextFrame next;
    co_await next;
  }
}
