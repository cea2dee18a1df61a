#pragma once

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

/// The root of a screen-space UI: everything under it is laid out in canvas units and
/// drawn over the 3D scene, later siblings over earlier ones. Canvases draw in increasing
/// sortingOrder (ties in the order they were enabled). A canvas inside another is part of
/// the outer one.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;

  /// Window coordinates per canvas unit (from a CanvasScaler, else 1).
  float scaleFactor() const;
  /// The canvas rectangle in canvas units: the screen divided by scaleFactor.
  glm::vec2 size() const;
  /// Window coordinates.
  glm::vec2 screenSize() const;
  bool isRootCanvas() const;
  RectTransform& rectTransform() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

/// Scales a canvas to the screen. With ScaleWithScreenSize a screen the size of
/// referenceResolution gives scale 1; otherwise the width and height ratios are blended
/// (geometrically) by matchWidthOrHeight: 0 follows the width, 1 the height.
class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  /// ConstantPixelSize only.
  float scaleFactor = 1.0f;
  /// The player's size preference, multiplied into either mode's scale (1 = as designed).
  float userScale = 1.0f;

  /// Window coordinates per canvas unit for a screen of `screen` window coordinates.
  float ComputeScale(glm::vec2 screen) const;
};

/// Fades and disables a whole subtree: alpha multiplies every graphic below, interactable
/// off greys out and disables its selectables, blocksRaycasts off lets pointers through.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Ignore groups further up.
  bool ignoreParentGroups = false;
};

/// Whether pointers and clicks reach an object: combines the CanvasGroups above it.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& go);

}  // namespace engine
