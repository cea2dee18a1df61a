/*
 * Pages a horizontal scroll view so that it comes to rest with one page in place. OnEnable lines
 * up the content's children and records the content x that shows each of them, then FirstTimeShow
 * jumps to the page of the current level. Buttons and finished drags go through GoToPage, which
 * only sets a target and the lerping flag; Update does the moving. currentCharacter is the index
 * of the current page and drives the buttons, the page text and the dots.
 */
#include "game/menus/scroll_rect_snap_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <algorithm>
#include <cmath>
#include <string>

void ScrollRectSnapController::Awake() {
  if (!scrollRect.Get()) scrollRect = GetComponent<engine::ScrollRect>();
  RegisterMethod("ReleaseButtons", [this] { buttonPressed = false; });
}

engine::RectTransform* ScrollRectSnapController::Content() const {
  engine::ScrollRect* s = scrollRect.Get();
  return s ? s->content.Get() : nullptr;
}

void ScrollRectSnapController::OnEnable() {
  engine::ScrollRect* s = scrollRect.Get();
  engine::RectTransform* content = Content();
  if (!s || !content) return;
  s->horizontal = true;
  s->vertical = false;
  // The pager settles the content itself; a fling would fight it.
  s->inertia = false;
  // Rebuilt on every enable, so the pages must already be children of the content by then; one
  // added later has no snap position until the next enable.
  listOfCharacters.clear();
  snapPositions.clear();
  const float step = cellSizeX + spacing;
  currentCharCheckTemp = step / 2.0f;
  for (int i = 0; i < content->transform().childCount(); ++i) {
    auto* page = content->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>();
    if (!page) continue;
    // Counts the pages kept so far, not the children, so a child without a rect leaves no gap in
    // the row.
    const int k = static_cast<int>(listOfCharacters.size());
    page->anchoredPosition.x = step * static_cast<float>(k);
    listOfCharacters.emplace_back(page);
    // The content moves left to bring a later page into view: with a step of 1000, page 2 sits at
    // 2000 and shows when the content is at snapOrigin - 2000.
    snapPositions.push_back(snapOrigin - step * static_cast<float>(k));
  }
  FirstTimeShow();
}

void ScrollRectSnapController::FirstTimeShow() {
  if (snapPositions.empty()) return;
  const LevelConfig* config = GlobalValuesManager::levelConfig.get();
  const int perPage = config && config->GRID_CAPACITY > 0 ? config->GRID_CAPACITY : 14;
  // Levels count from 1: at 14 a page, level 14 gives 13 / 14 = 0 and level 15 gives page 1. A
  // level beyond the last page opens the last page.
  currentCharacter = std::clamp((GlobalValuesManager::currentLevel - 1) / perPage, 0, PageCount() - 1);
  engine::RectTransform* content = Content();
  const float y = content ? content->anchoredPosition.y : 0.0f;
  newLerpPosition = {snapPositions[currentCharacter], y, 0.0f};
  // The select opens on the page at once; only later page turns glide.
  if (content) content->anchoredPosition.x = newLerpPosition.x;
  lerping = false;
  ShowIndicators();
}

void ScrollRectSnapController::GoToPage(int page) {
  if (snapPositions.empty()) return;
  // The clamp lets callers ask for one page past either end; a swipe there just glides back to the
  // end page.
  currentCharacter = std::clamp(page, 0, PageCount() - 1);
  engine::RectTransform* content = Content();
  newLerpPosition = {snapPositions[currentCharacter], content ? content->anchoredPosition.y : 0.0f, 0.0f};
  lerping = true;
  ShowIndicators();
}

void ScrollRectSnapController::ForwardButtonPressed() {
  engine::Log::Info("向右滑动");
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  // The click sounds even when no turn follows. buttonPressed then blocks both buttons until
  // ReleaseButtons runs, so a quick double tap turns one page.
  if (currentCharacter >= PageCount() - 1 || buttonPressed) return;
  buttonPressed = true;
  GoToPage(currentCharacter + 1);
  Invoke("ReleaseButtons", kButtonDebounce);
}

void ScrollRectSnapController::BackwardButtonPressed() {
  engine::Log::Info("向左滑动");
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  if (currentCharacter <= 0 || buttonPressed) return;
  buttonPressed = true;
  GoToPage(currentCharacter - 1);
  Invoke("ReleaseButtons", kButtonDebounce);
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
  engine::RectTransform* content = Content();
  if (!content) return;
  const float x = content->anchoredPosition.x;
  for (int i = 0; i < PageCount(); ++i) {
    const float p = snapPositions[i];
    // Each page owns half a step to either side, with one extra unit on the left so rounding
    // leaves no gap. With a step of 1000 and an origin of 0, page 0 takes -501 < x <= 500 and page
    // 1 takes -1501 < x <= -500; in the overlap the lower page wins.
    if (p - currentCharCheckTemp - 1.0f < x && x <= p + currentCharCheckTemp) {
      GoToPage(i);
      return;
    }
  }
  // Dragged past either end: the nearest end page.
  GoToPage(x > snapPositions.front() ? 0 : PageCount() - 1);
}

void ScrollRectSnapController::Update() {
  engine::ScrollRect* s = scrollRect.Get();
  engine::RectTransform* content = Content();
  if (!s || !content || snapPositions.empty()) return;
  const bool dragging = s->dragging();
  if (dragging && !wasDragging_) {
    dragStartX_ = content->anchoredPosition.x;
    // A glide still running would pull the content away from the finger.
    lerping = false;
  }
  if (!dragging && wasDragging_) {
    // A swipe turns one page whichever way it went; a short drag settles on the nearest.
    const float moved = content->anchoredPosition.x - dragStartX_;
    const int from = currentCharacter;
    if (moved < -kSwipeShare * cellSizeX) {
      GoToPage(from + 1);
    } else if (moved > kSwipeShare * cellSizeX) {
      GoToPage(from - 1);
    } else {
      SetLerpPositionToClosestSnapPoint();
    }
    s->StopMovement();
  }
  wasDragging_ = dragging;
  if (!lerping) return;
  // The exponential makes the glide independent of frame rate: two short frames cover as much as
  // one of their combined length. Unscaled time keeps it moving when the game's time scale is
  // zero.
  const float k = 1.0f - std::exp(-kGlideRate * engine::Time::unscaledDeltaTime());
  float x = content->anchoredPosition.x;
  x += (newLerpPosition.x - x) * k;
  // The glide only ever closes a share of the gap, so the last half unit is jumped to bring it to
  // an end.
  if (std::abs(newLerpPosition.x - x) < 0.5f) {
    x = newLerpPosition.x;
    lerping = false;
  }
  content->anchoredPosition.x = x;
}

void ScrollRectSnapController::ShowIndicators() {
  if (engine::Button* b = backwardButton.Get()) b->interactable = currentCharacter > 0;
  if (engine::Button* b = forwardButton.Get()) b->interactable = currentCharacter < PageCount() - 1;
  if (engine::Text* t = pageText.Get()) {
    t->text = std::to_string(currentCharacter + 1) + " / " + std::to_string(PageCount());
  }
  if (engine::GameObject* root = indicatorRoot.Get()) {
    for (int i = 0; i < root->transform().childCount(); ++i) {
      // Dots match pages by child order; one without an "On" child is skipped.
      if (engine::Transform* on = root->transform().GetChild(i)->Find("On")) on->gameObject().SetActive(i == currentCharacter);
    }
  }
}
