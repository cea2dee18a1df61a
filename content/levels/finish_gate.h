#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace content::levels {

/// The finish arch over the track, drawn on the Finish object: two striped posts `width`
/// apart, a checkered banner across their tops and a checkered strip on the ground at the
/// line. The object stands on the ground at the line; the arch sits `depth` behind the
/// riding plane so the rider passes in front of it.
///
/// It adds its own Animator, switched off, with "Idle" (looping) and "Cross" (one shot,
/// then Idle). Whoever switches the animator on (the finish line, at the crossing) starts
/// the show: flags pop up on the posts, the strip flashes and the banner flutters; after
/// Cross the banner keeps waving and the flags flap.
class FinishGate : public engine::Component {
 public:
  /// Gap between the posts along the track, world units.
  float width = 4.0f;
  /// Height of the banner's top above the ground.
  float height = 5.5f;
  /// How far behind the riding plane the arch stands.
  float depth = 1.0f;
  engine::Color postColor = engine::ColorFromHex(0xF4F4F4);
  engine::Color stripeColor = engine::ColorFromHex(0xE53935);
  engine::Color flagColor = engine::ColorFromHex(0xFFC61A);

  static constexpr float kCrossSeconds = 1.5f;
  static constexpr float kIdleSeconds = 2.0f;

  engine::Animator* animator() const { return animator_.Get(); }
  /// The pieces the animation moves, for anyone checking on the show.
  engine::GameObject* flag(int side) const;
  const engine::MeshRenderer* banner() const { return banner_.Get(); }
  const engine::MeshRenderer* strip() const { return strip_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BuildPosts();
  void BuildBanner();
  void BuildStrip();
  void BuildFlags();
  /// Poses everything: `cross` runs 0..1 through the Cross state (1 afterwards), `seconds`
  /// is the time since the crossing.
  void Pose(float cross, float seconds);

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::MeshRenderer> banner_;
  engine::Ref<engine::MeshRenderer> strip_;
  engine::Ref<engine::GameObject> flags_[2];
  std::vector<glm::vec3> bannerRest_;
  std::vector<engine::Color> stripRest_;
  bool running_ = false;
};

}  // namespace content::levels
