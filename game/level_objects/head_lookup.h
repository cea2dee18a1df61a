#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Collision2D;
class GameObject;
}  // namespace engine

class HeadCollisonEven;

/// What looking for the player's head sensor found.
struct HeadLookup {
  enum class Result {
    Found,
    /// "BikeAndCharacter" and its "Character/Head" exist, the sensor is not on it yet.
    NotYet,
    /// An object of the path is missing; `missing` names it.
    NoPath,
  };
  Result result = Result::NoPath;
  HeadCollisonEven* head = nullptr;
  std::string missing;
};

/// The `HeadCollisonEven` on "BikeAndCharacter/Character/Head", the player's head sensor.
HeadLookup FindPlayerHead();

/// The head sensor of the rider whose bike or body `part` belongs to, or null.
HeadCollisonEven* HeadOfRider(const engine::GameObject& part);

/// The things that kill on touch (saw blades, spiked balls, gears). They never kill by
/// themselves: a lethal contact of the player marks the run as over and hands the death to
/// the rider's head sensor, which plays the crash and opens the fail flow. Only the first
/// lethal contact of a run counts; later ones find the run already over.
///
/// The head sensor is looked up when the object starts (unless the level set it): when the
/// rider is there but its sensor is not yet, the lookup is repeated after RetryDelay()
/// seconds, as often as needed; when the rider itself is missing the lookup gives up with
/// an error (Gear gives up silently). A lethal contact while no sensor is known looks for
/// the one of the rider that touched, so a hazard built before the rider still kills.
class LethalHazard : public engine::Component {
 public:
  /// Set by the level or looked up.
  engine::Ref<HeadCollisonEven> headCollisonEven;

  LethalHazard();

  /// Looks for the player's head sensor (also invoked by name, "FindHead").
  void FindHead();

 protected:
  void Start() override;

  /// Seconds between two lookups while the rider has no sensor yet.
  virtual float RetryDelay() const = 0;
  /// Whether a rider missing altogether is reported as an error.
  virtual bool ReportsMissingRider() const { return true; }

  /// The lethal rule for one contact with `other`: true when it killed the player.
  bool TouchedBy(const engine::GameObject& other);

 private:
  bool warnedNoRider_ = false;
};
