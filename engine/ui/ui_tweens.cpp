/*
 * Builds each tween from a getter and a setter over one component field and passes them to
 * Tweens::To with the end value. The lambdas hold a raw pointer to the component, and that same
 * pointer goes in last as the tween's key, so the two must always name the same object.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

TweenPtr DOAnchorPos(RectTransform& rt, glm::vec2 endValue, float duration) {
  RectTransform* p = &rt;
  return Tweens::To([p] { return p->anchoredPosition; }, [p](glm::vec2 v) { p->anchoredPosition = v; }, endValue,
                    duration, p);
}

// Writes x alone, so it can run beside DOAnchorPosY on one RectTransform.
TweenPtr DOAnchorPosX(RectTransform& rt, float endValue, float duration) {
  RectTransform* p = &rt;
  return Tweens::To([p] { return p->anchoredPosition.x; }, [p](float v) { p->anchoredPosition.x = v; }, endValue,
                    duration, p);
}

TweenPtr DOAnchorPosY(RectTransform& rt, float endValue, float duration) {
  RectTransform* p = &rt;
  return Tweens::To([p] { return p->anchoredPosition.y; }, [p](float v) { p->anchoredPosition.y = v; }, endValue,
                    duration, p);
}

TweenPtr DOSizeDelta(RectTransform& rt, glm::vec2 endValue, float duration) {
  RectTransform* p = &rt;
  return Tweens::To([p] { return p->sizeDelta; }, [p](glm::vec2 v) { p->sizeDelta = v; }, endValue, duration, p);
}

// Writes alpha too, so it competes with a DOFade running on the same graphic.
TweenPtr DOColor(Graphic& graphic, glm::vec4 endValue, float duration) {
  Graphic* g = &graphic;
  return Tweens::To([g] { return g->color; }, [g](glm::vec4 v) { g->color = v; }, endValue, duration, g);
}

TweenPtr DOFade(Graphic& graphic, float endAlpha, float duration) {
  Graphic* g = &graphic;
  return Tweens::To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, endAlpha, duration, g);
}

TweenPtr DOFade(CanvasGroup& group, float endAlpha, float duration) {
  CanvasGroup* g = &group;
  return Tweens::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, endAlpha, duration, g);
}

// The end is clamped so the timing holds: a linear tween from 0 to 1.5 would look full after two
// thirds of its duration. The setter clamps as well, for easings that overshoot.
TweenPtr DOFillAmount(Image& image, float endValue, float duration) {
  Image* i = &image;
  return Tweens::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = std::clamp(v, 0.0f, 1.0f); },
                    std::clamp(endValue, 0.0f, 1.0f), duration, i);
}

}  // namespace engine
