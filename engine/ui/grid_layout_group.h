#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class RectTransform;

/// Padding inside a layout group, canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

/// Places its active children in a grid of equal cells, filling rows (or columns) from a
/// chosen corner. Children get top-left anchors, the cell size and their cell's position.
class GridLayoutGroup final : public Component, public ILayoutController, public ILayoutElement {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  /// Where the grid sits when it is smaller than the rect.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ApplyLayout() override;
  int layoutOrder() const override { return 1; }
  /// Size the grid needs for its children, padding included.
  float preferredWidth() const override;
  float preferredHeight() const override;
  /// Columns and rows the children occupy at the current size.
  glm::ivec2 GridSize() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<RectTransform*> Children() const;
};

/// Resizes its own rect to what its layout group (or Text) would like.
class ContentSizeFitter final : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void ApplyLayout() override;
  int layoutOrder() const override { return 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
