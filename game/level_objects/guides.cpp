/*
 * Runs the tutorial overlay from the trigger to the player's answer. GuidePoint activates the
 * panel, GuidePanel stops time and, on its first showing, asks GuideController to place the hole;
 * the controller puts the matching material on the image and hands over to RectGuide or
 * CircleGuide, which write the hole into it. That material is shared state: the shape takes it
 * from the image, so the controller has to set it first. The time scale is shared as well:
 * GuidePanel holds it at 0 while active, and GuidePoint sets it back to 1 after closing the panel.
 */
#include "game/level_objects/guides.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/render/animator.h"
#include "engine/render/ui_draw_list.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/vec4.hpp>

namespace {

// Clamping t keeps a timer that overshoots from passing the goal: from 200 to 100, t = 0.25 gives
// 175 and t = 1.3 gives 100.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A timer step. A length of zero (or less) finishes at once instead of dividing by it.
float Step(float timer, float length) { return length > 0.0f ? timer + engine::Time::deltaTime() / length : 1.0f; }

}  // namespace

// --- GuideBase ----------------------------------------------------------------------------

glm::vec3 GuideBase::Center() const {
  // Looks the key up with find, so asking for the centre does not add a "_Center" entry to a
  // material that has none.
  if (!material) return glm::vec3(0.0f);
  auto it = material->params.find("_Center");
  if (it == material->params.end()) return glm::vec3(0.0f);
  return glm::vec3(it->second);
}

// A point that cannot be converted becomes (0, 0), the canvas centre.
glm::vec2 GuideBase::WorldToScreenPoint(engine::Canvas& canvas, glm::vec2 world) {
  // The UI's world corners are window points already; what is left is window to the
  // canvas's own space (units from its centre, y up).
  return canvas.rectTransform().ScreenToLocal(world).value_or(glm::vec2(0.0f));
}

// The parameters are stored as vec4, so a single number travels in x with the rest zero.
void GuideBase::SetFloat(const char* key, float value) {
  if (material) material->params[key] = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}

// Corner 0 to 3 runs along the bottom edge and 0 to 1 up the left one. Corners (100, 50), (100,
// 90) and (300, 50) at 0, 1 and 3 give (100, 20). This holds for a target that is not rotated
// against the canvas.
glm::vec2 GuideBase::HalfExtents() const {
  return {(targetCorners[3].x - targetCorners[0].x) / 2.0f, (targetCorners[1].y - targetCorners[0].y) / 2.0f};
}

void GuideBase::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, TranslateType translateType,
                      float time) {
  // Read again on each call, because the controller may have swapped the image's material since
  // the last one.
  engine::Image* image = gameObject().GetComponent<engine::Image>();
  material = image ? image->material : nullptr;
  target = newTarget;
  if (newTarget && canvas) {
    glm::vec2 corners[4];
    newTarget->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) targetCorners[i] = glm::vec3(WorldToScreenPoint(*canvas, corners[i]), 0.0f);
    center = glm::vec3(targetCorners[0].x + (targetCorners[3].x - targetCorners[0].x) / 2.0f,
                       targetCorners[0].y + (targetCorners[1].y - targetCorners[0].y) / 2.0f, 0.0f);
    if (translateType == TranslateType::Direct) {
      if (material) material->params["_Center"] = glm::vec4(center, 0.0f);
    } else {
      // A slow move starts from where the material has the hole now, so a new target picks up from
      // the current place instead of jumping. "_Center" itself is left to Update.
      startCenter = Center();
      centerTimer = 0.0f;
      isMoving = true;
      centerTime = time;
    }
    return;
  }
  // No target: a hole far off every screen, so the whole overlay darkens.
  center = glm::vec3(0.0f);
  targetCorners = {glm::vec3(-2000.0f, -2000.0f, 0.0f), glm::vec3(-2000.0f, 2000.0f, 0.0f),
                   glm::vec3(2000.0f, 2000.0f, 0.0f), glm::vec3(2000.0f, -2000.0f, 0.0f)};
}

// The base has no size to animate, so scale and time go unused and moveTime becomes the length of
// the glide. The shapes override this to add the shrink.
void GuideBase::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, float /*scale*/, float /*time*/,
                      TranslateType translateType, float moveTime) {
  Guide(canvas, newTarget, translateType, moveTime);
}

void GuideBase::Update() {
  // Cleared first, so the flag is true only during the frame in which the scaling ends; the shapes
  // read it right after this call.
  scaleEnded_ = false;
  if (isScaling) {
    // The timer is a fraction of the whole length, not seconds: a frame of 0.02 s in a 0.5 s
    // shrink adds 0.04.
    scaleTimer = Step(scaleTimer, scaleTime);
    if (scaleTimer >= 1.0f) {
      scaleTimer = 0.0f;
      isScaling = false;
      scaleEnded_ = true;
    }
  }
  if (isMoving) {
    centerTimer = Step(centerTimer, centerTime);
    if (material) {
      // The timer can step past 1 on the last frame; the clamp makes the hole land exactly on
      // center. The write comes before the reset below, which would otherwise put the hole back at
      // startCenter.
      const glm::vec3 c = startCenter + (center - startCenter) * std::clamp(centerTimer, 0.0f, 1.0f);
      material->params["_Center"] = glm::vec4(c, 0.0f);
    }
    if (centerTimer >= 1.0f) {
      centerTimer = 0.0f;
      isMoving = false;
    }
  }
}

// --- RectGuide ----------------------------------------------------------------------------

void RectGuide::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, TranslateType translateType,
                      float time) {
  // Has to run first: it fills the corners that HalfExtents measures and the material that
  // SetFloat writes to.
  GuideBase::Guide(canvas, newTarget, translateType, time);
  const glm::vec2 half = HalfExtents();
  width = half.x;
  height = half.y;
  // The target's full width and height: read as half extents, the hole is twice the
  // button, which is what the panel scales the button up to.
  SetFloat("_SliderX", 2.0f * width);
  // A 200 by 80 target gives width 100 and height 40, so the sliders receive 200 and 80.
  SetFloat("_SliderY", 2.0f * height);
}

void RectGuide::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, float scale, float time,
                      TranslateType translateType, float moveTime) {
  // Sets width and height for the new target, which the scaled start sizes below are computed
  // from.
  Guide(canvas, newTarget, translateType, moveTime);
  scaleTimer = 0.0f;
  isScaling = true;
  scaleWidth = width * scale;
  scaleHeight = height * scale;
  scaleTime = time;
}

// The last frame of a shrink lands on the target's size; left at the frame before, the hole
// stayed a few percent too big for good.
void RectGuide::Update() {
  GuideBase::Update();
  if (!isScaling && !scaleEnded_) return;
  // GuideBase::Update has already put scaleTimer back to 0 when the shrink ends, so 1 stands in
  // for it; using the timer would throw the hole back to its starting size.
  const float t = isScaling ? scaleTimer : 1.0f;
  SetFloat("_SliderX", Lerp(scaleWidth, width, t));
  SetFloat("_SliderY", Lerp(scaleHeight, height, t));
}

// --- CircleGuide --------------------------------------------------------------------------

void CircleGuide::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, TranslateType translateType,
                        float time) {
  GuideBase::Guide(canvas, newTarget, translateType, time);
  const glm::vec2 half = HalfExtents();
  // Half the target's diagonal, so the circle passes through its corners: half extents 30 and 40
  // give a radius of 50.
  r = std::sqrt(half.x * half.x + half.y * half.y);
  SetFloat("_Slider", r);
}

void CircleGuide::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, float scale, float time,
                        TranslateType translateType, float moveTime) {
  Guide(canvas, newTarget, translateType, moveTime);
  scaleR = r * scale;
  // Written at once, replacing the unscaled radius set by the call above, so the shrink does not
  // open with a frame at its final size.
  SetFloat("_Slider", scaleR);
  scaleTime = time;
  isScaling = true;
  scaleTimer = 0.0f;
}

void CircleGuide::Update() {
  GuideBase::Update();
  if (isScaling || scaleEnded_) SetFloat("_Slider", Lerp(scaleR, r, isScaling ? scaleTimer : 1.0f));
}

// --- GuideController ----------------------------------------------------------------------

void GuideController::Awake() { Ready(); }

// Does the lookup once, from whichever comes first, Awake or a Guide call; GuidePanel::Awake may
// call in before this component's own Awake. The result is kept, so a missing image is logged once
// and later calls just return false.
bool GuideController::Ready() {
  if (!awake_) {
    awake_ = true;
    mask = gameObject().GetComponent<engine::Image>();
    usable_ = mask.Get() != nullptr;
    if (!usable_) {
      engine::Log::Error("mask 初始化失败!");
      return false;
    }
    circleGuide = gameObject().GetComponent<CircleGuide>();
    rectGuide = gameObject().GetComponent<RectGuide>();
  }
  return usable_;
}

void GuideController::Guide(engine::RectTransform* newTarget, GuideType type) {
  if (!Ready()) return;
  target = newTarget;
  guideType = type;
  if (type == GuideType::Circle) {
    mask->material = circleMat;
  } else if (type == GuideType::Rect) {
    mask->material = rectMat;
  }
}

void GuideController::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, GuideType type,
                            TranslateType translateType, float time) {
  if (!Ready()) return;
  engine::Log::Info(fmt::format("target{}", newTarget ? newTarget->gameObject().name + " (RectTransform)" : "null"));
  // Swaps the material in before the shape runs, since the shape writes to whatever material the
  // image holds at that moment.
  Guide(newTarget, type);
  canvas_ = canvas;
  if (type == GuideType::Circle) {
    if (CircleGuide* c = circleGuide.Get()) c->Guide(canvas, newTarget, translateType, time);
  } else if (type == GuideType::Rect) {
    if (RectGuide* rg = rectGuide.Get()) rg->Guide(canvas, newTarget, translateType, time);
  }
  // Fills "_Canvas" now rather than waiting for the next LateUpdate.
  PlaceOnWindow();
}

void GuideController::Guide(engine::Canvas* canvas, engine::RectTransform* newTarget, GuideType type, float scale,
                            float time, TranslateType translateType, float moveTime) {
  if (!Ready()) return;
  engine::Log::Info(fmt::format("target{}", newTarget ? newTarget->gameObject().name + " (RectTransform)" : "null"));
  Guide(newTarget, type);
  canvas_ = canvas;
  if (type == GuideType::Circle) {
    if (CircleGuide* c = circleGuide.Get()) c->Guide(canvas, newTarget, scale, time, translateType, moveTime);
  } else if (type == GuideType::Rect) {
    if (RectGuide* rg = rectGuide.Get()) rg->Guide(canvas, newTarget, scale, time, translateType, moveTime);
  }
  PlaceOnWindow();
}

glm::vec3 GuideController::Center() const {
  if (guideType == GuideType::Rect) return rectGuide ? rectGuide->Center() : glm::vec3(0.0f);
  return circleGuide ? circleGuide->Center() : glm::vec3(0.0f);
}

// True means the overlay takes the touch, false lets it through to what lies beneath. The test
// uses the target's own rectangle, not the hole drawn around it, and without a target the overlay
// takes no touches.
bool GuideController::IsRaycastLocationValid(glm::vec2 screenPos) const {
  const engine::RectTransform* t = target.Get();
  if (!t) return false;
  return !t->ContainsScreenPoint(screenPos);
}

// The hole's parameters are canvas units; the renderer draws in window points. "_Canvas"
// carries the canvas centre on the window, window points per canvas unit and the shape,
// and follows the window every frame (a resize moves the canvas under the hole).
void GuideController::PlaceOnWindow() {
  engine::Canvas* canvas = canvas_.Get();
  if (!canvas || !mask || !mask->material) return;
  // The canvas's local origin is its centre, so this is where that centre falls on the window.
  const glm::vec2 origin = canvas->rectTransform().LocalToScreen(glm::vec2(0.0f));
  const float shape = guideType == GuideType::Circle ? 1.0f : 0.0f;
  mask->material->params["_Canvas"] = glm::vec4(origin, canvas->scaleFactor(), shape);
}

void GuideController::LateUpdate() { PlaceOnWindow(); }

// --- GuidePanel ---------------------------------------------------------------------------

void GuidePanel::Awake() {
  // A controller assigned beforehand is kept; otherwise the one on the panel's own object is used.
  if (!guideController) guideController = gameObject().GetComponent<GuideController>();
  engine::GameObject* button = showBtn.Get();
  engine::RectTransform* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (GuideController* c = guideController.Get()) {
    c->Guide(canvas.Get(), rect, guideType, TranslateType::Direct, 1.0f);
  }
  // Comes after the hole is placed, so the hole is measured from the button at its normal size.
  if (button) button->transform().SetLocalScale(glm::vec3(showBtnScale));
}

void GuidePanel::OnEnable() {
  // Runs at each showing, unlike Awake. The panel does not restore the time scale itself, so
  // whatever hides it has to do that, as GuidePoint::Update does.
  engine::Time::SetTimeScale(0.0f);
  engine::Trace::Event("guide_shown", {{"panel", gameObject().name}});
}

// The pause panel's resume sets time running again; while the guide is up it stays frozen,
// or the bike would ride on under the overlay.
void GuidePanel::Update() {
  if (engine::Time::timeScale() != 0.0f) engine::Time::SetTimeScale(0.0f);
}

// --- GuidePoint ---------------------------------------------------------------------------

void GuidePoint::Awake() { hasTouch = false; }

// Looks the panel up early, so a wrong name is logged when the point starts and not only when the
// player arrives. Update relies on the stored reference and does no lookup.
void GuidePoint::Start() { Panel(); }

// A found panel is kept, but a failed search is not remembered: the next trigger contact searches
// and warns again.
engine::GameObject* GuidePoint::Panel() {
  if (!GuidePanel_ && !panelName.empty()) {
    GuidePanel_ = engine::GameObject::Find("Canvas/" + panelName, true);
    if (!GuidePanel_)
      engine::Log::Warningf("GuidePoint \"{}\": no guide panel \"Canvas/{}\"", gameObject().name, panelName);
  }
  return GuidePanel_.Get();
}

void GuidePoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (hasTouch || !level_objects::OnPlayerLayer(other.gameObject())) return;
  engine::GameObject* panel = Panel();
  // An open panel is left alone, so further colliders of the bike arriving behind the first do
  // nothing.
  if (!panel || panel->activeSelf()) return;
  engine::Log::Info("时停");
  // Lets Update tell a panel that was opened and then closed from one that has not been shown yet.
  shown_ = true;
  panel->SetActive(true);
}

void GuidePoint::Update() {
  engine::GameObject* panel = GuidePanel_.Get();
  if (hasTouch || !panel) return;
  if (panel->activeSelf()) {
    if (!GlobalValuesManager::IsRotatingCW) return;
    hasTouch = true;
    panel->SetActive(false);
    // Time can run again only with the panel off; while active, GuidePanel::Update would set the
    // scale back to 0.
    engine::Time::SetTimeScale(1.0f);
    engine::Trace::Event("guide_answered", {{"point", gameObject().name}});
  } else if (shown_) {
    // Something else closed the panel (a throttle button bound to it): answered all the
    // same, so the point does not stop time again.
    hasTouch = true;
  }
}

// --- GuideAni -----------------------------------------------------------------------------

void GuideAni::Awake() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  // An end mark overrides the endPos field; without one the field's own value is the goal.
  if (const engine::RectTransform* end = endPosTr.Get()) endPos = end->anchoredPosition;
  if (engine::Animator* a = aniMator.Get()) a->SetEnabled(false);
  // Without a RectTransform there is no slide, so its completion does not switch the animator back
  // on.
  if (!rect) return;
  // The tween may finish after this component is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  engine::Ref<GuideAni> self(this);
  engine::DOAnchorPos(*rect, endPos, kSlideSeconds)->SetUpdate(true)->OnComplete([self] {
    if (GuideAni* g = self.Get()) g->ChangeAni();
  });
}

void GuideAni::ChangeAni() {
  if (engine::Animator* a = aniMator.Get()) a->SetEnabled(true);
}

// --- Registration -------------------------------------------------------------------------

void RegisterGuideComponents(engine::ComponentRegistry& registry) {
  // The name defaults to "GuidePanel", so the check below reports only a point whose name was
  // emptied and whose panel is not set. Whether the named panel exists is found out by Panel() at
  // run time.
  registry.Register<GuidePoint>("GuidePoint").Field("panelName", &GuidePoint::panelName, std::string("GuidePanel"));
  level_objects::RegisterSettingCheck<GuidePoint>("GuidePoint", [](const GuidePoint& g) {
    using Problems = std::vector<level_objects::SettingProblem>;
    if (g.GuidePanel_ || !g.panelName.empty()) return Problems{};
    return Problems{{"panelName", "empty; the point has no overlay to open and never stops the game"}};
  });
}
