#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"

#include <memory>

namespace engine {

/// Base of everything the scene pass draws. Subclasses keep world-space copies of their
/// geometry and hand them over in CollectGeometry; renderers sharing a material (and
/// texture) end up in one draw call.
class Renderer : public Component {
 public:
  /// Shared between renderers on purpose: that is what lets them batch.
  std::shared_ptr<Material> material;
  /// Transparent renderers: lower orders draw first, then farther ones before nearer.
  int sortingOrder = 0;

  /// Adds this frame's world-space geometry. Called in the Render phase only.
  virtual void CollectGeometry(RenderCollector& out) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
