#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class GameObject;
class Graphic;

/// One hit of a UI raycast.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  glm::vec2 screenPosition{0.0f};
  int depth = 0;  ///< draw position: higher is nearer the viewer
};

/// The state of one pointer (the mouse is 0, each finger its own id) as handlers see it.
/// Positions are window coordinates, origin top-left.
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};          ///< since the previous event of this pointer
  glm::vec2 pressPosition{0.0f};  ///< where it went down
  bool pressed = false;           ///< currently down
  bool dragging = false;
  bool eligibleForClick = false;
  /// Begin-drag waits until the pointer has moved EventSystem::pixelDragThreshold; an
  /// IInitializePotentialDragHandler may switch that off.
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;     ///< the object under the pointer
  Ref<GameObject> pointerPress;     ///< the object that took the press
  Ref<GameObject> rawPointerPress;  ///< what was hit on press, handler or not
  Ref<GameObject> pointerDrag;      ///< the object receiving drags
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
};

// Handler interfaces: a component implementing one receives that event for its object;
// presses, clicks and drags also bubble up to the nearest ancestor that handles them.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Keys and pads: the focused selectable is pressed (confirm).
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};
/// Keys and pads: back. Sent to the focused selectable and up to the nearest ancestor that
/// handles it, so a panel closes itself whichever of its buttons has the focus.
class ICancelHandler {
 public:
  virtual ~ICancelHandler() = default;
  virtual void OnCancel() = 0;
};

/// Lets a component veto hits on its object (and the objects below it): the tutorial's
/// pass-through hole, round buttons, alpha-tested images.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  /// `screenPos` in window coordinates; false lets the pointer through.
  virtual bool IsRaycastLocationValid(glm::vec2 screenPos) const = 0;
};

/// Settings and queries of the UI's pointer handling. Pointer events are delivered by the
/// runtime's UiService at the start of every frame whether or not an EventSystem exists;
/// this component tunes it and answers questions about it.
class EventSystem final : public Component {
 public:
  /// Window coordinates a pointer must travel before a drag begins.
  int pixelDragThreshold = 10;

  /// The first enabled EventSystem of the current runtime; null when there is none.
  static EventSystem* current();
  /// True when pointer `pointerId` (any pointer when -1) is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// Every raycast target under `screenPos`, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPos) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
