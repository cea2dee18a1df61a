#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
}

// The main menu's settings: sound and vibration, each an on and an off icon of which one
// shows, and the language. Each icon is the button that flips its own switch; the two
// language buttons each mark themselves while theirs is the game's language. Back (a key
// or pad button) closes it.
class SetPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  engine::Ref<engine::GameObject> soundOff;
  engine::Ref<engine::GameObject> soundOn;
  engine::Ref<engine::GameObject> vibrationOn;
  engine::Ref<engine::GameObject> vibrationOff;
  // The marks of the chosen language, on its button.
  engine::Ref<engine::GameObject> languageEnglish;
  engine::Ref<engine::GameObject> languageChinese;

  void Close();
  void VolumeOffBtnClick();
  void VolumeOnBtnClick();
  void VibrationOffBtnClick();
  void VibrationOnBtnClick();
  // Switch the game's language at once (every shown text follows in the next frame) and
  // store it.
  void EnglishBtnClick();
  void ChineseBtnClick();
  void OnCancel() override;

 protected:
  void OnEnable() override;

 private:
  bool closing_ = false;
};

// Shows the on or the off icon of a switch. Shared by the settings and the pause panel.
void ShowSwitch(bool on, const engine::Ref<engine::GameObject>& onIcon, const engine::Ref<engine::GameObject>& offIcon);
