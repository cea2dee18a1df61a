/*
 * Arranges child rects in a grid and sizes a rect to fit its content. Both components register
 * with UiService while enabled and do their work in ApplyLayout. The grid counts its active
 * children, derives columns and rows from the constraint or the current rect, then writes each
 * child's anchors, size and position. The fitter asks a layout element on its own object for a
 * preferred size and applies it.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::OnEnable() { gameObject().runtime().GetService<UiService>().RegisterLayoutController(*this); }

void GridLayoutGroup::OnDisable() {
  // FindService may give null, in which case there is nothing to unregister from.
  if (auto* s = gameObject().runtime().FindService<UiService>()) s->UnregisterLayoutController(*this);
}

void ContentSizeFitter::OnEnable() { gameObject().runtime().GetService<UiService>().RegisterLayoutController(*this); }

void ContentSizeFitter::OnDisable() {
  if (auto* s = gameObject().runtime().FindService<UiService>()) s->UnregisterLayoutController(*this);
}

// Child order is cell order; inactive children and those without a RectTransform take no cell.
std::vector<RectTransform*> GridLayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    if (RectTransform* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

glm::ivec2 GridLayoutGroup::GridSize() const {
  const int n = static_cast<int>(Children().size());
  if (n == 0) return {0, 0};
  const RectTransform* self = GetComponent<RectTransform>();
  const Rect r = self ? self->rect() : Rect{};
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(constraintCount, 1);
    // Rounds up, so a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(constraintCount, 1);
    cols = (n + rows - 1) / rows;
  } else {
    // One spacing is added because n cells have only n - 1 gaps. Width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3 columns; the extra 0.001 stops float rounding from losing the
    // last one.
    const float w = r.width - padding.horizontal() + spacing.x + 0.001f;
    const float h = r.height - padding.vertical() + spacing.y + 0.001f;
    cols = std::max(1, static_cast<int>(std::floor(w / std::max(cellSize.x + spacing.x, 1e-3f))));
    rows = std::max(1, static_cast<int>(std::floor(h / std::max(cellSize.y + spacing.y, 1e-3f))));
    if (startAxis == Axis::Horizontal) {
      rows = (n + cols - 1) / cols;
    } else {
      cols = (n + rows - 1) / rows;
    }
  }
  // Never report more cells along the filling axis than there are children.
  if (startAxis == Axis::Horizontal) {
    cols = std::clamp(cols, 1, n);
  } else {
    rows = std::clamp(rows, 1, n);
  }
  return {cols, rows};
}

float GridLayoutGroup::preferredWidth() const {
  const int n = static_cast<int>(Children().size());
  int cols;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::min(std::max(constraintCount, 1), std::max(n, 1));
  } else if (constraint == Constraint::FixedRowCount) {
    cols = (n + std::max(constraintCount, 1) - 1) / std::max(constraintCount, 1);
  } else {
    // With no fixed count the wish is a roughly square grid: 5 children ask for 3 columns.
    cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  cols = std::max(cols, 1);
  return padding.horizontal() + cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
}

float GridLayoutGroup::preferredHeight() const {
  const int n = static_cast<int>(Children().size());
  int rows;
  if (constraint == Constraint::FixedRowCount) {
    rows = std::min(std::max(constraintCount, 1), std::max(n, 1));
  } else if (constraint == Constraint::FixedColumnCount) {
    rows = (n + std::max(constraintCount, 1) - 1) / std::max(constraintCount, 1);
  } else {
    // Unlike preferredWidth, this depends on the rect's current size through GridSize.
    rows = GridSize().y;
  }
  rows = std::max(rows, 1);
  return padding.vertical() + cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1);
}

void GridLayoutGroup::ApplyLayout() {
  const std::vector<RectTransform*> kids = Children();
  RectTransform* self = GetComponent<RectTransform>();
  if (kids.empty() || !self) return;
  const int n = static_cast<int>(kids.size());
  const glm::ivec2 grid = GridSize();
  const int perMain = startAxis == Axis::Horizontal ? grid.x : grid.y;
  const int cols = grid.x, rows = grid.y;
  const Rect r = self->rect();
  const glm::vec2 required(cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1),
                           cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1));
  const int a = static_cast<int>(childAlignment);
  // The anchor value is read as row * 3 + column: 5 gives x = 2 * 0.5 = 1 and y = 1 * 0.5 = 0.5.
  const glm::vec2 align(static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f);  // y from the top
  // The free space is shared out by align: a grid 210 wide in a rect of 320 without padding starts
  // at 55 when centred. If the grid is larger than the rect, the free space is negative and a
  // centred grid overhangs both sides equally.
  const glm::vec2 start(padding.left + (r.width - padding.horizontal() - required.x) * align.x,
                        padding.top + (r.height - padding.vertical() - required.y) * align.y);
  const int corner = static_cast<int>(startCorner);
  for (int i = 0; i < n; ++i) {
    int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
    int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
    // The low bit of the corner mirrors columns and the next one mirrors rows, so LowerRight (3)
    // does both. This relies on the order of the Corner enum.
    if (corner % 2 == 1) x = cols - 1 - x;
    if (corner / 2 == 1) y = rows - 1 - y;
    RectTransform* c = kids[static_cast<size_t>(i)];
    c->anchorMin = c->anchorMax = glm::vec2(0.0f, 1.0f);
    c->sizeDelta = cellSize;
    const float left = start.x + (cellSize.x + spacing.x) * static_cast<float>(x);
    const float top = start.y + (cellSize.y + spacing.y) * static_cast<float>(y);
    // Positions the pivot, not the corner, and negates y because top counts downwards. With left
    // 110, top 0, cells of 100 and a centred pivot this gives (160, -50).
    c->anchoredPosition = {left + cellSize.x * c->pivot.x, -(top + cellSize.y * (1.0f - c->pivot.y))};
  }
}

void ContentSizeFitter::ApplyLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  const ILayoutElement* element = nullptr;
  // The first enabled component that is a layout element decides the size; without one the rect is
  // left alone.
  for (const auto& c : gameObject().components()) {
    if (!c->isActiveAndEnabled()) continue;
    if ((element = dynamic_cast<const ILayoutElement*>(c.get()))) break;
  }
  if (!element) return;
  // Width is set before height because a flexible grid works out its preferred height from the
  // rect.
  if (horizontalFit == FitMode::PreferredSize) {
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, element->preferredWidth());
  }
  if (verticalFit == FitMode::PreferredSize) {
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, element->preferredHeight());
  }
}

}  // namespace engine
