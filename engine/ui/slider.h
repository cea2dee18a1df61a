#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

/// A value between minValue and maxValue picked by pressing or dragging along it. The
/// fill rect's anchors stretch from the start to the value; the handle's anchors sit at the
/// value. Both are placed inside their parents (the "fill area" and "handle area").
class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped (and rounded with wholeNumbers); notifies when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float value_ = 0.0f;
};

}  // namespace engine
