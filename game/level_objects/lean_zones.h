#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Bike;

// A forced-lean zone: while the player's bike is inside, the lean-forward (CW) or the
// lean-back control flag is held, exactly as if the player held that button; leaving the
// zone lets it go.
class ChangeBikeRotation : public engine::Component {
 public:
  ChangeBikeRotation();

  /// The player's bike; looked up, retrying every 0.1 s while the rider is being made.
  engine::Ref<Bike> bike;
  bool CW = true;  ///< lean forward (clockwise); false leans back

  /// The retrying lookup.
  void FindBike();
  /// The bike is inside.
  bool holding() const { return inside_.inside() > 0; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Hold(bool on);
  PlayerZone inside_;
};

// A front-wheel drive zone: the bike arriving sets its front-wheel push request to isAdd
// and, while inside, the lean-forward flag is held.
class ChangeFrontWheelForcePoint : public engine::Component {
 public:
  ChangeFrontWheelForcePoint();

  engine::Ref<Bike> bike;
  bool isAdd = false;  ///< the value given to the bike's isAddForceAtFrontWheel (setting)

  void FindBike();
  bool holding() const { return inside_.inside() > 0; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  PlayerZone inside_;
};
