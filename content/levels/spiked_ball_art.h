#pragma once

#include "content/levels/touch_sparks.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content::levels {

/// A spiked iron ball drawn at its object: a dark shaded ball with a ring of `spikes`
/// bright spikes reaching `spikeLength` beyond `radius`, rocking slowly. With a
/// `chainLength` it hangs from a chain of that length straight up to a bracket, drawn
/// `depth` behind the ball. Sparks fly where the player touches it.
class SpikedBallArt : public TouchSparksArt {
 public:
  float radius = 1.0f;
  int spikes = 12;
  float spikeLength = 0.6f;
  float chainLength = 0.0f;
  float depth = 0.2f;
  /// Degrees either way the ball rocks, and seconds per swing.
  float rock = 12.0f;
  float rockSeconds = 2.4f;
  engine::Color color = engine::ColorFromHex(0x3A3F48);
  engine::Color spikeColor = engine::ColorFromHex(0xDADFE5);

  engine::GameObject* ball() const { return ball_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> ball_;
  float clock_ = 0.0f;
};

}  // namespace content::levels
