/*
 * Covers animated UI and a masking shader: SkeletonGraphic's tracks and skins, tweens on UI
 * components, and the hole cut by UI/HoleMask. The first two tests run on the shared fixture,
 * moving time with Advance() or Frame() and reading component state or the draw list. The mask
 * test needs real pixels, so it builds its own headless window and runtime, captures one frame and
 * samples it.
 */
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/tween/tweens.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_ui::UiFixture;
using SkeletonGraphicTest = UiFixture;

TEST_F(SkeletonGraphicTest, TracksLoopCompleteAndSwitchSkins) {
  auto* sk = MakeRect("Guide", {0, 0}, {200, 300})->gameObject().AddComponent<SkeletonGraphic>();
  sk->AddAnimation("idle", 1.0f);
  sk->AddAnimation("wave", 0.5f);
  Bitmap en(4, 8), cn(8, 8);
  sk->AddSkin("en", Sprite::FromBitmap(en));
  sk->AddSkin("cn", Sprite::FromBitmap(cn));
  std::vector<std::string> completed;
  sk->onComplete = [&](const TrackEntry& e) { completed.push_back(e.animationName); };

  TrackEntry* idle = sk->SetAnimation(0, "idle", true);
  ASSERT_NE(idle, nullptr);
  sk->timeScale = 2.0f;
  sk->Advance(1.2f);  // 2.4 s of animation: two loops done
  // One Advance() can cross several loop ends, and the callback must fire for each: 1.2 s × 2
  // passes 1.0 and 2.0.
  EXPECT_EQ(completed, (std::vector<std::string>{"idle", "idle"}));
  EXPECT_EQ(idle->completedLoops, 2);

  TrackEntry* wave = sk->SetAnimation(0, "wave", false);
  sk->timeScale = 1.0f;
  // Four times the length of wave. It still completes once and stays the track's current entry,
  // and the unfinished third idle loop adds no completion.
  sk->Advance(2.0f);
  EXPECT_EQ(completed.size(), 3u) << "a one-shot completes once";
  EXPECT_TRUE(wave->IsComplete());
  EXPECT_EQ(sk->GetCurrent(0)->animationName, "wave");

  ScopedLogCapture cap;
  EXPECT_EQ(sk->SetAnimation(0, "dance", true), nullptr);
  EXPECT_TRUE(cap->Contains("no animation \"dance\""));
  // No skin has been chosen yet, so the first one added is in use. A failed SetSkin() below keeps
  // the previous choice.
  EXPECT_EQ(sk->skin(), "en");
  EXPECT_TRUE(sk->SetSkin("cn"));
  EXPECT_FALSE(sk->SetSkin("fr"));
  EXPECT_EQ(sk->skin(), "cn");
  // The skin picks what is drawn: the square cn picture fits the 200-wide rect.
  Frame();
  const UiDrawList& l = rt->GetService<RenderService>().uiDrawList();
  ASSERT_EQ(l.commands().size(), 1u);
  // Distinguishes the skins: at its own 1:2 proportions the 4×8 en picture would be only 150 wide
  // in this 200×300 rect.
  EXPECT_NEAR(l.vertices()[1].position.x - l.vertices()[0].position.x, 200.0f, 1e-3f);
}

TEST_F(SkeletonGraphicTest, UiTweensAnimateAndDieWithTheirTarget) {
  RectTransform* r = MakeRect("Panel", {0, 0}, {100, 100});
  auto* img = r->gameObject().AddComponent<Image>();
  DOAnchorPos(*r, {300, 0}, 0.5f);
  DOFade(*img, 0.0f, 0.5f);
  // 15 frames are 0.25 s, half the tween; the wide bounds below leave room for easing. The next 30
  // frames run past its end.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_GT(r->anchoredPosition.x, 50.0f);
  EXPECT_LT(r->anchoredPosition.x, 300.0f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(r->anchoredPosition.x, 300.0f, 1e-3f);
  EXPECT_NEAR(img->color.a, 0.0f, 1e-4f);
  DOFillAmount(*img, 0.2f, 1.0f);
  Destroy(&r->gameObject());
  // Ten frames are about 0.17 s of a 1 s tween, so it can only have stopped because its target
  // died, not by finishing.
  for (int i = 0; i < 10; ++i) Frame();  // must not touch the destroyed image
  EXPECT_EQ(Tweens::IsTweening(img), false);
}

TEST(HoleMaskTest, DarkEverywhereButTheHole) {
  WindowOptions o;
  o.width = 400;
  o.height = 200;
  o.headless = true;
  o.paceFrames = false;
  std::string error;
  auto window = Window::Create(o, &error);
  ASSERT_NE(window, nullptr) << error;
  // Declared outside the block because the capture callback writes to it by reference and the
  // pixels are read after the runtime is gone. The window likewise outlives the runtime attached
  // to it.
  std::optional<Bitmap> shot;
  {
    Runtime rt;
    ASSERT_TRUE(rt.GetService<RenderService>().AttachWindow(*window));
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* maskGo = GameObject::Create("Mask", &canvasGo->transform());
    maskGo->AddComponent<RectTransform>()->Stretch();
    auto* mask = maskGo->AddComponent<Image>();
    mask->color = {0, 0, 0, 1};
    auto mat = std::make_shared<UiMaterial>();
    mat->shader = "UI/HoleMask";
    mat->params["_Center"] = glm::vec4(0.25f, 0.5f, 0, 0);
    mat->params["_SliderX"] = glm::vec4(0.1f);  // 40 pixels across
    mat->params["_SliderY"] = glm::vec4(0.2f);  // 40 pixels down
    mat->params["_Slider"] = glm::vec4(0.05f);  // a 10 pixel soft edge
    mask->material = mat;
    // Something bright behind the mask to see through the hole.
    GameObject* backGo = GameObject::Create("Back", &canvasGo->transform());
    // Created after the mask, it would be drawn over it; the first sibling is drawn first.
    backGo->transform().SetSiblingIndex(0);
    backGo->AddComponent<RectTransform>()->Stretch();
    backGo->AddComponent<Image>()->color = {1, 1, 1, 1};
    rt.GetService<RenderService>().RequestCapture([&](const Bitmap& b) { shot = b; });
    rt.Tick(1.0 / 60.0);
  }
  ASSERT_TRUE(shot.has_value());
  // The hole is centred at (0.25 × 400, 0.5 × 200) = (100, 100). Along the row, 130 is 30 pixels
  // out and inside the 40 pixel radius, 144 falls in the soft edge, and 155 lies beyond 40 + 10.
  EXPECT_GT(shot->GetPixel(100, 100).r, 0.95f) << "centre of the hole";
  EXPECT_GT(shot->GetPixel(130, 100).r, 0.95f) << "inside the radius";
  EXPECT_LT(shot->GetPixel(155, 100).r, 0.05f) << "past the soft edge";
  const float edge = shot->GetPixel(144, 100).r;
  EXPECT_GT(edge, 0.05f);
  EXPECT_LT(edge, 0.95f);
  EXPECT_LT(shot->GetPixel(300, 100).r, 0.05f);
  EXPECT_LT(shot->GetPixel(100, 20).r, 0.05f);
}

}  // namespace
}  // namespace engine
