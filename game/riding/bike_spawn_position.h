#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/component_registry.h"

class Camera2DNew;

// Where a level's player rider starts. When the level is created it creates the rider
// template of the level's theme at this point and hands the follow camera the rider's
// torso, which the camera keeps following when the rider is thrown off the bike.
//
// A level that already holds an active "BikeAndCharacter" keeps that one: the spawner then
// creates nothing (with a warning) and points the camera at it, so the level never holds
// two players.
class BikeSpawnPosition : public engine::Component {
 public:
  // 0 "BikeAndCharacter", 1 "Sand/BikeAndCharacter", 2 "Snow/BikeAndCharacter"; any other
  // value creates nothing.
  int bikeAndCharacterType = 0;
  engine::Ref<Camera2DNew> cameraNew;
  engine::TemplatePtr obj;

  // The rider template's resource path for a type, or "" for none.
  static const char* RiderTemplatePath(int type);

 protected:
  void Awake() override;
};

// Makes the spawn point nameable in level documents ("BikeSpawnPosition", field
// "bikeAndCharacterType").
void RegisterBikeSpawnPosition(engine::ComponentRegistry& registry);
