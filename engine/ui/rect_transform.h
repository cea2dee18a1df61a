#pragma once

#include "engine/core/component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <optional>

namespace engine {

class Canvas;

/// An axis-aligned rectangle: position of its lower-left corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

/// Place and size of a UI element inside its parent's rectangle, in canvas units with y
/// up (the layout model of the usual engines): anchors are fractions of the parent rect,
/// the pivot is a fraction of this rect, anchoredPosition is the pivot's offset from the
/// anchor point, and sizeDelta is how much bigger than the anchors the rect is. Rotation
/// about z and scale come from the object's transform.
///
/// Screen results (GetWorldCorners and friends) are window coordinates, origin top-left.
class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// This rect in its own space: relative to the pivot, canvas units.
  Rect rect() const;
  /// Corner of the rect relative to the anchors' corners.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  /// Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  enum class Axis { Horizontal, Vertical };
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The nearest ancestor's RectTransform; null at the top of a canvas.
  RectTransform* parentRect() const;
  /// The outermost canvas above (or on) this object; null when not under a canvas.
  Canvas* rootCanvas() const;
  /// Window coordinates per canvas unit.
  float canvasScale() const;

  /// This rect's space (canvas units, pivot-relative, y up) to canvas space.
  glm::mat3 LocalToCanvasMatrix() const;
  /// Corners in window coordinates: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(glm::vec2 out[4]) const;
  std::array<glm::vec2, 4> worldCorners() const;
  /// Window point to this rect's space; nullopt when the rect has collapsed.
  std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  /// This rect's space to window coordinates.
  glm::vec2 LocalToScreen(glm::vec2 local) const;

  /// Same as LocalToCanvasMatrix, given the parent's matrix and rect (the UI pass walks
  /// the tree once with this instead of climbing it for every element).
  glm::mat3 ComputeMatrix(const glm::mat3& parentMatrix, const Rect& parentRect) const;
  Rect ComputeRect(const Rect& parentRect) const;

  /// Canvas space to window coordinates for a canvas with `scale` on a screen `height` tall.
  static glm::vec2 CanvasToScreen(glm::vec2 p, float scale, float screenHeight) {
    return {p.x * scale, screenHeight - p.y * scale};
  }

 private:
  bool DrivenByCanvas() const;
  Rect ParentRectOrScreen() const;
};

}  // namespace engine
