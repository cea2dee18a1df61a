#pragma once

#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_navigation.h"

#include <glm/mat3x3.hpp>

#include <functional>
#include <map>
#include <vector>

namespace engine {

class Graphic;

/// The UI of one runtime: its canvases, layout, pointer events and drawing.
///
/// At FrameStart it lays out every canvas, delivers the frame's pointer events (each
/// pointer id on its own, so several fingers can hold several buttons) and refreshes the
/// key and pad navigation. In the Render phase it lays out again and draws every canvas
/// into the renderer's UiDrawList, the focus ring last.
class UiService final : public Service {
 public:
  explicit UiService(Runtime& rt);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  /// Root canvases in draw order (sortingOrder, then the order they were enabled).
  std::vector<Canvas*> canvasesInDrawOrder() const;
  void RegisterEventSystem(EventSystem& es);
  void UnregisterEventSystem(EventSystem& es);
  EventSystem* eventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }
  /// Keys and pads: focus, moves, submit, cancel and the focus ring.
  UiNavigation& navigation() { return navigation_; }

  /// Runs every layout controller of every canvas.
  void Layout();
  /// Layout controllers enter here on OnEnable and leave on OnDisable; Layout walks only the
  /// objects on the way from a canvas down to one of them.
  void RegisterLayoutController(Component& controller);
  void UnregisterLayoutController(Component& controller);
  /// Delivers one pointer change (the FrameStart hook feeds the frame's events here).
  void ProcessPointer(const PointerEvent& e);
  /// Every raycast target under `screenPos` (window coordinates), topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPos) const;
  /// For each point, the object of the topmost raycast target under it (RaycastAll's front),
  /// or null: one walk over the canvases for all of them.
  std::vector<GameObject*> RaycastTopmost(const std::vector<glm::vec2>& screenPoints) const;
  /// Appends every canvas's geometry to `list`.
  void BuildDrawList(UiDrawList& list);
  /// A pointer's state; null when that pointer has never been seen or was a lifted finger.
  const PointerEventData* pointer(int pointerId) const;
  bool IsPointerOverGameObject(int pointerId) const;

  /// What the walk over a canvas sees at each graphic.
  struct Visit {
    Graphic* graphic;
    glm::mat3 matrix;  ///< rect space to canvas space
    glm::vec4 clip;    ///< window coordinates: x, y, width, height
    GroupState group;
    float scale;
    float screenHeight;
    /// The graphic's own rect (its space, canvas units) when its object has a RectTransform.
    Rect rect{};
    /// Whether HitsRect answers for this graphic what Graphic::Raycast would.
    bool rectHitTest = false;
  };
  /// Graphic::Raycast's test (RectTransform::ContainsScreenPoint) from the matrix and rect the
  /// walk holds, with the same numbers in the same operations, instead of climbing the parents
  /// for each graphic; only where `v.rectHitTest`.
  static bool HitsRect(const Visit& v, glm::vec2 screenPos);
  /// Walks every canvas in draw order, calling `fn` for each enabled graphic.
  void ForEachGraphic(const std::function<void(const Visit&)>& fn) const;

 private:
  void ProcessFrame();
  void Press(PointerEventData& d, glm::vec2 pos);
  void Move(PointerEventData& d, glm::vec2 pos);
  void Release(PointerEventData& d, glm::vec2 pos);
  void UpdateHover(PointerEventData& d, GameObject* target);
  int dragThreshold() const;

  Runtime& rt_;
  Runtime::HookId frameHook_ = 0;
  int overlay_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<EventSystem*> eventSystems_;
  std::vector<Component*> layoutControllers_;
  // Layout's scratch: the objects on the way down to a controller, sorted.
  std::vector<const GameObject*> layoutPath_;
  std::map<int, PointerEventData> pointers_;
  UiNavigation navigation_{*this};
};

}  // namespace engine
