/*
 * Moves a content rect within a viewport by dragging, coasting and springing back. The drag
 * handlers remember where pointer and content started and place the content relative to that pair.
 * LateUpdate measures velocity_ while a drag lasts and spends it once the drag ends. Both use
 * CalculateOffset to learn how far the content is out of bounds and move it through
 * SetContentPosition, which holds locked axes still and fires the change event.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result grows ever more slowly and stays below viewSize: pulling 100 past the edge of a 100
  // view gives about 35.5.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side; it then stops there with
  // zero velocity instead of swinging back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  Bounds2 b;
  if (RectTransform* v = View()) {
    const Rect r = v->rect();
    b.min = r.min();
    b.max = r.max();
  }
  return b;
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  Bounds2 b;
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return b;
  // Takes content space to canvas space and on into the view's space, so both bounds can be
  // compared directly.
  const glm::mat3 toView = glm::inverse(v->LocalToCanvasMatrix()) * c->LocalToCanvasMatrix();
  const Rect r = c->rect();
  // Starts inside out so the first corner sets both limits; using all four corners gives the
  // enclosing box of rotated content.
  b.min = glm::vec2(1e30f);
  b.max = glm::vec2(-1e30f);
  for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.xMin(), r.yMax()), glm::vec2(r.xMax(), r.yMin())}) {
    const glm::vec2 q(toView * glm::vec3(p, 1.0f));
    b.min = glm::min(b.min, q);
    b.max = glm::max(b.max, q);
  }
  return b;
}

// Returns the correction that would bring the content back in bounds if it first moved by delta;
// zero means the move is allowed.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds2 view = ViewBounds();
  const Bounds2 cont = ContentBounds();
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float lo = cont.min[a] + delta[a], hi = cont.max[a] + delta[a];
    if (cont.size()[a] <= view.size()[a]) {
      // Content shorter than the view rests at the view's start (left or top).
      offset[a] = a == 0 ? view.min[a] - lo : view.max[a] - hi;
    } else if (lo > view.min[a]) {
      // View 0 to 100 with content 10 to 310 leaves a gap of 10 at the start, so the offset is
      // -10.
      offset[a] = view.min[a] - lo;
    } else if (hi < view.max[a]) {
      offset[a] = view.max[a] - hi;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p != c->anchoredPosition) {
    c->anchoredPosition = p;
    // Fires after the position is written, so listeners read the new state, and only on a real
    // change.
    onValueChanged.Invoke(normalizedPosition());
  }
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const Bounds2 view = ViewBounds();
  const Bounds2 cont = ContentBounds();
  glm::vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = cont.size()[a] - view.size()[a];
    if (hidden <= 1e-4f) {
      // With nothing hidden there is no range to divide by, so the answer is just one end or the
      // other.
      out[a] = view.min[a] > cont.min[a] + 1e-4f ? 1.0f : 0.0f;
    } else {
      // View 0 to 100 with content -50 to 250 hides 200, of which 50 lies before the view: 0.25.
      out[a] = (view.min[a] - cont.min[a]) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Bounds2 view = ViewBounds();
  const Bounds2 cont = ContentBounds();
  glm::vec2 pos = c->anchoredPosition;
  for (int a = 0; a < 2; ++a) {
    const float hidden = cont.size()[a] - view.size()[a];
    // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
    // before the view's. Values outside 0 to 1 are not clamped here.
    const float targetMin = view.min[a] - p[a] * std::max(hidden, 0.0f);
    pos[a] += targetMin - cont.min[a];
  }
  // Leftover speed would carry the content away from the requested place on the next frame.
  velocity_ = glm::vec2(0.0f);
  SetContentPosition(pos);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  (void)e;
  // A press alone stops coasting, even if no drag follows.
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  // The first pointer to drag owns the gesture; a second one is ignored until it ends.
  if (!v || !c || dragging_) return;
  // From where the finger went down, so the content stays under it across the threshold.
  const auto local = v->ScreenToLocal(e.pressPosition);
  if (!local) return;
  pointerStart_ = *local;
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
  dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!dragging_ || e.pointerId != dragPointer_ || !v || !c) return;
  const auto local = v->ScreenToLocal(e.position);
  if (!local) return;
  // Worked out from the start of the drag, not added up per event, so edge corrections do not
  // accumulate.
  glm::vec2 pos = contentStart_ + (*local - pointerStart_);
  const glm::vec2 offset = CalculateOffset(pos - c->anchoredPosition);
  const glm::vec2 viewSize = ViewBounds().size();
  for (int a = 0; a < 2; ++a) {
    if (movementType == MovementType::Unrestricted) continue;
    // Full correction first, then Elastic gives part back: offset -100 in a 100 view returns about
    // 35.5, so the content rests that far past the edge.
    pos[a] += offset[a];
    // Elastic: past the edge the content follows the finger less and less.
    if (movementType == MovementType::Elastic && offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], viewSize[a]);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.pointerId != dragPointer_) return;
  dragging_ = false;
  dragPointer_ = -1;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = gameObject().runtime().time().unscaledDeltaTime;
  // dt divides the velocity sample below, so a frame without time is skipped.
  if (dt <= 0.0f) return;
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        // The spring starts from the coasting speed, so a fling over the edge carries on smoothly
        // before it returns.
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is 135 after one second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    // Checks the position about to be set, so a coasting step is cut back to the edge before it is
    // shown.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && hasPrevious_) {
    const glm::vec2 v = (c->anchoredPosition - previous_) / dt;
    // Smooths out uneven pointer samples: a 0.02 s frame gives the new value a 20% weight, and
    // from 0.1 s on it replaces the old one.
    velocity_ = glm::mix(velocity_, v, std::min(dt * 10.0f, 1.0f));
  }
  // Stored on frames without a drag too, so a new drag's first sample does not measure from an old
  // position.
  previous_ = c->anchoredPosition;
  hasPrevious_ = true;
}

}  // namespace engine
