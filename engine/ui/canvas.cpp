/*
 * Registers enabled canvases with the UiService and works out the scale and group state their
 * contents use. A canvas takes its factor from an enabled CanvasScaler beside it and divides the
 * screen by that; GroupStateOf walks from an object to the root, folding the CanvasGroups it meets
 * into one result.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { gameObject().runtime().GetService<UiService>().RegisterCanvas(*this); }

void Canvas::OnDisable() {
  if (auto* s = gameObject().runtime().FindService<UiService>()) s->UnregisterCanvas(*this);
}

RectTransform& Canvas::rectTransform() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  return *rt;
}

glm::vec2 Canvas::screenSize() const {
  return glm::vec2(gameObject().runtime().GetService<RenderService>().screenSize());
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScale(screenSize());
}

// The floor prevents division by zero. A screen 1920 wide at scale 1.5 is 1280 units wide.
glm::vec2 Canvas::size() const { return screenSize() / std::max(scaleFactor(), 1e-6f); }

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject()) {
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  }
  return true;
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
  // A zero or negative preference would fold the canvas away; NaN fails the test too.
  const float user = userScale > 0.0f ? userScale : 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor * user, 1e-4f);
  // The logarithms below need positive ratios, so without a usable size only the player's
  // preference applies.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return user;
  }
  // Blending logarithms lets opposite ratios cancel: 2 and 0.5 become 1 and -1, which at m = 0.5
  // meet at 0, a scale of 1.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * m) * user;
}

GroupState GroupStateOf(const GameObject& go) {
  GroupState s;
  for (const GameObject* o = &go; o; o = o->parentObject()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Leaves only after this group's own values have been counted.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
