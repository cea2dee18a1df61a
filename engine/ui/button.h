#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

/// Calls onClick when a pointer that went down on it comes up on it again, or when it is
/// submitted with the focus on it.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;
};

/// An on/off switch; its `graphic` (a checkmark) shows while on. Submitting flips it.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace engine
