#pragma once

#include "content/level_objects/object_art_kit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class FireRing;

namespace content::level_objects {

/// The ring of fire on a FireRing: a steel hoop of `radius` on a post, its centre
/// `centreHeight` above the object's foot on the road, wrapped in flickering tongues of
/// flame with embers flying off. The hoop stands across the track, seen a little from the
/// side, so its far half is behind the rider and its near half in front. A pass makes it
/// flare.
class FireRingArt : public engine::Component {
 public:
  float radius = 2.2f;
  float centreHeight = 3.0f;
  engine::Color color = engine::ColorFromHex(0xFF7A1A);
  /// The hoop's width on screen as a fraction of its height.
  float squash = 0.5f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<FireRing> ring_;
  std::vector<engine::Ref<engine::MeshRenderer>> flames_;
  std::vector<std::vector<glm::vec3>> flameRest_;
  engine::Ref<engine::ParticleSystem> embers_;
  engine::Ref<engine::MeshRenderer> glow_;
  CountWatch passes_;
  float clock_ = 0.0f;
};

}  // namespace content::level_objects
