#pragma once

#include "content/level_objects/object_art_kit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <string>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class ForwardBomb;
class SpringCar;

namespace content::level_objects {

/// A launch spring on a SpringCar (or SpringCar1): a base plate on the road, a steel coil
/// `height` tall and a striped top plate `width` wide. Each throw squashes the coil and
/// lets it fly out past its rest and ring down, with a puff of dust at its foot. The
/// object's origin is the foot of the spring.
class SpringArt : public engine::Component {
 public:
  float width = 2.6f;
  float height = 1.0f;
  engine::Color color = engine::ColorFromHex(0xE53935);
  float depth = 0.1f;

  /// The coil's length now, as a fraction of its rest length.
  float stretch() const { return stretch_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Pose(float stretch);

  engine::Ref<SpringCar> spring_;
  engine::Ref<engine::GameObject> coil_;
  engine::Ref<engine::GameObject> top_;
  engine::Ref<engine::ParticleSystem> dust_;
  CountWatch throws_;
  float stretch_ = 1.0f;
};

/// The forward blast's look on a ForwardBomb: a squat blast box with a muzzle facing the
/// way it shoves, warning stripes and a lamp; each blast flashes the muzzle and blows a
/// cloud of smoke and sparks out of it. The object's origin is the box's foot.
class BlastArt : public engine::Component {
 public:
  float size = 1.6f;
  engine::Color color = engine::ColorFromHex(0xFF7A1A);
  float depth = 0.6f;
  /// Heard at each blast (a name in the sound table); the blast itself is silent.
  std::string clip;
  float volume = 0.5f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<ForwardBomb> bomb_;
  engine::Ref<engine::GameObject> flash_;
  engine::Ref<engine::ParticleSystem> smoke_;
  engine::Ref<engine::ParticleSystem> sparks_;
  CountWatch blasts_;
};

}  // namespace content::level_objects
