/*
 * Keeps one selectable focused for keys and pads, moves that focus by direction, passes submit and
 * cancel to it and draws a ring round it. What can be focused depends on what is in front: a
 * raycast at the candidate's centre must hit the candidate or something under it in the hierarchy.
 * Refresh checks this each time it runs and replaces a lost focus, trying the last known centre
 * first; Move, Submit and Cancel check again before acting. The ring's visibility is kept apart
 * from the focus, so hiding the ring leaves the focus in place.
 */
#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/procedural_art.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

struct ScreenRect {
  glm::vec2 lo;
  glm::vec2 hi;
  glm::vec2 centre() const { return (lo + hi) * 0.5f; }
};

// Window coordinates, origin top-left: the bounds of a (possibly turned) rect.
std::optional<ScreenRect> ScreenRectOf(const Selectable& s) {
  const auto* rt = s.gameObject().GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  // Starts inside out, so the first corner replaces both bounds.
  ScreenRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const glm::vec2& c : rt->worldCorners()) {
    r.lo = glm::min(r.lo, c);
    r.hi = glm::max(r.hi, c);
  }
  return r;
}

glm::vec2 Direction(MoveDirection dir) {
  switch (dir) {
    case MoveDirection::Left:
      return {-1.0f, 0.0f};
    case MoveDirection::Right:
      return {1.0f, 0.0f};
    case MoveDirection::Up:
      return {0.0f, -1.0f};  // window coordinates grow downwards
    case MoveDirection::Down:
      return {0.0f, 1.0f};
  }
  return {0.0f, 0.0f};
}

const Ref<Selectable>& ExplicitNeighbour(const Navigation& n, MoveDirection dir) {
  switch (dir) {
    case MoveDirection::Left:
      return n.selectOnLeft;
    case MoveDirection::Right:
      return n.selectOnRight;
    case MoveDirection::Up:
      return n.selectOnUp;
    case MoveDirection::Down:
      break;
  }
  return n.selectOnDown;
}

void CollectSelectables(GameObject& go, std::vector<Selectable*>& out) {
  // An inactive object ends the walk for its whole subtree. Otherwise a parent's selectables are
  // listed before its children's.
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components()) {
    if (auto* s = ComponentCast<Selectable>(c.get()); s && s->IsAlive() && s->isActiveAndEnabled()) out.push_back(s);
  }
  for (const auto& child : go.children()) CollectSelectables(*child, out);
}

// Lets a hit on a child, such as a button's label, count for the button. A null object gives
// false.
bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject* go) {
  for (const GameObject* o = go; o; o = o->parentObject()) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace

UiNavigation* UiNavigation::current() {
  Runtime* rt = Runtime::CurrentOrNull();
  UiService* ui = rt ? rt->FindService<UiService>() : nullptr;
  return ui ? &ui->navigation() : nullptr;
}

Selectable* UiNavigation::focused() const {
  Selectable* s = focused_.Get();
  // Cheap checks only: reachability is settled once a frame by Refresh.
  if (!s || !s->isActiveAndEnabled() || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) {
    return nullptr;
  }
  return s;
}

std::optional<glm::vec2> UiNavigation::ReachCentre(const Selectable& s) const {
  if (!s.IsAlive() || !s.isActiveAndEnabled() || !s.IsInteractable()) return std::nullopt;
  if (s.navigation.mode == Navigation::Mode::None) return std::nullopt;
  const auto* rt = s.gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
  if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
  const auto rect = ScreenRectOf(s);
  if (!rect) return std::nullopt;
  const glm::vec2 centre = rect->centre();
  const glm::vec2 screen = canvas->screenSize();
  // Only the centre is tested, so a selectable partly off the screen still qualifies while its
  // middle is on it.
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y) return std::nullopt;
  return centre;
}

bool UiNavigation::IsReachable(const Selectable& s) const {
  const std::optional<glm::vec2> centre = ReachCentre(s);
  if (!centre) return false;
  const auto hits = ui_.RaycastAll(*centre);
  // Only the first hit decides: something else in front blocks the selectable even if it appears
  // later in the list.
  return !hits.empty() && IsAncestorOrSelf(s.gameObject(), hits.front().gameObject);
}

std::vector<Selectable*> UiNavigation::Reachable() const {
  std::vector<Selectable*> all;
  for (Canvas* c : ui_.canvasesInDrawOrder()) CollectSelectables(c->gameObject(), all);
  // Every candidate's centre in one walk over the canvases: a walk per selectable, every
  // frame nothing has the focus, was most of the UI's cost once a results panel was up.
  std::vector<Selectable*> candidates;
  std::vector<glm::vec2> centres;
  for (Selectable* s : all) {
    if (const std::optional<glm::vec2> centre = ReachCentre(*s)) {
      candidates.push_back(s);
      centres.push_back(*centre);
    }
  }
  // The result is read by the same index as centres and candidates, so those two must be filled in
  // step.
  const std::vector<GameObject*> top = ui_.RaycastTopmost(centres);
  std::vector<std::pair<glm::vec2, Selectable*>> reachable;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!top[i] || !IsAncestorOrSelf(candidates[i]->gameObject(), top[i])) continue;
    reachable.emplace_back(centres[i], candidates[i]);
  }
  // Rows are exact: a centre at y 100 comes before one at y 100.5, whatever their x. Equal centres
  // keep the order in which the canvases and hierarchy were walked.
  std::stable_sort(reachable.begin(), reachable.end(), [](const auto& a, const auto& b) {
    return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
  });
  std::vector<Selectable*> out;
  out.reserve(reachable.size());
  for (const auto& [at, s] : reachable) out.push_back(s);
  return out;
}

Selectable* UiNavigation::ChooseDefault() const {
  Selectable* best = nullptr;
  for (Selectable* s : Reachable()) {
    // Reading order already; only a higher priority displaces an earlier one.
    if (!best || s->navigation.focusPriority > best->navigation.focusPriority) best = s;
  }
  return best;
}

Selectable* UiNavigation::Neighbour(const Selectable& from, MoveDirection dir) const {
  if (from.navigation.mode == Navigation::Mode::Explicit) {
    Selectable* chosen = ExplicitNeighbour(from.navigation, dir).Get();
    // An explicit neighbour that is unset or unreachable does not block the move; the search by
    // position below takes over.
    if (chosen && IsReachable(*chosen)) return chosen;
  }
  const auto fromRect = ScreenRectOf(from);
  if (!fromRect) return nullptr;
  const glm::vec2 d = Direction(dir);
  // From the middle of the edge the move leaves by, the nearest selectable ahead wins,
  // with distance off to the side counting double: the next button in a row beats one
  // nearer on the slant, and a wide button straight below beats the row's ends.
  const glm::vec2 half = (fromRect->hi - fromRect->lo) * 0.5f;
  // Moving right from a rect spanning (0, 0) to (100, 40) measures from (100, 20).
  const glm::vec2 edge = fromRect->centre() + d * half;
  const glm::vec2 side(d.y, -d.x);
  Selectable* best = nullptr;
  float bestCost = 0.0f;
  for (Selectable* s : Reachable()) {
    if (s == &from) continue;
    // Everything Reachable returns has already given a rect in ReachCentre, so the optional holds
    // a value here.
    const glm::vec2 to = ScreenRectOf(*s)->centre() - edge;
    const float ahead = glm::dot(d, to);
    // Drops candidates whose centre is level with or behind the edge, including one that overlaps
    // this selectable but is centred inside it.
    if (ahead <= 0.0f) continue;
    // From (100, 20) moving right, a centre at (200, 20) costs 100, while one at (150, 60) costs
    // 50 + 2 * 40 = 130, so the first wins.
    const float cost = ahead + 2.0f * std::fabs(glm::dot(side, to));
    // Ties go to reading order, the order Reachable gives.
    if (!best || cost < bestCost) {
      bestCost = cost;
      best = s;
    }
  }
  return best;
}

bool UiNavigation::Select(Selectable* s) {
  // A refusal leaves the old focus and its remembered centre as they were.
  if (!s || !IsReachable(*s)) return false;
  focused_ = s;
  lastCentre_ = ScreenRectOf(*s)->centre();
  return true;
}

bool UiNavigation::Move(MoveDirection dir) {
  // Has to be read before the next line shows the ring, as it decides below whether this press
  // moves anything.
  const bool wasHidden = !ringVisible_;
  ringVisible_ = true;
  Selectable* from = focused();
  if (!from || !IsReachable(*from)) {
    // With no usable focus the direction is ignored: this press only picks a starting point, and
    // succeeds if there is one.
    focused_ = ChooseDefault();
    if (Selectable* now = focused_.Get()) lastCentre_ = ScreenRectOf(*now)->centre();
    return focused_.Get() != nullptr;
  }
  // The first key press shows where the focus is before moving it.
  if (wasHidden) return true;
  Selectable* to = Neighbour(*from, dir);
  // At a dead end the focus stays put, and false tells the caller that nothing moved.
  if (!to) return false;
  focused_ = to;
  lastCentre_ = ScreenRectOf(*to)->centre();
  return true;
}

bool UiNavigation::Submit() {
  ringVisible_ = true;
  Selectable* s = focused();
  if (!s || !IsReachable(*s)) return false;
  return ExecuteEvent<ISubmitHandler>(&s->gameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
}

bool UiNavigation::Cancel() {
  ringVisible_ = true;
  Selectable* s = focused();
  if (!s || !IsReachable(*s)) return false;
  return ExecuteHierarchy<ICancelHandler>(&s->gameObject(), [](ICancelHandler& h) { h.OnCancel(); }) != nullptr;
}

void UiNavigation::Refresh(const std::vector<PointerEvent>& frameEvents) {
  for (const PointerEvent& e : frameEvents) {
    // Hides only the ring; the focus survives, so the next Move shows it where it was.
    if (e.type == PointerEvent::Type::Down) ringVisible_ = false;
  }
  Selectable* s = focused_.Get();
  if (s && IsReachable(*s)) {
    // Follows a focus that moves, such as one on a sliding panel, so a replacement is looked for
    // at its latest position.
    lastCentre_ = ScreenRectOf(*s)->centre();
    return;
  }
  // A switch whose other half takes its place (sound on, sound off) keeps the focus
  // where it was; anything else starts from the panel's choice.
  Selectable* inPlace = nullptr;
  if (lastCentre_) {
    for (Selectable* r : Reachable()) {
      const ScreenRect rect = *ScreenRectOf(*r);
      const glm::vec2 p = *lastCentre_;
      // Compares the old centre with the whole bounds of each candidate, not with its centre, so a
      // replacement of a different size still matches. The first in reading order wins.
      if (p.x >= rect.lo.x && p.x <= rect.hi.x && p.y >= rect.lo.y && p.y <= rect.hi.y) {
        inPlace = r;
        break;
      }
    }
  }
  focused_ = inPlace ? inPlace : ChooseDefault();
  if (Selectable* now = focused_.Get()) {
    lastCentre_ = ScreenRectOf(*now)->centre();
  } else {
    // Dropping the old position means that whatever appears later starts from the default choice
    // instead of being matched against a place left long ago.
    lastCentre_.reset();
  }
}

glm::vec4 UiNavigation::RingRect() const {
  Selectable* s = focused();
  if (!ringVisible_ || !s) return glm::vec4(0.0f);
  const auto* rt = s->gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
  const auto rect = ScreenRectOf(*s);
  if (!canvas || !rect) return glm::vec4(0.0f);
  // Padding is added on both sides: 14 units at scale 0.5 make 7 pixels, so a rect 100 wide gets a
  // ring 114 wide.
  const float pad = ringStyle.padding * canvas->scaleFactor();
  return {rect->lo.x - pad, rect->lo.y - pad, rect->hi.x - rect->lo.x + 2.0f * pad,
          rect->hi.y - rect->lo.y + 2.0f * pad};
}

std::shared_ptr<Texture> UiNavigation::FrameTexture(int cornerPixels, int thicknessPixels) {
  // The lookup inserts a null entry for a new pair of sizes, and the reference lets the texture
  // made below fill it. Later calls with the same corner and thickness reuse that texture.
  auto& texture = frames_[{cornerPixels, thicknessPixels}];
  if (!texture) {
    // Two pixels of straight edge between the corners: the slices stretch those.
    const int size = cornerPixels * 2 + 2;
    texture =
        Texture::Create(art::RoundedFrame(size, static_cast<float>(cornerPixels), static_cast<float>(thicknessPixels)));
    texture->name = "FocusRing";
  }
  return texture;
}

void UiNavigation::DrawRing(UiDrawList& list) {
  const glm::vec4 ring = RingRect();
  // RingRect gives zero size when there is no ring. Getting past this also means there is a
  // focused selectable with a RectTransform and a canvas, which the lines below use without
  // checking.
  if (ring.z <= 0.0f || ring.w <= 0.0f) return;
  const Selectable* s = focused();
  const float scale = s->gameObject().GetComponent<RectTransform>()->rootCanvas()->scaleFactor();
  // Whole pixels, at least 2: 11 units at scale 0.5 give 5.5, rounded to 6.
  const float thickness = std::max(2.0f, std::round(ringStyle.thickness * scale));
  const auto nineSlice = [&](glm::vec2 lo, glm::vec2 hi, float grow, float width, Color color) {
    // Half the shorter side is the largest corner that keeps opposite corner patches from
    // overlapping.
    const float most = std::floor(std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    // The corner is at least one pixel larger than the line, space permitting. A radius of 30 at
    // scale 0.5 gives 15, but a ring 24 pixels high limits it to 12.
    const float corner = std::min(std::max(std::round(ringStyle.cornerRadius * scale + grow), width + 1.0f), most);
    if (corner < 1.0f) return;
    const std::shared_ptr<Texture> tex =
        FrameTexture(static_cast<int>(corner), static_cast<int>(std::min(width, corner)));
    // Puts the cuts where the texture's corners end: a corner of 15 in a texture 32 wide cuts at
    // 15 / 32, leaving the two middle pixels to stretch.
    const float uvEdge = corner / static_cast<float>(tex->width());
    const float xs[4] = {lo.x, lo.x + corner, hi.x - corner, hi.x};
    const float ys[4] = {lo.y, lo.y + corner, hi.y - corner, hi.y};
    const float us[4] = {0.0f, uvEdge, 1.0f - uvEdge, 1.0f};
    // Corner patches are drawn at their own size, while the side patches stretch along one
    // direction, so the line keeps its thickness at any ring size.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (row == 1 && col == 1) continue;  // the middle of a frame is empty
        list.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, color, tex, {us[col], us[row]},
                     {us[col + 1], us[row + 1]});
      }
    }
  };
  const glm::vec2 lo(ring.x, ring.y);
  const glm::vec2 hi(ring.x + ring.z, ring.y + ring.w);
  // The dark edge reaches a little beyond the ring on both sides.
  const float edge = std::max(1.0f, std::round(thickness * 0.35f));
  // For a thickness of 6 the edge is round(2.1) = 2, so this frame starts 2 pixels further out and
  // is 10 thick, ending 2 pixels further in.
  nineSlice(lo - glm::vec2(edge), hi + glm::vec2(edge), edge, thickness + 2.0f * edge, ringStyle.edge);
  // Added second so that it covers the middle of the dark frame, leaving a thin rim on either
  // side.
  nineSlice(lo, hi, 0.0f, thickness, ringStyle.color);
}

}  // namespace engine
