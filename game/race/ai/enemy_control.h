#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

class BikeAndCharacter;

// The throttle of one AI rider. The AI does not steer: it only decides when its assembly
// root drives (the root's input mapping holds the throttle down while it is enabled). It
// starts switched off; the race countdown enables it at GO, which launches the rider, lets
// it lift off 3 s later for a short pause drawn once per race, and from then on holds it
// back while it is well ahead of a player who is on the throttle (the rubber band).
//
// Everything goes through the same bike controls a player's assembly uses, so an AI rider
// can crash and is put back by its head sensor like any rider.
class EnemyControl : public engine::Component {
 public:
  EnemyControl();

  // This AI's assembly root (same object).
  engine::Ref<BikeAndCharacter> enemyBikeAndCharacter;
  // This AI's child "Bike", and the player's ("BikeAndCharacter/Bike"); the objects, whose
  // transforms are compared.
  engine::Ref<engine::GameObject> selfTrans;
  engine::Ref<engine::GameObject> playerTrans;
  // Seconds of the pause after the launch, drawn once when the controller is first enabled.
  float RdomOne = 0.0f;
  // The pause is over; only then does the rubber band hold the rider back.
  bool startJudeg = false;
  // Cleared at creation while the difficulty holder's mark is off; changes no behaviour.
  bool isHard = true;
  float timerCounter = 0.0f;

  /// Seconds after the launch at which the rider lifts off for its pause.
  static constexpr float kPauseAfter = 3.0f;
  /// The pause is drawn from [kPauseMin, kPauseMax) seconds.
  static constexpr float kPauseMin = 0.3f;
  static constexpr float kPauseMax = 1.0f;
  /// An AI ahead of the player by more than kBandNear and less than kBandFar metres
  /// coasts while the player holds the throttle.
  static constexpr float kBandNear = 20.0f;
  static constexpr float kBandFar = 100.0f;

  // Whether an AI at `self` coasts against a player at `player` who is (or is not) on the
  // throttle: it is ahead (larger x) and between kBandNear and kBandFar away.
  static bool HeldBack(const glm::vec3& self, const glm::vec3& player, bool playerThrottling);

  // Throttle off and the root off for the pause; JiHuo follows RdomOne seconds later.
  void JingYongHard();
  // The pause is over: the root on, throttle on, the rubber band from now on.
  void JiHuo();
  // The rubber band: throttle off and the root off, so the bike coasts.
  void DecreaseSpeed();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindRiders();
  void Throttle(bool on);
  void SetRootEnabled(bool on);
};

void RegisterEnemyControlComponents(engine::ComponentRegistry& registry);
