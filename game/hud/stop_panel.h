#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
}

// The pause panel the HUD's pause button opens with the game frozen (time scale 0): resume,
// home, restart, and the sound and vibration switches. It slides on the unscaled clock.
// Back (a key or pad button, with any of its buttons focused) resumes.
class StopPanel : public PanelUILayer, public engine::ICancelHandler {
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
  void OnCancel() override;
  // Close has been asked for and the panel is sliding away.
  bool closing() const { return closing_; }

 protected:
  void OnEnable() override;

 private:
  bool closing_ = false;
};
