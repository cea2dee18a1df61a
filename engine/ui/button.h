#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

/// Calls onClick when a pointer that went down on it comes up on it again.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

/// An on/off switch; its `graphic` (a checkmark) shows while on.
class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace engine
