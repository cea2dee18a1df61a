#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
}  // namespace engine

class BikeAndCharacter;
class Camera2DNew;

// The offer the level UI opens after the player's death: a rewarded video continues the
// run from the last checkpoint, or the level is replayed from its start, or the player
// goes home. It lives in the level UI root and is shown again on every later death.
class RevivePanel : public PanelUILayer {
 public:
  RevivePanel();

  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  std::string daijiAniName;
  // The bike object inside the rider root; its local position is the respawn point.
  engine::Ref<engine::GameObject> Bike;
  engine::Ref<BikeAndCharacter> bikeAndCharacter;
  engine::Ref<engine::GameObject> inputPanel;
  engine::Ref<engine::GameObject> obstacleObj;
  engine::Ref<Camera2DNew> MainCamera;

  static constexpr float kIntroSpeed = 0.6f;
  static constexpr float kIdleSpeed = 0.5f;
  static constexpr float kIdleDelay = 1.066f;
  static constexpr float kResetBikeDelay = 0.01f;
  static constexpr const char* kIntroAnimation = "x0-c2";
  static constexpr const char* kIdleAnimation = "x0-daiji2";

  void ReviveBtn();
  void ReplayBtn();
  void HomeBtn();
  void isResetBike();
  void Test();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void Revive();
  void RebuildObstacles();
};
