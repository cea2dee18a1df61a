/*
 * Drives UI layout, drawing and pointer input. Drawing and hit testing share one depth-first walk
 * over the root canvases, which passes matrix, rect, clip and group state from parent to child; a
 * later visit counts as being on top, so picture and input agree. Layout has to run before either,
 * since the walk reads rects as they stand. Pointer state is kept per id between events and
 * carries the press, drag and hover targets from press through moves to release. Canvases, event
 * systems and layout controllers are held as raw pointers, so each must unregister before it is
 * destroyed.
 */
#include "engine/ui/ui_service.h"

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/input_script_player.h"
#include "engine/render/render_service.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {
namespace {

// Rects are x, y, width, height. {0, 0, 100, 100} and {60, 20, 80, 30} give {60, 20, 40, 30}.
// Rects that don't meet get a size of zero, not a negative one, and BuildDrawList skips such a
// clip.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The starting clip begins at the window's origin, not at minus infinity: a mask from x = -20 to
// 80 comes out as 0 to 80.
constexpr glm::vec4 kNoClip{0.0f, 0.0f, 1e9f, 1e9f};

// Graphic types whose hit test is Graphic::Raycast's own (none overrides it).
bool UsesRectHitTest(const Graphic& g) {
  // typeid matches the exact class, so a class derived from one of these still goes through its
  // own Raycast.
  const std::type_info& type = typeid(g);
  return type == typeid(Image) || type == typeid(Text) || type == typeid(SkeletonGraphic);
}

// `rectHits`: the canvas walked is its graphics' rootCanvas(), so HitsRect works with the
// scale Graphic::Raycast would use.
void VisitTree(const GameObject& go, const glm::mat3& parentM, const Rect& parentR, glm::vec4 clip, GroupState group,
               float scale, float screenH, bool rectHits, const std::function<void(const UiService::Visit&)>& fn) {
  // Returning here drops the whole subtree, not just this object.
  if (!go.activeInHierarchy()) return;
  // One cheap look at each component for the kinds the walk needs; GetComponent (which skips
  // a component being destroyed) only for a kind the object has.
  bool hasRect = false, hasGroup = false, hasMask = false;
  for (const auto& c : go.components()) {
    hasRect = hasRect || ComponentCast<RectTransform>(c.get());
    hasGroup = hasGroup || ComponentCast<CanvasGroup>(c.get());
    hasMask = hasMask || ComponentCast<RectMask2D>(c.get());
  }
  // Without a RectTransform the parent's matrix and rect pass through unchanged, so children are
  // placed as if this object were not there.
  glm::mat3 m = parentM;
  Rect r = parentR;
  const RectTransform* rt = hasRect ? go.GetComponent<RectTransform>() : nullptr;
  if (rt) {
    m = rt->ComputeMatrix(parentM, parentR);
    r = rt->ComputeRect(parentR);
  }
  // The group is a by-value copy, so changes reach this object and its descendants but not its
  // siblings. Alphas multiply, so 0.5 inside 0.5 gives 0.25, and one false flag switches off
  // everything below it. The reset for ignoreParentGroups has to come first, or it would wipe this
  // group's own values too.
  if (const CanvasGroup* g = hasGroup ? go.GetComponent<CanvasGroup>() : nullptr; g && g->enabled()) {
    if (g->ignoreParentGroups) group = {};
    group.alpha *= g->alpha;
    group.interactable = group.interactable && g->interactable;
    group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
  }
  if (const RectMask2D* mask = hasMask ? go.GetComponent<RectMask2D>() : nullptr; mask && mask->enabled()) {
    // The clip can only be an axis-aligned box, so all four corners are transformed and their
    // bounds taken; a rotated mask therefore clips to its bounding box. The inverted start values
    // let the first corner set both ends.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : {glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMax(), r.yMax()), glm::vec2(r.xMin(), r.yMax()),
                        glm::vec2(r.xMax(), r.yMin())}) {
      const glm::vec2 s = RectTransform::CanvasToScreen(glm::vec2(m * glm::vec3(c, 1.0f)), scale, screenH);
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
    clip = Intersect(clip, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  }
  // This runs after the group and mask steps, so both also apply to graphics on the same object.
  // Children come later still, which draws them above their parent.
  for (const auto& c : go.components()) {
    auto* g = ComponentCast<Graphic>(c.get());
    if (g && g->IsAlive() && g->isActiveAndEnabled()) {
      // Without its own RectTransform, r is the parent's rect, so the quick hit test is not
      // offered.
      fn({g, m, clip, group, scale, screenH, r, rectHits && rt && UsesRectHitTest(*g)});
    }
  }
  for (const auto& child : go.children()) VisitTree(*child, m, r, clip, group, scale, screenH, rectHits, fn);
}

// `path` (sorted) holds every object with a layout controller and all their ancestors: the
// walk goes only there, in the same order as a walk over the whole tree, so parents still
// lay out before their children. A dynamic_cast per component of every UI object on every
// frame was a seventh of a race's instructions.
void LayoutTree(GameObject& go, const std::vector<const GameObject*>& path) {
  // The path includes ancestors, so an object missing from it has no registered controller
  // anywhere below and the branch can be cut. The search relies on the path being sorted by
  // pointer.
  if (!std::binary_search(path.begin(), path.end(), &go)) return;
  if (!go.activeInHierarchy()) return;
  std::vector<ILayoutController*> controllers;
  for (const auto& c : go.components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* l = ComponentCast<ILayoutController>(c.get())) controllers.push_back(l);
  }
  // Controllers with equal order keep their component order: orders 1, 0, 1 run as second, first,
  // third.
  std::stable_sort(controllers.begin(), controllers.end(),
                   [](ILayoutController* a, ILayoutController* b) { return a->layoutOrder() < b->layoutOrder(); });
  for (ILayoutController* l : controllers) l->ApplyLayout();
  for (const auto& child : go.children()) LayoutTree(*child, path);
}

}  // namespace

UiService::UiService(Runtime& rt) : rt_(rt) {
  // Both callbacks capture this, so their ids are kept for the destructor to remove them.
  frameHook_ = rt_.AddHook(Phase::FrameStart, [this] { ProcessFrame(); });
  overlay_ = rt_.GetService<RenderService>().AddOverlay([this](UiDrawList& list) {
    Layout();
    BuildDrawList(list);
    navigation_.DrawRing(list);
  });
  InstallUiScriptLocator();
}

UiService::~UiService() {
  rt_.RemoveHook(frameHook_);
  // FindService with a null check lets the UI be torn down when the runtime no longer has a
  // renderer.
  if (auto* r = rt_.FindService<RenderService>()) r->RemoveOverlay(overlay_);
}

// Registering again keeps the first position, which settles ties between canvases of equal
// sortingOrder.
void UiService::RegisterCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiService::UnregisterCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiService::RegisterEventSystem(EventSystem& es) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), &es) == eventSystems_.end()) {
    eventSystems_.push_back(&es);
    // The test is for exactly two, so a third event system adds no further warning, though
    // dropping to one and going back to two warns again.
    if (eventSystems_.size() == 2) Log::Warning("ui: more than one EventSystem is enabled; the first one is used");
  }
}

void UiService::UnregisterEventSystem(EventSystem& es) { std::erase(eventSystems_, &es); }

std::vector<Canvas*> UiService::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    // Nested canvases are left out because the walk reaches them as children of their root;
    // listing them would visit their graphics twice.
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiService::RegisterLayoutController(Component& controller) {
  if (std::find(layoutControllers_.begin(), layoutControllers_.end(), &controller) == layoutControllers_.end()) {
    layoutControllers_.push_back(&controller);
  }
}

void UiService::UnregisterLayoutController(Component& controller) { std::erase(layoutControllers_, &controller); }

void UiService::Layout() {
  if (layoutControllers_.empty()) return;
  // Every enabled controller is registered (it registers in OnEnable, leaves in OnDisable),
  // so no object the walk skips could have had one to run.
  layoutPath_.clear();
  for (const Component* c : layoutControllers_) {
    // Controllers with a common ancestor each add it, so a panel holding two of them appears twice
    // until the duplicates are removed below.
    for (const GameObject* o = &c->gameObject(); o; o = o->parentObject()) layoutPath_.push_back(o);
  }
  // Sorting serves two needs: std::unique removes only neighbouring duplicates, and LayoutTree
  // looks objects up by binary search.
  std::sort(layoutPath_.begin(), layoutPath_.end());
  layoutPath_.erase(std::unique(layoutPath_.begin(), layoutPath_.end()), layoutPath_.end());
  for (Canvas* c : canvasesInDrawOrder()) LayoutTree(c->gameObject(), layoutPath_);
}

void UiService::ForEachGraphic(const std::function<void(const Visit&)>& fn) const {
  for (Canvas* c : canvasesInDrawOrder()) {
    const float scale = c->scaleFactor();
    const float screenH = c->screenSize().y;
    const RectTransform* crt = c->gameObject().GetComponent<RectTransform>();
    // If the canvas object has no RectTransform or resolves to another root, the walk's scale may
    // not be the one Graphic::Raycast uses, so every graphic below falls back to Raycast.
    const bool rectHits = crt && crt->rootCanvas() == c;
    VisitTree(c->gameObject(), glm::mat3(1.0f), Rect{}, kNoClip, GroupState{}, scale, screenH, rectHits, fn);
  }
}

void UiService::BuildDrawList(UiDrawList& list) {
  // Each graphic is built on its own, then moved into the latest batch with the same
  // texture, material and clip that nothing drawn since overlaps: labels and panels
  // alternating down a list still end up as two draws, not one per widget.
  struct Batch {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const UiMaterial> material;
    glm::vec4 clip;
    glm::vec2 lo, hi;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  std::vector<Batch> batches;
  UiDrawList scratch;
  ForEachGraphic([&](const Visit& v) {
    // Only drawing skips graphics with zero group alpha. The raycasts don't look at alpha, so an
    // invisible raycast target still takes hits unless its group stops blocking them.
    if (v.group.alpha <= 0.0f || v.clip.z <= 0.0f || v.clip.w <= 0.0f) return;
    scratch.Clear();
    UiMeshBuilder builder(scratch, v.matrix, v.scale, v.screenHeight, v.clip, v.group.alpha, v.graphic->material);
    v.graphic->PopulateMesh(builder);
    for (const UiDrawCommand& c : scratch.commands()) {
      // Bounds of the vertices this command really uses, for the overlap test below.
      glm::vec2 lo(1e30f), hi(-1e30f);
      for (std::uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
        const glm::vec2 p = scratch.vertices()[scratch.indices()[k]].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      int target = -1;
      // Searches from the newest batch down, stopping at a match or at the first batch it would
      // wrongly slip beneath. Say a panel covers y 0 to 40 and its label, with another texture, 10
      // to 30. The next panel at 50 to 90 passes the label's batch and joins the first, and its
      // label at 60 to 80 joins the second. A match is accepted even when it overlaps, since
      // appended triangles are still drawn later.
      for (int b = static_cast<int>(batches.size()) - 1; b >= 0; --b) {
        const Batch& bt = batches[static_cast<size_t>(b)];
        if (bt.texture == c.texture && bt.material == c.material && bt.clip == c.clip) {
          target = b;
          break;
        }
        // The comparisons are strict, so boxes that merely share an edge, such as 0 to 40 and 40
        // to 80, don't block merging.
        if (lo.x < bt.hi.x && hi.x > bt.lo.x && lo.y < bt.hi.y && hi.y > bt.lo.y) break;
      }
      if (target < 0) {
        batches.push_back({c.texture, c.material, c.clip, lo, hi, {}, {}});
        target = static_cast<int>(batches.size()) - 1;
      }
      Batch& bt = batches[static_cast<size_t>(target)];
      // The box also covers any gap between merged pieces. That can prevent a later merge but
      // never allows a wrong one.
      bt.lo = glm::min(bt.lo, lo);
      bt.hi = glm::max(bt.hi, hi);
      // Copy the command's vertices, renumbered from this batch's end.
      std::uint32_t minIndex = 0xFFFFFFFFu, maxIndex = 0;
      // The whole span from lowest to highest index is copied, including vertices in it that no
      // index names.
      for (std::uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
        minIndex = std::min(minIndex, scratch.indices()[k]);
        maxIndex = std::max(maxIndex, scratch.indices()[k]);
      }
      // Must be read before the insert. With 100 vertices already in the batch and a command using
      // indices 4 to 7, index 6 becomes 100 + 6 - 4 = 102.
      const auto base = static_cast<std::uint32_t>(bt.vertices.size());
      bt.vertices.insert(bt.vertices.end(), scratch.vertices().begin() + minIndex,
                         scratch.vertices().begin() + maxIndex + 1);
      for (std::uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
        bt.indices.push_back(base + scratch.indices()[k] - minIndex);
      }
    }
  });
  // Batches go out in the order they were created, which keeps overlapping graphics stacked
  // correctly.
  for (const Batch& b : batches) {
    list.AddTriangles(b.vertices.data(), b.vertices.size(), b.indices.data(), b.indices.size(), b.texture, b.material,
                      b.clip);
  }
}

// Takes the window point back into the graphic's own space. Window y runs opposite to canvas y, so
// it is flipped before scaling: at height 600 and scale 2, (200, 100) becomes canvas point (100,
// 250).
bool UiService::HitsRect(const Visit& v, glm::vec2 screen) {
  // RectTransform::ScreenToLocal and ContainsScreenPoint, step for step.
  const glm::vec2 canvasPoint(screen.x / v.scale, (v.screenHeight - screen.y) / v.scale);
  const float det = glm::determinant(v.matrix);
  // A matrix that flattens the rect, for instance with a scale of zero, has no inverse, so the
  // graphic can't be hit.
  if (std::fabs(det) < 1e-12f) return false;
  const glm::vec2 local(glm::inverse(v.matrix) * glm::vec3(canvasPoint, 1.0f));
  return v.rect.Contains(local);
}

// Collects hits in draw order and reverses them at the end, so front() is what the user sees on
// top.
std::vector<RaycastResult> UiService::RaycastAll(glm::vec2 pos) const {
  std::vector<RaycastResult> hits;
  int depth = 0;
  ForEachGraphic([&](const Visit& v) {
    // Counted before any test, so depth is the place among all visited graphics, not among the
    // hits.
    ++depth;
    Graphic* g = v.graphic;
    if (!g->raycastTarget || !v.group.blocksRaycasts) return;
    if (pos.x < v.clip.x || pos.y < v.clip.y || pos.x > v.clip.x + v.clip.z || pos.y > v.clip.y + v.clip.w) return;
    if (!(v.rectHitTest ? HitsRect(v, pos) : g->Raycast(pos))) return;
    // A filter on the graphic's object or on any ancestor can veto the hit. The return leaves only
    // the lambda, so the walk goes on with the next graphic.
    for (GameObject* o = &g->gameObject(); o; o = o->parentObject()) {
      for (const auto& c : o->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* f = ComponentCast<ICanvasRaycastFilter>(c.get()); f && !f->IsRaycastLocationValid(pos)) return;
      }
    }
    hits.push_back({&g->gameObject(), g, pos, depth});
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

// The result has one slot per point, in the same order. A change to the tests in RaycastAll has to
// be made here too, or the two will disagree.
std::vector<GameObject*> UiService::RaycastTopmost(const std::vector<glm::vec2>& points) const {
  std::vector<GameObject*> top(points.size(), nullptr);
  if (points.empty()) return top;
  // The same tests as RaycastAll, point by point; a later graphic is drawn above, so the
  // last one to pass is the topmost.
  ForEachGraphic([&](const Visit& v) {
    Graphic* g = v.graphic;
    if (!g->raycastTarget || !v.group.blocksRaycasts) return;
    for (size_t i = 0; i < points.size(); ++i) {
      const glm::vec2 pos = points[i];
      if (pos.x < v.clip.x || pos.y < v.clip.y || pos.x > v.clip.x + v.clip.z || pos.y > v.clip.y + v.clip.w) continue;
      if (!(v.rectHitTest ? HitsRect(v, pos) : g->Raycast(pos))) continue;
      // A flag rather than a return, because a veto at one point must not stop the remaining
      // points from being tested.
      bool filtered = false;
      for (GameObject* o = &g->gameObject(); o && !filtered; o = o->parentObject()) {
        for (const auto& c : o->components()) {
          if (!c->isActiveAndEnabled()) continue;
          if (auto* f = ComponentCast<ICanvasRaycastFilter>(c.get()); f && !f->IsRaycastLocationValid(pos)) {
            filtered = true;
            break;
          }
        }
      }
      if (!filtered) top[i] = &g->gameObject();
    }
  });
  return top;
}

// The address stays valid while other pointers come and go, as std::map doesn't move its entries,
// but it dangles once ProcessPointer erases this id.
const PointerEventData* UiService::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// A negative id asks about any pointer. The answer reflects the last event processed; no new
// raycast is made.
bool UiService::IsPointerOverGameObject(int pointerId) const {
  if (pointerId >= 0) {
    const PointerEventData* d = pointer(pointerId);
    return d && d->pointerCurrentRaycast.gameObject != nullptr && d->pointerEnter;
  }
  for (const auto& [id, d] : pointers_) {
    if (d.pointerEnter) return true;
  }
  return false;
}

int UiService::dragThreshold() const {
  const EventSystem* es = eventSystem();
  return es ? es->pixelDragThreshold : 10;
}

// Layout comes first so that events are tested against up-to-date rects.
void UiService::ProcessFrame() {
  Layout();
  for (const PointerEvent& e : rt_.input().PointerEvents()) ProcessPointer(e);
  navigation_.Refresh(rt_.input().PointerEvents());
}

void UiService::ProcessPointer(const PointerEvent& e) {
  PointerEventData& d = pointers_[e.pointerId];
  d.pointerId = e.pointerId;
  switch (e.type) {
    case PointerEvent::Type::Down:
      if (d.pressed) Release(d, d.position);  // a lost "up": finish the old press first
      Press(d, e.position);
      break;
    case PointerEvent::Type::Move:
      Move(d, e.position);
      break;
    case PointerEvent::Type::Up:
      // With no press to finish, an up only updates position and hover.
      if (!d.pressed) {
        Move(d, e.position);
        break;
      }
      Release(d, e.position);
      // A lifted finger is gone; the mouse stays and keeps hovering.
      if (e.pointerId != 0) {
        // The exits must go out before the erase, because d refers to the map entry and is dead
        // afterwards.
        UpdateHover(d, nullptr);
        pointers_.erase(e.pointerId);
      }
      break;
  }
}

// The hovered set is the target plus all its ancestors, and only the differences get events. Going
// from Panel/A to Panel/B exits A and enters B, while Panel hears nothing. Exits come before
// enters, and a null target just exits everything.
void UiService::UpdateHover(PointerEventData& d, GameObject* target) {
  std::vector<Ref<GameObject>> now;
  for (GameObject* o = target; o; o = o->parentObject()) now.emplace_back(o);
  auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* o) {
    return std::any_of(v.begin(), v.end(), [&](const Ref<GameObject>& r) { return r.Get() == o; });
  };
  // The new state is stored before any handler runs, so handlers see the new target. Refs are
  // looked up again at each step because a handler may destroy objects still in the lists.
  const auto before = d.hovered;
  d.hovered = now;
  d.pointerEnter = target;
  for (const Ref<GameObject>& r : before) {
    if (GameObject* o = r.Get(); o && !contains(now, o)) {
      ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
  }
  for (const Ref<GameObject>& r : now) {
    if (GameObject* o = r.Get(); o && !contains(before, o)) {
      ExecuteEvent<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
  }
}

void UiService::Press(PointerEventData& d, glm::vec2 pos) {
  // The delta needs the old position, so it is taken before the overwrite.
  d.delta = pos - d.position;
  d.position = pos;
  d.pressPosition = pos;
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  const auto hits = RaycastAll(pos);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  d.pointerCurrentRaycast.screenPosition = pos;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  GameObject* hit = d.pointerCurrentRaycast.gameObject;
  UpdateHover(d, hit);
  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // With no down handler, the nearest click handler takes the press, so an object that only
  // handles clicks can still be clicked.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  // The drag target is looked up separately and may differ from the pressed object, as with a
  // button inside a scroll view.
  d.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = d.pointerDrag.Get()) {
    ExecuteEvent<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void UiService::Move(PointerEventData& d, glm::vec2 pos) {
  d.delta = pos - d.position;
  d.position = pos;
  const auto hits = RaycastAll(pos);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  d.pointerCurrentRaycast.screenPosition = pos;
  UpdateHover(d, d.pointerCurrentRaycast.gameObject);
  if (!d.pressed) return;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    const glm::vec2 moved = pos - d.pressPosition;
    const float threshold = static_cast<float>(dragThreshold());
    // Travel is measured from the press point, so slow movement adds up. Squares are compared to
    // avoid a root: with a threshold of 10, a move of (6, 7) gives 85 and waits, while (6, 8)
    // gives 100 and starts the drag.
    if (d.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  // Dragging something other than what took the press cancels that press: a button in a
  // scroll view is released when the view starts to scroll.
  if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Clearing the press keeps Release from sending a second up, and clearing eligibility keeps it
    // from sending a click.
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // Fetched again because a handler above may have destroyed the drag target.
  if ((drag = d.pointerDrag.Get())) ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiService::Release(PointerEventData& d, glm::vec2 pos) {
  // A lift at a new position counts as a move first, so it can still start or advance a drag.
  if (pos != d.position) Move(d, pos);
  d.delta = glm::vec2(0.0f);
  // Cast again, since handlers run by the move may have changed what lies under the pointer.
  const auto hits = RaycastAll(pos);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  if (GameObject* press = d.pointerPress.Get()) {
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  }
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
  // A click needs the press and the release to resolve to the same object. If a child took the
  // down event but its parent handles clicks, they differ and no click is sent. The press is
  // fetched again because OnPointerUp may have destroyed it.
  if (GameObject* press = d.pointerPress.Get(); press && press == clickHandler && d.eligibleForClick) {
    ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  // An object that is both press and drag target keeps its press while dragging, so it can receive
  // a click and then the end of the drag.
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging) {
    ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  // Cleared only after the handlers, which can still read the press and drag state from d.
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
}

}  // namespace engine
