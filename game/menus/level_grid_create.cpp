/*
 * Builds the pages of the level select side by side, once, the first time the object is enabled.
 * Each page is an object with a grid layout and a LevelGird, which fills it with cells in its own
 * Start; padding and gaps are worked out here from the snap controller's page size.
 */
#include "game/menus/level_grid_create.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/menus/level_gird.h"
#include "game/menus/scroll_rect_snap_controller.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <cmath>
#include <string>

LevelGridCreate::LevelGridCreate() {
  if (const LevelConfig* config = GlobalValuesManager::levelConfig.get()) gridCapacity = config->GRID_CAPACITY;
}

int LevelGridCreate::PageCount(int levels, int capacity) {
  if (capacity <= 0 || levels <= 0) return 0;
  // A part-filled page counts: 25 levels at 10 a page give 2 + 1 = 3.
  return levels / capacity + (levels % capacity != 0 ? 1 : 0);
}

engine::RectOffset LevelGridCreate::PagePadding(glm::vec2 pageSize, glm::vec2 cell, int capacity, int rows) {
  engine::RectOffset pad;
  if (rows <= 0) return pad;
  const int columns = capacity / rows;
  if (columns <= 0) return pad;
  // For a page 1000 wide, cells 200 wide and 4 columns, 200 is left over: 200 / 4 / 2 = 25 on the
  // left. With gaps of twice that, 4 * 200 + 3 * 50 + 2 * 25 fills the 1000.
  pad.left = static_cast<float>((static_cast<int>(std::trunc(pageSize.x - cell.x * columns)) / columns) / 2);
  pad.top = static_cast<float>(static_cast<int>(std::trunc(pageSize.y - cell.y * rows)) / 4);
  return pad;
}

void LevelGridCreate::OnEnable() {
  if (built_) return;
  built_ = true;
  if (const LevelConfig* config = GlobalValuesManager::levelConfig.get()) gridCapacity = config->GRID_CAPACITY;
  if (!rectTransform.Get()) rectTransform = GetComponent<engine::RectTransform>();
  engine::RectTransform* own = rectTransform.Get();
  ScrollRectSnapController* snap = snapController.Get();
  if (!own || !snap) return;
  const glm::vec2 page(snap->cellSizeX, snap->cellSizeY);

  gridCount = PageCount(GlobalValuesManager::maxLevel, gridCapacity);
  // Three pages 1000 wide put the right offset at 2000.
  own->SetOffsetMax({page.x * static_cast<float>(gridCount - 1), own->offsetMax().y});
  rectOffset = PagePadding(page, cellSize, gridCapacity, constraintCount);
  cellSpace = {2.0f * rectOffset.left, 2.0f * rectOffset.top};
  for (int a = 0; a < gridCount; ++a) {
    engine::GameObject* go = engine::GameObject::Create("Gird_" + std::to_string(a), &transform());
    go->SetLayer(gameObject().layer());
    auto* r = go->AddComponent<engine::RectTransform>();
    r->sizeDelta = page;
    r->anchorMin = r->anchorMax = {0.0f, 1.0f};
    r->pivot = {0.0f, 0.5f};
    // The pivot is mid-left and the anchor top-left, so half a page down brings the page's top
    // edge level with the parent's.
    r->anchoredPosition = {page.x * static_cast<float>(a), -page.y * 0.5f};
    auto* grid = go->AddComponent<engine::GridLayoutGroup>();
    grid->padding = rectOffset;
    grid->cellSize = cellSize;
    grid->spacing = cellSpace;
    grid->startCorner = engine::GridLayoutGroup::Corner::UpperLeft;
    grid->childAlignment = engine::TextAnchor::UpperLeft;
    grid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
    auto* gird = go->AddComponent<LevelGird>();
    gird->startLevelIndex = index;
    index += gridCapacity;
  }
  // Switched on after the loop, so the pages exist by then.
  snap->SetEnabled(true);
}
