#pragma once

#include "engine/core/object.h"
#include "game/menus/panel_ui_layer.h"

#include <cstdint>

namespace engine {
class GameObject;
}

// The pause panel the HUD's pause button opens with the game frozen (time scale 0): resume,
// home, restart, and the sound and vibration switches. It slides on the unscaled clock.
class StopPanel : public PanelUILayer {
 public:
  StopPanel();

  engine::Ref<engine::GameObject> soundOff;
  engine::Ref<engine::GameObject> soundOn;
  engine::Ref<engine::GameObject> vibrationOn;
  engine::Ref<engine::GameObject> vibrationOff;
  engine::Ref<engine::GameObject> ignitionObj;

  void Close();
  void HomeBtn();
  void RestartBtn();
  void VolumeOffBtnClick();
  void VolumeOnBtnClick();
  void VibrationOffBtnClick();
  void VibrationOnBtnClick();

 protected:
  void OnEnable() override;
  // Escape resumes, as it paused (not in the frame the panel opened on).
  void Update() override;

 private:
  std::int64_t openedFrame_ = -1;
};
