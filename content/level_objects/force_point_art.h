#pragma once

#include "content/level_objects/object_art_kit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class AddForce2Body;
class Stone;

namespace content::level_objects {

/// The force point's look on an AddForce2Body: a pressure plate `width` wide on its own
/// object that the bike lands on (its button dips at each push), and at addForcePoint a
/// glowing target with an arrow the way the push goes; the point sits on the pushed body,
/// so the marker moves with it. Each push flashes the marker.
class ForcePointArt : public engine::Component {
 public:
  float width = 3.0f;
  engine::Color color = engine::ColorFromHex(0x7CFF6B);
  /// The plate's depth: a little in front of the road's face, which it is set into.
  float depth = -0.06f;
  /// Heard at each push (a name in the sound table).
  std::string clip;
  float volume = 0.7f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<AddForce2Body> point_;
  engine::Ref<engine::GameObject> button_;
  engine::Ref<engine::GameObject> marker_;
  engine::Ref<engine::MeshRenderer> markerGlow_;
  CountWatch pushes_;
  float clock_ = 0.0f;
};

/// A wooden plank `size` (width, height) with grain lines and nail heads: a body a force
/// point pushes about. The object's origin is its middle.
class PushedPlankArt : public engine::Component {
 public:
  float width = 4.0f;
  float height = 0.5f;
  engine::Color color = engine::ColorFromHex(0xB07A45);
  float depth = 0.0f;

 protected:
  void Awake() override;
};

/// The pushing stone on a Stone: a mossy boulder of `radius` (its origin the centre) that
/// glows at the seams and trails dust while it pushes.
class StoneArt : public engine::Component {
 public:
  float radius = 1.2f;
  engine::Color color = engine::ColorFromHex(0x8A8F99);
  float depth = 0.3f;
  /// Heard when a push window opens (a name in the sound table).
  std::string clip;
  float volume = 0.7f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<Stone> stone_;
  engine::Ref<engine::MeshRenderer> seams_;
  engine::Ref<engine::ParticleSystem> dust_;
  bool pushing_ = false;
};

}  // namespace content::level_objects
