#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

#include <memory>

namespace engine {

/// A UI picture: a sprite (or plain colour without one) drawn whole, 9-sliced by the
/// sprite's border, or partly filled for bars and round timers.
class Image final : public Graphic, public ICanvasRaycastFilter {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// 0..1 of the image shown (Filled only).
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  /// Sliced borders are sprite pixels divided by this, in canvas units.
  float pixelsPerUnitMultiplier = 1.0f;
  /// Hits on pixels with less alpha than this pass through (0 = the whole rect hits).
  float alphaHitTestMinimumThreshold = 0.0f;

  /// Sizes the rect to the sprite's pixels.
  void SetNativeSize();

  void PopulateMesh(UiMeshBuilder& builder) override;
  bool IsRaycastLocationValid(glm::vec2 screenPos) const override;

 private:
  void Sliced(UiMeshBuilder& b, const Rect& r, const glm::vec4& c);
  void Filled(UiMeshBuilder& b, const Rect& r, const glm::vec4& c);
};

}  // namespace engine
