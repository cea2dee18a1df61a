// One walk for many points answers what a raycast per point answers: the focus search
// relies on it being the same, point for point.
#include "ui_fixture.h"

#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"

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

namespace engine::testing_ui {
namespace {

using RectHitTest = UiFixture;

TEST_F(RectHitTest, TheWalksHitTestAnswersWhatEachGraphicsOwnRaycastAnswers) {
  // Turned, scaled, stretched and nested rects, a text and a rect folded to nothing: the
  // walk's test must agree with Graphic::Raycast point for point, edges included.
  RectTransform* panel = MakeRect("Panel", {-200, 50}, {700, 500});
  panel->gameObject().AddComponent<Image>();
  panel->transform().SetLocalEulerAngles({0, 0, 17});
  RectTransform* inner = MakeRect("Inner", {120, -40}, {300, 160}, &panel->gameObject());
  inner->gameObject().AddComponent<Image>();
  inner->transform().SetLocalScale({1.5f, 0.75f, 1.0f});
  inner->pivot = {0.2f, 0.9f};
  RectTransform* stretched = MakeRect("Stretched", {0, 0}, {-40, -40}, &inner->gameObject());
  stretched->anchorMin = {0, 0};
  stretched->anchorMax = {1, 1};
  stretched->gameObject().AddComponent<Text>();
  RectTransform* folded = MakeRect("Folded", {400, -300}, {200, 200});
  folded->gameObject().AddComponent<Image>();
  folded->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  Frame();

  int tested = 0, hits = 0;
  ui().ForEachGraphic([&](const UiService::Visit& v) {
    if (!v.rectHitTest) return;
    for (float x = -960.0f; x <= 960.0f; x += 12.5f) {
      for (float y = -540.0f; y <= 540.0f; y += 12.5f) {
        const glm::vec2 p = Screen({x, y});
        const bool walk = UiService::HitsRect(v, p);
        ASSERT_EQ(walk, v.graphic->Raycast(p)) << v.graphic->gameObject().name << " at " << p.x << "," << p.y;
        hits += walk ? 1 : 0;
      }
    }
    ++tested;
  });
  EXPECT_EQ(tested, 4);
  EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace engine::testing_ui
