// The tutorial guides: the point that stops time, the overlay with its hole around the HUD's
// lean-forward button, the pointer that moves while the game is frozen, and what answers it.
#include "tests/game/hud/hud_fixture.h"

#include "engine/core/input.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level_objects/guides.h"
#include "game/level_objects/level_object_checks.h"

#include <cmath>

namespace {

using engine::GameObject;

// The guide's overlay in the level's UI; its pointer and the pointer's end mark are looked up
// below this path.
const std::string kPanel = kCanvas + "/GuidePanel";

// Reads the first component of a material parameter. A missing key gives NAN, which fails
// equality, nearness, less-than and greater-than checks alike, so a parameter that was never set
// cannot pass by accident.
float Param(const std::shared_ptr<engine::UiMaterial>& m, const char* key) {
  auto it = m->params.find(key);
  return it == m->params.end() ? NAN : it->second.x;
}

// The level's UI with a guide point on the track and a body on the player layer gliding
// into it at 10 m/s, the way the bike's parts arrive.
class GuideTest : public LevelUiTest {
 protected:
  // Brings a real level to the point where the HUD is in place, since the guide works on the HUD's
  // own buttons. A failed ASSERT here keeps the test body from running, so the tests can use panel
  // without checking it.
  void SetUp() override {
    LevelUiTest::SetUp();
    Level(1);
    Go();
    Seconds(1.0);  // the HUD has slid in
    ASSERT_TRUE(hud->gameObject().activeInHierarchy());
    panel = Find(kPanel);
    ASSERT_NE(panel, nullptr);
  }
  // A trigger 1 wide and 6 high: a point at x = 3 is entered at 2.5 and left at 3.5. The panel
  // name keeps its default, which the settings check further down accepts.
  GuidePoint* MakePoint(float x) {
    GameObject* go = GameObject::Create("GuidePointTop");
    go->transform().SetPosition({x, 0.0f, 0.0f});
    go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {1.0f, 6.0f}, .isTrigger = true});
    return go->AddComponent<GuidePoint>();
  }
  // Stands in for the bike with a single body. Gravity is off, so it glides level at the given
  // speed; its circles reach 1.1 to either side, so from x = 0 it touches a point at 3 after 1.4
  // m.
  GameObject* MakeRider(float x, float speed, int layer = engine::Layers::Player) {
    GameObject* bike = GameObject::Create("Bike");
    bike->SetLayer(layer);
    bike->transform().SetPosition({x, 0.0f, 0.0f});
    engine::Rigidbody2DDef def;
    def.gravityScale = 0.0f;
    def.velocity = {speed, 0.0f};
    bike->AddComponent<engine::Rigidbody2D>(def);
    // Two separate circles make one body able to enter the trigger twice, as a bike's many parts
    // do, which is what the once-only checks need.
    bike->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f, .offset = {-0.8f, 0}});
    bike->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f, .offset = {0.8f, 0}});
    return bike;
  }
  // The key is only queued; it takes effect when a frame runs, so callers advance at least one
  // frame before looking at the result.
  void Key(engine::KeyCode key, bool down) { rt->input().QueueKey(key, down); }
  float X(GameObject* go) const { return go->transform().position().x; }

  GameObject* panel = nullptr;
};

// Follows one guide through its whole life: shown, deaf to the wrong controls, answered by the
// right button, then used up for good.
TEST_F(GuideTest, ThePlayerArrivingStopsTimeAndOnlyLeanForwardLetsItRunAgain) {
  GuidePoint* point = MakePoint(3.0f);
  GameObject* bike = MakeRider(0.0f, 10.0f);
  // FramesUntil gives the number of frames it took, so reaching the limit of 120 means that time
  // never stopped.
  ASSERT_LT(FramesUntil([&] { return engine::Time::timeScale() == 0.0f; }, 120), 120) << "the guide never showed";
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(log->Count("时停"), 1) << "once, however many of the bike's colliders come in";
  auto* forward = Get<engine::RectTransform>(kHud + "/RotateCW");
  EXPECT_EQ(forward->transform().localScale(), glm::vec3(GuidePanel::kShowBtnScale)) << "the button to press, doubled";

  // Frozen: the body, the run timer and game time stand still.
  const float frozenAt = X(bike);
  // The run timer is compared as well as the body, since a timer running on unscaled time would
  // charge the player for reading the guide.
  const float timer = hud->totalTime;
  Frames(30);
  EXPECT_FLOAT_EQ(X(bike), frozenAt);
  EXPECT_FLOAT_EQ(hud->totalTime, timer);

  // Wrong presses answer nothing: a finger on the brake lands on the overlay, not the button;
  // the lean back and throttle keys press their own controls but the game stays frozen.
  Touch(1, kHud + "/Brake");
  Frames(2);
  EXPECT_FALSE(GlobalValuesManager::IsBraking) << "the overlay swallows touches outside its hole";
  Lift(1);
  // Each key is held for two frames and released before the next, so the presses are judged one at
  // a time and none is still down when the right button is touched.
  for (engine::KeyCode k : {engine::KeyCode::S, engine::KeyCode::D, engine::KeyCode::A}) {
    Key(k, true);
    Frames(2);
    Key(k, false);
    Frames(2);
  }
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(point->hasTouch);
  EXPECT_FLOAT_EQ(X(bike), frozenAt);

  // A finger on the lean-forward button goes through the hole and answers it.
  Touch(2, kHud + "/RotateCW");
  // The answer takes two steps: in this frame the touch reaches the button and sets the rotate
  // flag, and by the next one the guide has seen the flag, closed the panel and restored the time
  // scale.
  Frames(1);
  EXPECT_TRUE(GlobalValuesManager::IsRotatingCW);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  // The point's own record that it was answered; this is what keeps it quiet when the body
  // returns.
  EXPECT_TRUE(point->hasTouch);
  Lift(2);
  Frames(10);
  EXPECT_GT(X(bike), frozenAt) << "time runs again";
  // The enlarged scale belongs to the guide, so it must not remain on the button once the guide is
  // closed and the finger is gone.
  EXPECT_EQ(forward->transform().localScale(), glm::vec3(1.0f)) << "the released button is its own size again";

  // Back through the point: answered once, it never stops time again.
  bike->GetComponent<engine::Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
  // Equal numbers of frames at -10 and +10 bring the body back to about where it turned, having
  // crossed the point both ways. Had it kept going right instead, it would end well past the limit
  // of 10 checked below.
  Frames(60);
  bike->GetComponent<engine::Rigidbody2D>()->SetVelocity({10.0f, 0.0f});
  Frames(60);
  EXPECT_LT(X(bike), 10.0f) << "came back through the point (at " << X(bike) << ")";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(log->Count("时停"), 1);
}

// Covers the two remaining sides of the trigger: which layer may set it off, and the keyboard as
// another way to answer.
TEST_F(GuideTest, TheLeanForwardKeyAnswersAndOtherLayersPassUnseen) {
  GuidePoint* point = MakePoint(3.0f);
  GameObject* ai = MakeRider(0.0f, 10.0f, engine::Layers::Enemy);
  Frames(40);
  // At x = 5 the rear circle ends at 3.9, past the trigger's far edge at 3.5, so the whole body
  // has gone through and not just its front.
  EXPECT_GT(X(ai), 5.0f) << "an AI rider rides through";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());

  // Uses the same point again: the AI rider's pass must not have counted as an answer, or the
  // player would never see the guide.
  MakeRider(0.0f, 10.0f);
  ASSERT_LT(FramesUntil([&] { return engine::Time::timeScale() == 0.0f; }, 120), 120);
  Key(engine::KeyCode::W, true);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(point->hasTouch);
  Key(engine::KeyCode::W, false);
  Frames(1);
}

// Other code can set the time scale while the guide is open, so the guide has to keep holding it
// at 0 and not set it just once on opening.
TEST_F(GuideTest, ThePauseButtonsResumeDoesNotRunTheGameUnderTheGuide) {
  MakePoint(3.0f);
  GameObject* bike = MakeRider(0.0f, 10.0f);
  ASSERT_LT(FramesUntil([&] { return engine::Time::timeScale() == 0.0f; }, 120), 120);
  const float frozenAt = X(bike);
  // What the pause panel's resume does.
  engine::Time::SetTimeScale(1.0f);
  Frames(20);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // With a physics step of 0.02 s the body covers 0.2 m at 10 m/s, so 0.25 allows one step before
  // the guide freezes the game again, but not two.
  EXPECT_NEAR(X(bike), frozenAt, 0.25f) << "at most a step slipped through";
}

// Game time is 0 throughout, so anything driven by scaled time would stand still here. The pointer
// goes through two phases, the slide with its animator off and then the tap with it on.
TEST_F(GuideTest, ThePointerSlidesInOnTheUnscaledClockAndThenTaps) {
  MakePoint(3.0f);
  MakeRider(0.0f, 10.0f);
  ASSERT_LT(FramesUntil([&] { return engine::Time::timeScale() == 0.0f; }, 120), 120);
  auto* pointer = Get<engine::RectTransform>(kPanel + "/Pointer");
  auto* end = Get<engine::RectTransform>(kPanel + "/PointerEnd");
  auto* animator = Get<engine::Animator>(kPanel + "/Pointer");
  ASSERT_NE(pointer, nullptr);
  const glm::vec2 from = pointer->anchoredPosition;
  EXPECT_FALSE(animator->enabled());
  // The two waits bracket the slide: it must still be under way after 0.75 s and finished after
  // 1.55 s in all. The duration can be tuned within those bounds without touching the test.
  Seconds(0.75);
  const glm::vec2 half = pointer->anchoredPosition;
  EXPECT_GT(glm::distance(half, from), 10.0f) << "moves while the game is frozen";
  EXPECT_GT(glm::distance(half, end->anchoredPosition), 10.0f) << "not there yet";
  EXPECT_FALSE(animator->enabled());
  Seconds(0.8);
  EXPECT_LT(glm::distance(pointer->anchoredPosition, end->anchoredPosition), 0.01f);
  EXPECT_TRUE(animator->enabled()) << "taps once it is there";
  // Sampled once the animator is on and compared after 0.4 s more, because an enabled animator
  // could still be stuck if it followed game time.
  const float t0 = animator->GetCurrentAnimatorStateInfo().normalizedTime;
  Seconds(0.4);
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, t0) << "the tap runs on unscaled time";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The two mistakes are treated differently: an empty name is found by the settings check without
// playing, while a wrong name only comes to light when a rider reaches the point.
TEST_F(GuideTest, APointWithoutAPanelNameIsReportedAndAMissingPanelOnlyWarns) {
  GuidePoint* unnamed = MakePoint(3.0f);
  unnamed->panelName.clear();
  const auto problems = level_objects::SettingProblems(unnamed->gameObject(), "Level_099");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("GuidePoint field \"panelName\": empty"), std::string::npos) << problems[0];
  // The same kind of point with its default name gives no problems, so the report above comes from
  // the cleared name alone.
  EXPECT_TRUE(level_objects::SettingProblems(MakePoint(8.0f)->gameObject(), "Level_099").empty());

  // A name the level's UI does not have: a warning, and the rider rides through.
  GuidePoint* lost = MakePoint(20.0f);
  lost->panelName = "NoSuchPanel";
  // Starts at 15, beyond the points at 3 and 8, so the only trigger ahead is the one at 20.
  GameObject* bike = MakeRider(15.0f, 10.0f);
  Frames(60);
  EXPECT_TRUE(log->Contains("no guide panel \"Canvas/NoSuchPanel\""));
  EXPECT_GT(X(bike), 21.0f);
  // Time must not stop when the panel is missing, because there would be no guide on screen to
  // answer and so nothing to start it again.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A bare overlay on the 1920×1080 canvas (canvas units are window points) over a target
// 200 × 100 canvas units centred at (50, −30) from the canvas centre.
class GuideShapeTest : public UiTest {
 protected:
  // The controller is added last because it looks for its Image as soon as it is added; the image
  // and both shapes have to be on the object by then. The closing frame lets the canvas lay itself
  // out before a test measures the target.
  void SetUp() override {
    UiTest::SetUp();
    canvasGo = GameObject::Create("Canvas");
    canvasGo->SetLayer(5);
    canvas = canvasGo->AddComponent<engine::Canvas>();
    GameObject* t = GameObject::Create("Target", &canvasGo->transform());
    target = t->AddComponent<engine::RectTransform>();
    target->anchoredPosition = {50.0f, -30.0f};
    target->sizeDelta = {200.0f, 100.0f};
    overlayGo = GameObject::Create("Overlay", &canvasGo->transform());
    overlayGo->AddComponent<engine::RectTransform>()->Stretch();
    overlayGo->AddComponent<engine::Image>();
    rect = overlayGo->AddComponent<RectGuide>();
    circle = overlayGo->AddComponent<CircleGuide>();
    controller = overlayGo->AddComponent<GuideController>();
    // Each shape gets its own empty material, so a test can tell which one was written to and
    // which parameters were never set.
    controller->rectMat = std::make_shared<engine::UiMaterial>();
    controller->circleMat = std::make_shared<engine::UiMaterial>();
    Frames(1);
  }
  engine::Image* Mask() const { return overlayGo->GetComponent<engine::Image>(); }

  GameObject* canvasGo = nullptr;
  GameObject* overlayGo = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* target = nullptr;
  RectGuide* rect = nullptr;
  CircleGuide* circle = nullptr;
  GuideController* controller = nullptr;
};

// No frame runs between the call and the checks: a Direct guide has to write the hole's centre and
// size at once.
TEST_F(GuideShapeTest, EachShapeCutsItsHoleAroundTheTarget) {
  struct Case {
    GuideType type;
    const char* key;
    float value;
  };
  // The form without scaling puts the target's full size, 200 by 100, into the rectangle's
  // sliders, whereas the scaling form tested below ends on half the width. The circle takes half
  // the diagonal, about 111.8, so that it encloses the corners.
  const Case cases[] = {{GuideType::Rect, "_SliderX", 200.0f},
                        {GuideType::Rect, "_SliderY", 100.0f},
                        {GuideType::Circle, "_Slider", std::sqrt(100.0f * 100.0f + 50.0f * 50.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    controller->Guide(canvas, target, c.type, TranslateType::Direct, 1.0f);
    const auto& mat = c.type == GuideType::Rect ? controller->rectMat : controller->circleMat;
    EXPECT_EQ(Mask()->material, mat) << "the shape's own material";
    EXPECT_EQ(mat->params.at("_Center"), glm::vec4(50.0f, -30.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Param(mat, c.key), c.value, 1e-3f);
    EXPECT_EQ(controller->Center(), glm::vec3(50.0f, -30.0f, 0.0f));
    // Where the renderer finds the canvas: its centre on the window, the scale, the shape.
    EXPECT_EQ(mat->params.at("_Canvas"), glm::vec4(960.0f, 540.0f, 1.0f, c.type == GuideType::Circle ? 1.0f : 0.0f));
  }
  EXPECT_TRUE(log->Contains("targetTarget (RectTransform)"));
}

// Here valid means that the overlay takes the touch itself; false lets it fall through to the
// button underneath.
TEST_F(GuideShapeTest, TheOverlayLetsTouchesThroughOnlyInsideItsTarget) {
  EXPECT_FALSE(controller->IsRaycastLocationValid({100.0f, 100.0f})) << "no target: everything goes through";
  // Window points count down from the top left, so the target's centre (50, -30) lands at 960 + 50
  // = 1010 and 540 + 30 = 570, with 100 to either side and 50 above and below.
  controller->Guide(canvas, target, GuideType::Rect, TranslateType::Direct, 1.0f);
  // The target spans x 910..1110 and y (from the top) 520..620 on the window.
  EXPECT_FALSE(controller->IsRaycastLocationValid({1010.0f, 570.0f})) << "the hole";
  // Five points inside the top left corner, so the hole reaches the edges of the target and is not
  // just a spot in its middle.
  EXPECT_FALSE(controller->IsRaycastLocationValid({915.0f, 525.0f}));
  EXPECT_TRUE(controller->IsRaycastLocationValid({900.0f, 570.0f})) << "left of it";
  EXPECT_TRUE(controller->IsRaycastLocationValid({1010.0f, 630.0f})) << "below it";
  EXPECT_TRUE(controller->IsRaycastLocationValid({10.0f, 10.0f}));
}

TEST_F(GuideShapeTest, SlowHolesGlideAndScalingHolesShrinkOnGameTimeOnly) {
  // The glide starts from whatever centre the material already holds, so a distant one is planted
  // here: 500 to the left of the target and 300 above it.
  controller->rectMat->params["_Center"] = glm::vec4(-450.0f, 270.0f, 0.0f, 0.0f);
  // Scales from 3 times the size over 0.5 s, and glides over 1 s.
  controller->Guide(canvas, target, GuideType::Rect, 3.0f, 0.5f, TranslateType::Slow, 1.0f);
  EXPECT_TRUE(rect->isMoving);
  EXPECT_TRUE(rect->isScaling);
  // Three times the half width: 3 × 100.
  EXPECT_FLOAT_EQ(rect->scaleWidth, 300.0f);
  // Frozen: neither the glide nor the shrink moves.
  engine::Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(controller->rectMat->params.at("_Center"), glm::vec4(-450.0f, 270.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(rect->scaleTimer, 0.0f);
  EXPECT_FLOAT_EQ(rect->centerTimer, 0.0f);
  engine::Time::SetTimeScale(1.0f);
  // Half of the shrink and a quarter of the glide. Only bounds are checked, so the easing may
  // change as long as both values lie strictly between start and end.
  Seconds(0.25);
  const glm::vec4 mid = controller->rectMat->params.at("_Center");
  EXPECT_GT(mid.x, -450.0f);
  EXPECT_LT(mid.x, 50.0f);
  EXPECT_LT(Param(controller->rectMat, "_SliderX"), 300.0f) << "shrinking from three times";
  EXPECT_GT(Param(controller->rectMat, "_SliderX"), 100.0f);
  // Makes 1.25 s in all, past the end of both the 1 s glide and the 0.5 s shrink.
  Seconds(1.0);
  EXPECT_FALSE(rect->isMoving);
  EXPECT_FALSE(rect->isScaling);
  EXPECT_NEAR(controller->rectMat->params.at("_Center").x, 50.0f, 1e-3f);
  EXPECT_NEAR(controller->rectMat->params.at("_Center").y, -30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Param(controller->rectMat, "_SliderX"), 100.0f) << "ends on the target's half width";

  // The circle's scaling form starts at its scaled radius at once.
  controller->Guide(canvas, target, GuideType::Circle, 2.0f, 0.0f, TranslateType::Direct, 1.0f);
  // Read before any frame has run, so the overlay never shows the unscaled hole for a moment
  // first.
  EXPECT_NEAR(Param(controller->circleMat, "_Slider"), 2.0f * circle->r, 1e-3f);
  Frames(1);
  // A time of 0 must finish on the first update and still land on the exact radius, and not leave
  // the hole at twice its size.
  EXPECT_FALSE(circle->isScaling) << "a scale time of 0 ends at once";
  EXPECT_NEAR(Param(controller->circleMat, "_Slider"), circle->r, 1e-3f) << "and lands on the radius";
}

TEST_F(GuideShapeTest, NoTargetDarkensEverythingAndAnUnknownTypeChangesNothing) {
  controller->Guide(canvas, nullptr, GuideType::Circle, TranslateType::Direct, 1.0f);
  EXPECT_EQ(circle->center, glm::vec3(0.0f));
  EXPECT_EQ(circle->targetCorners[0], glm::vec3(-2000.0f, -2000.0f, 0.0f));
  EXPECT_EQ(circle->targetCorners[2], glm::vec3(2000.0f, 2000.0f, 0.0f));
  EXPECT_EQ(controller->circleMat->params.count("_Center"), 0u) << "the centre is left alone";
  EXPECT_TRUE(log->Contains("targetnull"));

  // The call above put the circle's material on the image; clearing it makes any later choice
  // visible.
  Mask()->material = nullptr;
  // 7 is no GuideType, so neither shape may be picked: the image keeps no material and the
  // rectangle's stays without a size.
  controller->Guide(canvas, target, static_cast<GuideType>(7), TranslateType::Direct, 1.0f);
  EXPECT_EQ(Mask()->material, nullptr) << "no material chosen";
  EXPECT_EQ(controller->rectMat->params.count("_SliderX"), 0u) << "no shape placed";
}

TEST_F(GuideShapeTest, AControllerWithoutAnImageCannotBeUsed) {
  GameObject* bare = GameObject::Create("Bare", &canvasGo->transform());
  bare->AddComponent<engine::RectTransform>();
  bare->AddComponent<RectGuide>();
  auto* broken = bare->AddComponent<GuideController>();
  // No frame has run yet, so the missing Image is reported while the controller is being added.
  EXPECT_TRUE(log->Contains("mask 初始化失败!"));
  EXPECT_FALSE(broken->usable());
  broken->Guide(canvas, target, GuideType::Rect, TranslateType::Direct, 1.0f);  // must do nothing
  // The per-frame update has to cope with the missing image as well, not just the direct call.
  Frames(2);
  EXPECT_EQ(bare->GetComponent<RectGuide>()->material, nullptr);
}

}  // namespace
