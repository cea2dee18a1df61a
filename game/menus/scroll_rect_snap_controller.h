#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

// The pager of the level select: whole pages at a time, by swipe or by the two arrow
// buttons. It sits on the scroll view (beside its ScrollRect) and moves the content to
// the page it settles on; a swipe past a small share of the page turns the page, a
// shorter drag springs back.
class ScrollRectSnapController : public engine::Component {
 public:
  std::vector<float> snapPositions;
  // The page size (the view's) and the gap between pages.
  float cellSizeX = 1600.0f;
  float cellSizeY = 640.0f;
  float spacing = 0.0f;
  // Content x of the first page; later pages lie one page further left each.
  float snapOrigin = 0.0f;
  float currentCharCheckTemp = 0.0f;
  int currentCharacter = 0;
  glm::vec3 newLerpPosition{0.0f};
  bool lerping = false;
  bool buttonPressed = false;
  bool horizontalList = true;
  std::vector<engine::Ref<engine::RectTransform>> listOfCharacters;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Button> forwardButton;
  engine::Ref<engine::Button> backwardButton;
  // One dot per page; its child "On" shows on the current page.
  engine::Ref<engine::GameObject> indicatorRoot;
  // "3 / 9".
  engine::Ref<engine::Text> pageText;

  // Share of a page a drag must cover to turn it.
  static constexpr float kSwipeShare = 0.12f;
  // Fraction of the remaining way covered per second of glide (exponential approach).
  static constexpr float kGlideRate = 14.0f;
  static constexpr float kButtonDebounce = 0.4f;

  void FirstTimeShow();
  void ForwardButtonPressed();
  void BackwardButtonPressed();
  void SetLerpPositionToClosestSnapPoint();
  // Goes to page `page` (clamped to the pages there are).
  void GoToPage(int page);
  int PageCount() const { return static_cast<int>(snapPositions.size()); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::RectTransform* Content() const;
  void ShowIndicators();
  bool wasDragging_ = false;
  float dragStartX_ = 0.0f;
};
