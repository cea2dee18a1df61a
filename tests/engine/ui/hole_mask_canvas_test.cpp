// The hole mask read in canvas units, as the tutorial guides give it: a rounded rectangle by
// half extents, or a circle by radius, placed from the canvas centre with y up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_service.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Probe {
  int x, y;
  bool bright;
  const char* what;
};

// A 400 × 200 window, canvas units equal to window points: the centre is (200, 100) on the
// window, and canvas (cx, cy) lands at window (200 + cx, 100 − cy).
std::optional<Bitmap> Draw(const UiMaterial& params) {
  WindowOptions o;
  o.width = 400;
  o.height = 200;
  o.headless = true;
  o.paceFrames = false;
  std::string error;
  auto window = Window::Create(o, &error);
  EXPECT_NE(window, nullptr) << error;
  if (!window) return std::nullopt;
  std::optional<Bitmap> shot;
  {
    Runtime rt;
    EXPECT_TRUE(rt.GetService<RenderService>().AttachWindow(*window));
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* backGo = GameObject::Create("Back", &canvasGo->transform());
    backGo->AddComponent<RectTransform>()->Stretch();
    backGo->AddComponent<Image>()->color = {1, 1, 1, 1};
    GameObject* maskGo = GameObject::Create("Mask", &canvasGo->transform());
    maskGo->AddComponent<RectTransform>()->Stretch();
    auto* mask = maskGo->AddComponent<Image>();
    mask->color = {0, 0, 0, 1};
    mask->material = std::make_shared<UiMaterial>(params);
    rt.GetService<RenderService>().RequestCapture([&](const Bitmap& b) { shot = b; });
    rt.Tick(1.0 / 60.0);
  }
  return shot;
}

TEST(HoleMaskCanvasTest, RectanglesByHalfExtentsAndCirclesByRadius) {
  struct Case {
    const char* what;
    UiMaterial material;
    std::vector<Probe> probes;
  };
  UiMaterial rect;
  rect.shader = "UI/HoleMask";
  rect.params["_Canvas"] = glm::vec4(200.0f, 100.0f, 1.0f, 0.0f);
  rect.params["_Center"] = glm::vec4(-100.0f, 0.0f, 0.0f, 0.0f);  // window (100, 100)
  rect.params["_SliderX"] = glm::vec4(40.0f);                     // x 60..140
  rect.params["_SliderY"] = glm::vec4(30.0f);                     // y 70..130
  UiMaterial circle;
  circle.shader = "UI/HoleMask";
  circle.params["_Canvas"] = glm::vec4(200.0f, 100.0f, 1.0f, 1.0f);
  circle.params["_Center"] = glm::vec4(100.0f, 20.0f, 0.0f, 0.0f);  // window (300, 80)
  circle.params["_Slider"] = glm::vec4(30.0f);
  // The canvas twice as large on the window: every length doubles about the centre.
  UiMaterial scaled = circle;
  scaled.params["_Canvas"] = glm::vec4(200.0f, 100.0f, 2.0f, 1.0f);
  scaled.params["_Center"] = glm::vec4(-25.0f, 0.0f, 0.0f, 0.0f);  // window (150, 100), radius 60
  const Case cases[] = {
      {"rectangle",
       rect,
       {{100, 100, true, "middle"},
        {136, 100, true, "inside its half width"},
        {100, 126, true, "inside its half height"},
        {160, 100, false, "past the right edge"},
        {100, 145, false, "below it"},
        {300, 80, false, "elsewhere"}}},
      {"circle",
       circle,
       {{300, 80, true, "middle"},
        {326, 80, true, "inside the radius"},
        {300, 55, true, "inside, above"},
        {345, 80, false, "past the radius"},
        {330, 110, false, "where a square round it would have its corner"},
        {100, 100, false, "elsewhere"}}},
      {"circle on a canvas scaled by 2",
       scaled,
       {{150, 100, true, "middle"}, {200, 100, true, "50 out"}, {235, 100, false, "past 60 and the edge"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Bitmap> shot = Draw(c.material);
    ASSERT_TRUE(shot.has_value());
    for (const Probe& p : c.probes) {
      const float r = shot->GetPixel(p.x, p.y).r;
      if (p.bright) {
        EXPECT_GT(r, 0.95f) << p.what << " (" << p.x << ", " << p.y << ")";
      } else {
        EXPECT_LT(r, 0.05f) << p.what << " (" << p.x << ", " << p.y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace engine
