#pragma once

#include "engine/core/component.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class Collider2D;
}  // namespace engine

// The ring of fire's pass: the player riding through its trigger hears it roar.
class FireRing : public engine::Component {
 public:
  static constexpr const char* kClip = "SFX_Pass_FireRing";

  float volume = 1.0f;

  /// Passes so far, for the art's flare.
  int passes() const { return passes_; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  PlayerZone inside_;
  int passes_ = 0;
};
