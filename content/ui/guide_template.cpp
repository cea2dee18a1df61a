/*
 * Builds two hidden tutorial overlays that darken the screen around the lean-forward button, one
 * for a rectangular hole and one for a round one. The button is looked up by name among the HUD's
 * children, so the HUD has to be built first. Each panel carries its controller, both guide shapes
 * and the panel logic on one object, with a hint card and a pointer beneath. The pointer's
 * animator is shared: GuideAni gets it together with an end marker, and GuideTapPulse reads its
 * time to drive the ring.
 */
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/hud/input_panel.h"
#include "game/level_objects/guides.h"

#include <cmath>
#include <memory>

namespace content::ui {

namespace {

using engine::GameObject;

constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
// The lean-forward disc of the HUD (hud_template.cpp) sits at (590, 320) from the bottom
// left and the guide doubles it to 500 across: the hint goes above it, the pointer comes in
// from the right and stops on its lower right.
constexpr glm::vec2 kHintAt{700.0f, 700.0f};
constexpr glm::vec2 kHintSize{900.0f, 140.0f};
constexpr glm::vec2 kPointerFrom{1250.0f, 520.0f};
// From the button's centre at (590, 320) this is 170 right and 120 down, about 208 away and so
// inside the doubled disc, whose radius is 250.
constexpr glm::vec2 kPointerTo{760.0f, 200.0f};
// The circle shows the button at √2, which its hole fits exactly: the pointer stops closer.
constexpr glm::vec2 kPointerToOnCircle{700.0f, 230.0f};
constexpr float kPointerSide = 110.0f;
constexpr float kTapSeconds = 0.8f;

// The pointer's tap: while its animator runs, the ring swells and fades once per pass.
class GuideTapPulse final : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::RectTransform> ring;
  engine::Ref<engine::Image> ringImage;

 protected:
  void LateUpdate() override {
    engine::Animator* a = animator.Get();
    engine::RectTransform* r = ring.Get();
    if (!a || !r) return;
    // A disabled animator counts as time zero: the ring returns to its own size and its alpha to
    // 0, so it stays invisible until the tap runs.
    const float t = a->enabled() ? a->GetCurrentAnimatorStateInfo().normalizedTime : 0.0f;
    // Whole passes add up in the time, so only its fraction counts: 2.25 gives a phase of 0.25, a
    // scale of 1.15 and an alpha of 0.75.
    const float phase = t - std::floor(t);
    r->transform().SetLocalScale(glm::vec3(1.0f + 0.6f * phase, 1.0f + 0.6f * phase, 1.0f));
    if (engine::Image* img = ringImage.Get()) img->color.a = a->enabled() ? 1.0f - phase : 0.0f;
  }
};

std::shared_ptr<engine::UiMaterial> HoleMaterial() {
  // A new material per call, so that hole settings written for one panel or shape do not show up
  // in another.
  auto m = std::make_shared<engine::UiMaterial>();
  m->shader = "UI/HoleMask";
  return m;
}

GameObject& BuildGuidePanel(GameObject& canvas, const char* name, GuideType type, GameObject* button) {
  engine::RectTransform* root = Fill(name, canvas);
  GameObject& panelGo = root->gameObject();
  // The overlay takes every touch outside the hole (the controller's hit test).
  engine::Image* mask = Img(panelGo, nullptr, engine::ColorFromHex(0x03050C, 0.74f), true);
  auto* controller = panelGo.AddComponent<GuideController>();
  controller->rectMat = HoleMaterial();
  controller->circleMat = HoleMaterial();
  mask->material = type == GuideType::Circle ? controller->circleMat : controller->rectMat;
  panelGo.AddComponent<RectGuide>();
  panelGo.AddComponent<CircleGuide>();
  auto* panel = panelGo.AddComponent<GuidePanel>();
  panel->guideController = controller;
  panel->canvas = canvas.GetComponent<engine::Canvas>();
  panel->showBtn = button;
  panel->guideType = type;
  // 250 times √2 is about 354 across, a radius of 177; the circle's pointer stop lies about 142
  // from the centre, so still on the disc.
  if (type == GuideType::Circle) panel->showBtnScale = std::sqrt(2.0f);

  engine::RectTransform* hint = At("Hint", panelGo, kBottomLeft, kHintAt, kHintSize);
  DropShadow(hint->gameObject(), 0.35f, 8.0f, 50.0f);
  RoundedImg(Fill("Body", hint->gameObject())->gameObject(), palette::kCard, 1.4f);
  engine::RectTransform* words = Fill("Words", hint->gameObject(), 24.0f);
  TextLabel(words->gameObject(), "Text", "guide.lean_forward", 54, engine::TextAnchor::MiddleCenter, palette::kInk,
            true, false);

  engine::RectTransform* end = At("PointerEnd", panelGo, kBottomLeft,
                                  type == GuideType::Circle ? kPointerToOnCircle : kPointerTo, {10.0f, 10.0f});
  engine::RectTransform* pointer = At("Pointer", panelGo, kBottomLeft, kPointerFrom, {kPointerSide, kPointerSide});
  engine::RectTransform* ring = Fill("Ring", pointer->gameObject(), -20.0f);
  engine::Image* ringImg = Img(ring->gameObject(), art::Ring(), palette::kGold);
  Img(Fill("Tip", pointer->gameObject())->gameObject(), art::Disc(), palette::kWhite);
  Img(Fill("Dot", pointer->gameObject(), 30.0f)->gameObject(), art::Disc(), palette::kGold);
  auto* animator = pointer->gameObject().AddComponent<engine::Animator>();
  animator->AddState("Tap", kTapSeconds, true);
  // Unscaled time keeps the tap moving while the game's time scale is zero.
  animator->useUnscaledTime = true;
  animator->SetEnabled(false);
  auto* ani = pointer->gameObject().AddComponent<GuideAni>();
  ani->endPosTr = end;
  ani->aniMator = animator;
  auto* pulse = pointer->gameObject().AddComponent<GuideTapPulse>();
  pulse->animator = animator;
  pulse->ring = ring;
  pulse->ringImage = ringImg;

  panelGo.SetActive(false);
  return panelGo;
}

}  // namespace

void BuildGuidePanels(GameObject& canvas, InputPanel& hud) {
  // The name must match the one BuildHud gives the control. If it is not found, both panels are
  // still built, with a null showBtn.
  engine::Transform* lean = hud.transform().Find("RotateCW");
  GameObject* button = lean ? &lean->gameObject() : nullptr;
  BuildGuidePanel(canvas, "GuidePanel", GuideType::Rect, button);
  BuildGuidePanel(canvas, "GuidePanelCircle", GuideType::Circle, button);
}

}  // namespace content::ui
