#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine
class ScrollRectSnapController;

// Lays out the pages of the level select the first time it opens: one page ("Gird_<a>",
// a LevelGird) per `gridCapacity` levels, side by side in this object (the pager's
// content), each a grid of `constraintCount` rows of cells. Then it switches the pager on.
class LevelGridCreate : public engine::Component {
 public:
  LevelGridCreate();

  int gridCapacity = 14;
  int gridCount = 0;
  glm::vec2 cellSize{200.0f, 200.0f};
  int constraintCount = 2;
  // First level of the next page.
  int index = 1;
  engine::RectOffset rectOffset;
  glm::vec2 cellSpace{0.0f};
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<ScrollRectSnapController> snapController;
  engine::Ref<engine::RectTransform> rectTransform;

  // Pages needed for `levels` at `capacity` a page.
  static int PageCount(int levels, int capacity);
  // The padding of a page `pageSize` wide and tall: the cells centred across, with the
  // spare height split in four (a quarter above, the rest between and below the rows).
  static engine::RectOffset PagePadding(glm::vec2 pageSize, glm::vec2 cellSize, int capacity, int rows);

 protected:
  void OnEnable() override;

 private:
  bool built_ = false;
};
