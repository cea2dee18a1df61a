#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class Camera2DNew;

// The hub of a level's UI, on the level root's "Canvas". It finds the follow camera and
// the ribbon banner at its first frame, shows the riding HUD in solo levels, and turns a
// crash into the revive offer.
class UIManager : public engine::Component {
 public:
  // The riding HUD (set in the template).
  engine::Ref<engine::GameObject> inputPanel;
  // The revive offer (set in the template).
  engine::Ref<engine::GameObject> RevivePanel;
  engine::Ref<Camera2DNew> camera2DNew;
  engine::Ref<engine::GameObject> CaidaiPanel;

  // The player crashed: the HUD goes, the camera pulls back over two seconds, and two
  // seconds later the revive panel opens.
  void PlayerDie();

  static constexpr float kReviveDelay = 2.0f;

 protected:
  void Start() override;
};
