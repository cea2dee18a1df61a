/*
 * Checks how a RectTransform turns anchors, pivot, offsets, rotation and canvas scale into window
 * coordinates, and how CanvasScaler arrives at that scale. The tests set fields and read the
 * result straight back through getters such as worldCorners() and scaleFactor(). No frame is
 * ticked in between, so the getters must answer from the current fields and screen size. Layout is
 * y up and window coordinates are y down, which flips the expected y values.
 */
#include "engine/ui/ui_screen.h"
#include "ui_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

using testing_ui::UiFixture;
using RectTransformTest = UiFixture;

// Checks each axis without stopping the test. Failures point at these lines, not at the caller, so
// looped cases need a trace naming the case.
void ExpectNear(glm::vec2 a, glm::vec2 b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRect) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // y grows downwards here, so bottomLeft has the larger y: the centred case spans 540 ± 25,
    // from 565 up to 515.
    glm::vec2 bottomLeft, topRight;  // window coordinates of the corners
  };
  // Parent: a 400×200 panel centred on the 1920×1080 screen: window x 760..1160, y 440..640.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 565}, {1010, 515}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1060, 490}, {1160, 440}},
      {"bottom-left, moved", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {770, 620}, {870, 570}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {770, 620}, {1150, 460}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {760, 470}, {1160, 440}},
  };
  RectTransform* panel = MakeRect("Panel", {0, 0}, {400, 200});
  for (const Case& c : cases) {
    RectTransform* r = MakeRect(c.what, {0, 0}, {0, 0}, &panel->gameObject());
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    // Between split anchors sizeDelta adds to the anchored span: the inset case is 400 - 20 = 380
    // wide and 200 - 40 = 160 tall.
    r->sizeDelta = c.sizeDelta;
    const auto corners = r->worldCorners();
    SCOPED_TRACE(c.what);
    ExpectNear(corners[0], c.bottomLeft);
    ExpectNear(corners[2], c.topRight);
    // Corner order: bottom-left, top-left, top-right, bottom-right.
    ExpectNear(corners[1], {c.bottomLeft.x, c.topRight.y});
    ExpectNear(corners[3], {c.topRight.x, c.bottomLeft.y});
  }
}

TEST_F(RectTransformTest, RectIsPivotRelative) {
  RectTransform* r = MakeRect("R", {0, 0}, {200, 100});
  // The pivot is the origin, so the left edge is at -0.25 × 200 = -50 and the bottom at -1 × 100 =
  // -100.
  r->pivot = {0.25f, 1.0f};
  const Rect rect = r->rect();
  EXPECT_FLOAT_EQ(rect.x, -50.0f);
  EXPECT_FLOAT_EQ(rect.y, -100.0f);
  EXPECT_FLOAT_EQ(rect.width, 200.0f);
  EXPECT_FLOAT_EQ(rect.height, 100.0f);
}

TEST_F(RectTransformTest, OffsetsRoundTripWithStretchedAnchors) {
  RectTransform* r = MakeRect("R", {0, 0}, {0, 0});
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->SetOffsetMin({10, 20});
  // Setting the max corner must leave the min corner alone, or the {10, 20} set just before would
  // not read back.
  r->SetOffsetMax({-30, -40});
  ExpectNear(r->offsetMin(), {10, 20});
  ExpectNear(r->offsetMax(), {-30, -40});
  const auto c = r->worldCorners();
  ExpectNear(c[0], {10, 1060});
  ExpectNear(c[2], {1890, 40});
}

TEST_F(RectTransformTest, CanvasScalerFollowsTheScreen) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  // For 2400×1080 the axis ratios are 2400 / 1920 = 1.25 and 1080 / 1080 = 1. Match 0 takes the
  // width's, 1 the height's, and 0.5 their geometric mean, √1.25 ≈ 1.118.
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},      {{960, 540}, 0.5f, 0.5f},     {{3840, 2160}, 0.0f, 2.0f},
      {{2400, 1080}, 0.0f, 1.25f},     {{2400, 1080}, 1.0f, 1.0f},   {{2400, 1080}, 0.5f, 1.118034f},
  };
  auto* scaler = canvasObject->GetComponent<CanvasScaler>();
  for (const Case& c : cases) {
    rt->GetService<RenderService>().SetScreenSize(c.screen);
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.screen.x), 0.01f);
  }
}

TEST_F(RectTransformTest, ThePlayersSizePreferenceMultipliesEitherModesScale) {
  struct Case {
    CanvasScaler::ScaleMode mode;
    glm::ivec2 screen;
    float user;
    float scale;
  };
  const Case cases[] = {
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 1.3f, 1.3f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {960, 540}, 0.9f, 0.45f},
      {CanvasScaler::ScaleMode::ConstantPixelSize, {1920, 1080}, 1.2f, 2.4f},  // scaleFactor 2
      // Nothing that would fold the canvas away: zero, negative and NaN count as 1.
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.0f, 1.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {1920, 1080}, -2.0f, 1.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {1920, 1080}, std::nanf(""), 1.0f},
  };
  auto* scaler = canvasObject->GetComponent<CanvasScaler>();
  // Set for every case, though only the constant mode may use it: the screen-size rows would come
  // out doubled otherwise.
  scaler->scaleFactor = 2.0f;
  for (const Case& c : cases) {
    rt->GetService<RenderService>().SetScreenSize(c.screen);
    scaler->uiScaleMode = c.mode;
    scaler->userScale = c.user;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << " user " << c.user;
    EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.screen.x), 0.01f) << "fewer units, bigger UI";
  }
}

TEST_F(RectTransformTest, ScaledCanvasKeepsLayoutInReferenceUnits) {
  rt->GetService<RenderService>().SetScreenSize({960, 540});
  RectTransform* r = MakeRect("R", {100, 100}, {200, 100});
  // Screen() assumes 1920×1080, so the expected corners are written out around this screen's
  // centre, (480, 270).
  const auto c = r->worldCorners();
  // Half-size screen: everything halves, the centre offset too.
  ExpectNear(c[0], {480 + 0, 270 - 25});
  ExpectNear(c[2], {480 + 100, 270 - 75});
}

TEST_F(RectTransformTest, RotationAndScaleComeFromTheTransform) {
  RectTransform* r = MakeRect("R", {0, 0}, {200, 100});
  r->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  r->transform().SetLocalScale({2, 1, 1});
  // Corners keep their identity through the turn: the bottom-left, (-200, -50) after scaling,
  // rotates to (50, -200) and ends up at the lower right.
  const auto c = r->worldCorners();
  // Scaled to 400×100 then turned a quarter anticlockwise: 100 wide, 400 tall on screen.
  ExpectNear(c[0], {960 + 50, 540 + 200}, 0.05f);
  ExpectNear(c[2], {960 - 50, 540 - 200}, 0.05f);
  EXPECT_TRUE(r->ContainsScreenPoint({960 + 40, 540 + 190}));
  // This point lies inside the unturned 400×100 box, so a hit test that ignored the rotation would
  // accept it.
  EXPECT_FALSE(r->ContainsScreenPoint({960 + 190, 540}));
}

TEST_F(RectTransformTest, ScreenCentreForScriptsOnlyForLiveUi) {
  RectTransform* r = MakeRect("PlayBtn", {100, -50}, {200, 100});
  auto centre = UiScreenCentre(r->gameObject());
  ASSERT_TRUE(centre.has_value());
  ExpectNear(*centre, Screen({100, -50}));

  r->gameObject().SetActive(false);
  EXPECT_FALSE(UiScreenCentre(r->gameObject()).has_value());
  // Reactivated first, so that the next empty result can only come from the disabled canvas.
  r->gameObject().SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(UiScreenCentre(r->gameObject()).has_value());
  GameObject* loose = GameObject::Create("NoCanvas");
  loose->AddComponent<RectTransform>();
  EXPECT_FALSE(UiScreenCentre(*loose).has_value());
  EXPECT_FALSE(UiScreenCentre(*GameObject::Create("Plain")).has_value());
}

}  // namespace
}  // namespace engine
