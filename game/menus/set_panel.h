#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
}

// The main menu's settings: sound and vibration, each an on and an off icon of which one
// shows. Each icon is the button that flips its own switch. Back (a key or pad button)
// closes it.
class SetPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  engine::Ref<engine::GameObject> soundOff;
  engine::Ref<engine::GameObject> soundOn;
  engine::Ref<engine::GameObject> vibrationOn;
  engine::Ref<engine::GameObject> vibrationOff;

  void Close();
  void VolumeOffBtnClick();
  void VolumeOnBtnClick();
  void VibrationOffBtnClick();
  void VibrationOnBtnClick();
  void OnCancel() override;

 protected:
  void OnEnable() override;

 private:
  bool closing_ = false;
};

// Shows the on or the off icon of a switch. Shared by the settings and the pause panel.
void ShowSwitch(bool on, const engine::Ref<engine::GameObject>& onIcon, const engine::Ref<engine::GameObject>& offIcon);
