#pragma once

#include "engine/tween/tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// UI tweens. Each is keyed to the component it animates (Tweens::Kill(&component)) and
// dies silently with it. Positions are canvas units, durations seconds.

TweenPtr DOAnchorPos(RectTransform& rt, glm::vec2 endValue, float duration);
TweenPtr DOAnchorPosX(RectTransform& rt, float endValue, float duration);
TweenPtr DOAnchorPosY(RectTransform& rt, float endValue, float duration);
TweenPtr DOSizeDelta(RectTransform& rt, glm::vec2 endValue, float duration);
/// Tweens the graphic's colour, alpha included.
TweenPtr DOColor(Graphic& graphic, glm::vec4 endValue, float duration);
/// Tweens only the alpha of the graphic's colour.
TweenPtr DOFade(Graphic& graphic, float endAlpha, float duration);
TweenPtr DOFade(CanvasGroup& group, float endAlpha, float duration);
TweenPtr DOFillAmount(Image& image, float endValue, float duration);

}  // namespace engine
