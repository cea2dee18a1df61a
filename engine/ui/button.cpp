/*
 * Turns clicks and submits into events while the control is interactable: a Button invokes
 * onClick, a Toggle flips its state and reports it.
 */
#include "engine/ui/button.h"

#include "engine/ui/graphic.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  (void)e;
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and graphic change before the event, so a listener that asks isOn() gets the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  (void)e;
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
