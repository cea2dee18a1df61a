/*
 * Keeps two lists of pointer ids, pressing and hovering, and derives the widget's tint from them.
 * Pointer events edit the lists, then ApplyTint picks one colour: disabled wins over pressed,
 * pressed over highlighted, and normal is what remains. LateUpdate applies it again, which catches
 * changes that arrive without a pointer event, such as interactable being switched.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

#include <algorithm>

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

bool Selectable::IsPressed() const { return IsInteractable() && !pressedBy_.empty(); }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end()) pressedBy_.push_back(e.pointerId);
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  std::erase(pressedBy_, e.pointerId);
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& e) {
  if (std::find(hoveredBy_.begin(), hoveredBy_.end(), e.pointerId) == hoveredBy_.end()) hoveredBy_.push_back(e.pointerId);
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& e) {
  std::erase(hoveredBy_, e.pointerId);
  ApplyTint();
}

void Selectable::OnDisable() {
  // Ids left in the lists would still count as held or hovering when the component is enabled
  // again.
  pressedBy_.clear();
  hoveredBy_.clear();
  ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  glm::vec4 c = colors.normalColor;
  if (!IsInteractable()) {
    c = colors.disabledColor;
  } else if (IsPressed()) {
    c = colors.pressedColor;
  } else if (IsHighlighted()) {
    c = colors.highlightedColor;
  }
  g->SetTint(c * colors.colorMultiplier);
}

}  // namespace engine
