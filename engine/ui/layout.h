#pragma once

namespace engine {

/// A component that sets the size or place of rect transforms (its own or its children's).
/// The UI runs every controller of a canvas, parents before children, at the start of each
/// frame and again before drawing; on one object, size fitters run before layout groups.
/// A component that is one registers with UiService::RegisterLayoutController in OnEnable
/// and leaves in OnDisable (see GridLayoutGroup): the UI looks for controllers only there.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  /// Lower runs first on the same object.
  virtual int layoutOrder() const { return 1; }
  virtual void ApplyLayout() = 0;
};

/// Sizes a layout element would like, in canvas units (read by ContentSizeFitter).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float preferredWidth() const = 0;
  virtual float preferredHeight() const = 0;
};

}  // namespace engine
