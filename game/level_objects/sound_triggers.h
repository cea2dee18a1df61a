#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class AudioSource;
class Camera;
class Collider2D;
class ComponentRegistry;
}  // namespace engine

/// The sound of something landing in or on a level prop: an object of a layer in
/// `collisonLayer` entering the trigger plays the clip of the prop's own layer (water,
/// metal, wood, stone; nothing for any other), once per run with `solo`. Separately the
/// player arriving plays `clipName`, at every arrival. Each material sound kicks up a puff
/// of its material where the object came in.
class CollisionSound : public engine::Component {
 public:
  engine::LayerMask collisonLayer;
  /// The layer names as the level wrote them; an unknown one is refused by the level build.
  std::vector<std::string> collisonLayerNames;
  std::string clipName;
  float volume = 1.0f;
  engine::Ref<engine::Collider2D> trigger;
  bool solo = false;
  bool isPass = false;

  /// The material clip of a prop on `layer`, or "" for a layer without one.
  static const char* ClipForLayer(int layer);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;

 private:
  PlayerZone zone_;
};

/// A crowd that cheers as the player rides past, once per run and not after a crash;
/// the camera swings round for it.
class CheerSound : public engine::Component {
 public:
  bool hasPlaySound = false;  ///< kept for the level data; not read
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::Camera> camera;
  bool isPass = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
};

void RegisterSoundTriggerComponents(engine::ComponentRegistry& registry);
