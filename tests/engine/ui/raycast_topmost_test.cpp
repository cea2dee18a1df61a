// One walk for many points answers what a raycast per point answers: the focus search
// relies on it being the same, point for point.
#include "ui_fixture.h"

#include "engine/ui/rect_mask_2d.h"

#include <vector>

namespace engine::testing_ui {
namespace {

using RaycastTopmostTest = UiFixture;

TEST_F(RaycastTopmostTest, EachPointGetsRaycastAllsFront) {
  // Overlaps in draw order, a clipped child poking out of its mask, a group that lets
  // pointers through, a graphic that is no target, and empty screen.
  MakeRect("Back", {0, 0}, {800, 600})->gameObject().AddComponent<Image>();
  MakeRect("Front", {100, 0}, {200, 200})->gameObject().AddComponent<Image>();
  RectTransform* masked = MakeRect("Masked", {-300, 0}, {200, 200});
  masked->gameObject().AddComponent<Image>();
  masked->gameObject().AddComponent<RectMask2D>();
  MakeRect("Poking", {0, 0}, {600, 100}, &masked->gameObject())->gameObject().AddComponent<Image>();
  RectTransform* ghost = MakeRect("Ghost", {300, 200}, {200, 200});
  ghost->gameObject().AddComponent<Image>();
  ghost->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  MakeRect("Label", {-100, -200}, {200, 100})->gameObject().AddComponent<Image>()->raycastTarget = false;
  Frame();

  std::vector<glm::vec2> points;
  for (float x = -950.0f; x <= 950.0f; x += 50.0f) {
    for (float y = -500.0f; y <= 500.0f; y += 50.0f) points.push_back(Screen({x, y}));
  }
  const std::vector<GameObject*> top = ui().RaycastTopmost(points);
  ASSERT_EQ(top.size(), points.size());
  int hits = 0, misses = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto all = ui().RaycastAll(points[i]);
    GameObject* expected = all.empty() ? nullptr : all.front().gameObject;
    EXPECT_EQ(top[i], expected) << points[i].x << "," << points[i].y;
    (expected ? hits : misses)++;
  }
  // The grid covers targets and empty screen alike.
  EXPECT_GT(hits, 10);
  EXPECT_GT(misses, 10);
  EXPECT_TRUE(ui().RaycastTopmost({}).empty());
}

}  // namespace
}  // namespace engine::testing_ui
