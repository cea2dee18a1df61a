#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Graphic;
class Selectable;

/// Tints for a selectable's states, multiplied into its target graphic's colour.
struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

/// How keys and pads move the focus to and from a selectable.
struct Navigation {
  enum class Mode {
    Automatic,  ///< neighbours found by position on screen
    Explicit,   ///< the neighbours below; a direction left empty falls back to Automatic
    None,       ///< never takes focus: pointers only (the riding HUD's controls)
  };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
  /// When focus has to be chosen afresh (a panel opened, the focused one went away), the
  /// reachable selectable with the highest priority gets it; ties go to reading order.
  int focusPriority = 0;
};

/// Base of widgets that react to pointers. Each pointer presses on its own: the widget is
/// pressed while any pointer that went down on it is still down, so two fingers can hold
/// two buttons and lifting one releases only its own.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Navigation navigation;
  /// Tinted by state; the object's own Graphic when not set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  /// Interactable here and in every CanvasGroup above.
  bool IsInteractable() const;
  bool IsPressed() const;
  bool IsHighlighted() const { return !hoveredBy_.empty(); }
  /// Pointer ids holding it down now.
  const std::vector<int>& pressingPointers() const { return pressedBy_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void ApplyTint();

 private:
  std::vector<int> pressedBy_;
  std::vector<int> hoveredBy_;
};

}  // namespace engine
