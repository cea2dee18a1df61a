#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

#include <string>

class Bike;
class Character;

// The root of a rider-and-bike assembly. Each frame it copies the controls onto its bike
// (for the player the HUD flags, or the bound actions in a rig without a HUD; a fixed
// throttle for an AI rider) and picks the rider's pose from what the bike was told; it
// throws the rider off and puts it back, and knows where the bike returns to.
//
// The player's root answers to "BikeAndCharacter" and an AI root to its colour name
// ("EnemyBlue", ...): a root made from a template ("BikeAndCharacter(Clone)") drops the
// suffix when it wakes, unless an active object already has the name, so a level holds
// exactly one object of each name whether it places the assembly itself or spawns it.
class BikeAndCharacter : public engine::Component {
 public:
  engine::Ref<::Bike> Bike;
  engine::Ref<::Character> Character;
  // When false the root does nothing each frame.
  bool HandleUserInput = true;
  // Shown when the player's rider is thrown off with an impulse; either may be unset.
  engine::Ref<engine::GameObject> explosionEffect;
  engine::Ref<engine::GameObject> smokeEffect;
  bool isEnemy = false;
  // Local position the bike returns to on a put-back (an AI's last checkpoint, or its
  // start); checkpoints write it.
  glm::vec3 revivePoint{0.0f};
  // An AI rider past the finish line stops throttling.
  bool isStop = false;
  // An AI rider holds lean forward when set.
  bool isRotate = false;
  // An AI rider is off its bike.
  bool isDead = false;

  void DisconnectCharacterFromBike(::Bike* bike, ::Character* character, bool addImpulse);
  void ConnectCharacterToBike(::Bike* bike, ::Character* character);
  // A paid revive: the rider back on the bike.
  void ContinueGame();

  // The name this root answers to: "BikeAndCharacter" for the player, the colour name of
  // an AI root made from one of the four AI templates, "" otherwise.
  std::string AssemblyName() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void MapPlayerInput(::Bike& bike);
  static bool SpaceIsFreeForTesting();
  void MapEnemyInput(::Bike& bike);
  void ChoosePose(::Bike& bike, ::Character& character);
};
