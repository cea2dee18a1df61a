#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

#include <glm/vec2.hpp>

namespace engine {

/// A view onto content larger than itself, moved by dragging. The content rect should be
/// a child of the viewport (put a RectMask2D on the viewport to clip it). Positions are in
/// the viewport's units; normalised positions run 0 (content's left / bottom edge showing)
/// to 1 (right / top edge showing).
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  enum class MovementType {
    Unrestricted,  ///< no limits
    Elastic,       ///< may be pulled past the edges, springs back
    Clamped,       ///< never shows past the edges
  };
  Ref<RectTransform> content;
  /// The visible area; this object's rect when not set.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  ///< seconds to spring back
  bool inertia = true;
  /// Fraction of the speed kept after one second of coasting.
  float decelerationRate = 0.135f;
  /// Called with normalizedPosition whenever the content moves.
  UiEvent<glm::vec2> onValueChanged;

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  /// Content units per second while coasting.
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  struct Bounds2 {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
  };
  RectTransform* View() const;
  Bounds2 ViewBounds() const;
  Bounds2 ContentBounds() const;
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 velocity_{0.0f};
  glm::vec2 previous_{0.0f};
  bool hasPrevious_ = false;
  int dragPointer_ = -1;
};

}  // namespace engine
