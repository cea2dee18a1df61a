#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/riding/bike_assembly_info.h"
#include "game/riding/enemy_color_type.h"

#include <vector>

class BikeAndCharacter;

// Dresses an assembly: every rider model and every bike model sits hidden in the template,
// and each time the assembly becomes active this shows the rider and the frame and wheels
// chosen for it (the player's garage choice, or the AI colour's indices set by the match
// screen). It only shows, never hides. It also tells the bike which garage bike it is.
class SkinManager : public engine::Component, public BikeAssemblyInfo {
 public:
  // Rider models by skin index; frames and wheels by bike index (entry k of the three bike
  // lists belong to the same bike).
  std::vector<engine::Ref<engine::GameObject>> characterBonesList;
  std::vector<engine::Ref<engine::GameObject>> frontWheelList;
  std::vector<engine::Ref<engine::GameObject>> backWheelList;
  std::vector<engine::Ref<engine::GameObject>> bikeBodyList;
  engine::Ref<BikeAndCharacter> bikeAndRider;
  // An AI rider's indices; the template values stand when selfColorType is none of the five.
  int skinIndex = 0;
  int bikeIndex = 0;
  EnemyColorType selfColorType = EnemyColorType::player;

  // This assembly's garage bike, straight from the global values (1 for an unknown colour).
  int GetbikeIndex() override;
  bool IsEnemyAssembly() const override;

  // Shows the chosen models now (what becoming active does).
  void Dress();

 protected:
  void OnEnable() override;

 private:
  void Show(const std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* what);
};
