/*
 * Turns presses and drags along a bar into a clamped value and moves the fill and handle to match.
 * The pointer handlers go through UpdateDrag, which converts the position to a fraction for
 * SetNormalizedValue; each write of the value ends in Set, which stores it, updates the visuals
 * and then notifies.
 */
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0.
  if (std::fabs(maxValue - minValue) < 1e-12f) return 0.0f;
  // Also holds for reversed limits: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // The limits may come in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  // Listeners run last, so one that reads value() already finds the new value.
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::OnEnable() {
  // Applies the current limits to the stored value and places the visuals, without telling
  // listeners.
  Set(value_, false);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 amin = fill->anchorMin, amax = fill->anchorMax;
    // Reversed directions fill from the far end: at 0.3 the anchors run from 0.7 to 1.
    amin[axis] = reverse ? 1.0f - n : 0.0f;
    amax[axis] = reverse ? 1.0f : n;
    fill->anchorMin = amin;
    fill->anchorMax = amax;
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 amin = handle->anchorMin, amax = handle->anchorMax;
    amin[axis] = amax[axis] = reverse ? 1.0f - n : n;
    handle->anchorMin = amin;
    handle->anchorMax = amax;
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // Measure along the area that holds the handle (or the fill), as the visuals use it.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->parentRect();
  if (!area) {
    if (RectTransform* f = fillRect.Get()) area = f->parentRect();
  }
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  const auto local = area->ScreenToLocal(e.position);
  if (!local) return;
  const Rect r = area->rect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float len = vertical ? r.height : r.width;
  if (len <= 0.0f) return;
  float n = vertical ? (local->y - r.yMin()) / len : (local->x - r.xMin()) / len;
  n = std::clamp(n, 0.0f, 1.0f);
  // Pressing a fifth of the way from the left on a RightToLeft slider gives 0.8.
  SetNormalizedValue(reverse ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine
