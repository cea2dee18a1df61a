/*
 * Resolves anchors, pivot, offset and size into a concrete rect and a 2D matrix, and converts
 * points between a rect's own space, its canvas and the window. Rects depend on the nearest
 * ancestor that has a RectTransform, and matrices multiply down from the root canvas. Nothing is
 * cached here, so each query climbs the hierarchy again and reflects the current fields. A root
 * canvas ignores its own anchors and takes its size from the Canvas.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

float ZAngle(const glm::quat& q) {
  // The UI lives in a plane: only the twist about z counts.
  return 2.0f * std::atan2(q.z, q.w);
}

}  // namespace

bool RectTransform::DrivenByCanvas() const {
  const Canvas* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const {
  if (DrivenByCanvas()) return nullptr;
  // Ancestors without a RectTransform are skipped, so plain grouping objects do not affect layout.
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject()) {
    if (RectTransform* r = p->GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (GameObject* o = &gameObject(); o; o = o->parentObject()) {
    // Keeps overwriting the result on the way up, so the last canvas met, the outermost, wins.
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

float RectTransform::canvasScale() const {
  const Canvas* c = rootCanvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::ParentRectOrScreen() const {
  if (const RectTransform* p = parentRect()) return p->rect();
  if (const Canvas* c = rootCanvas()) {
    const glm::vec2 s = c->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  // Without a canvas the parent is an empty rect, which leaves sizeDelta as the whole size.
  return {};
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
  if (DrivenByCanvas()) {
    const glm::vec2 s = GetComponent<Canvas>()->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  // A parent 400 wide with anchors 0.25 to 0.75 and sizeDelta 20 gives 220; a centred pivot then
  // puts x at -110.
  const glm::vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return ComputeRect(DrivenByCanvas() ? Rect{} : ParentRectOrScreen()); }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
  // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and
  // position 0, moving -50 to -40 gives size 90 and position 5, so the far edge stays at 50.
  const glm::vec2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += d * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += d * pivot;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = axis == Axis::Horizontal ? 0 : 1;
  const Rect p = ParentRectOrScreen();
  // Solves the size formula of ComputeRect for sizeDelta: 300 wanted in a 400 parent with anchors
  // 0 to 1 stores -100.
  sizeDelta[a] = size - p.size()[a] * (anchorMax[a] - anchorMin[a]);
}

glm::mat3 RectTransform::ComputeMatrix(const glm::mat3& parentMatrix, const Rect& parent) const {
  if (DrivenByCanvas()) {
    const glm::vec2 s = GetComponent<Canvas>()->size();
    glm::mat3 m(1.0f);
    // The canvas rect is centred on its pivot while canvas space starts at the lower-left corner,
    // so the origin shifts by half the size.
    m[2] = glm::vec3(s * 0.5f, 1.0f);
    return m;
  }
  // With spread anchors the reference point lies between them at the pivot's fraction.
  const glm::vec2 anchor = glm::mix(anchorMin, anchorMax, pivot);
  const glm::vec2 pos = parent.min() + parent.size() * anchor + anchoredPosition;
  const Transform& t = transform();
  const float angle = ZAngle(t.localRotation());
  const glm::vec3 sc = t.localScale();
  const float c = std::cos(angle), s = std::sin(angle);
  glm::mat3 local(1.0f);
  // The first two columns are the rotated axes, each scaled by its own factor, so scale acts
  // before rotation; the third is the translation.
  local[0] = glm::vec3(c * sc.x, s * sc.x, 0.0f);
  local[1] = glm::vec3(-s * sc.y, c * sc.y, 0.0f);
  local[2] = glm::vec3(pos, 1.0f);
  return parentMatrix * local;
}

glm::mat3 RectTransform::LocalToCanvasMatrix() const {
  if (DrivenByCanvas()) return ComputeMatrix(glm::mat3(1.0f), {});
  if (const RectTransform* p = parentRect()) return ComputeMatrix(p->LocalToCanvasMatrix(), p->rect());
  return ComputeMatrix(glm::mat3(1.0f), ParentRectOrScreen());
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
  const Canvas* c = rootCanvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  const float h = c ? c->screenSize().y : 0.0f;
  const glm::vec3 p = LocalToCanvasMatrix() * glm::vec3(local, 1.0f);
  return CanvasToScreen(glm::vec2(p), scale, h);
}

void RectTransform::GetWorldCorners(glm::vec2 out[4]) const {
  const Canvas* c = rootCanvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  const float h = c ? c->screenSize().y : 0.0f;
  const glm::mat3 m = LocalToCanvasMatrix();
  const Rect r = rect();
  const glm::vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) out[i] = CanvasToScreen(glm::vec2(m * glm::vec3(local[i], 1.0f)), scale, h);
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
  std::array<glm::vec2, 4> out;
  GetWorldCorners(out.data());
  return out;
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screen) const {
  const Canvas* c = rootCanvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  const float h = c ? c->screenSize().y : 0.0f;
  // Undoes CanvasToScreen: flips y from the window's top-left origin, then divides by the scale.
  const glm::vec2 canvasPoint(screen.x / scale, (h - screen.y) / scale);
  const glm::mat3 m = LocalToCanvasMatrix();
  const float det = glm::determinant(m);
  // A zero scale on this object or one above flattens the matrix, which then has no inverse.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  return glm::vec2(glm::inverse(m) * glm::vec3(canvasPoint, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  const auto local = ScreenToLocal(screen);
  // Tested in the rect's own space, so rotated rects are hit by their true shape, edges included.
  return local && rect().Contains(*local);
}

}  // namespace engine
