#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine
class ControlsPanel;

// The main menu's settings: sound and vibration, each an on and an off icon of which one
// shows, and the language. Each icon is the button that flips its own switch; the two
// language buttons each mark themselves while theirs is the game's language. Beside them
// the player's own settings (settings::Current()): music and effects volumes (a slider
// between a minus and a plus button, so a pad steps what a finger drags), screen shake,
// UI size (a stepper), fullscreen and the high-contrast HUD (on/off pairs like sound's),
// and the way to the controls page. Back (a key or pad button) closes it.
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

  // --- The player's settings --------------------------------------------------------------
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> effectsSlider;
  engine::Ref<engine::Text> uiScaleValue;  // "100%"
  engine::Ref<engine::GameObject> shakeOn;
  engine::Ref<engine::GameObject> shakeOff;
  // The best run's ghost and the live delta.
  engine::Ref<engine::GameObject> ghostsOn;
  engine::Ref<engine::GameObject> ghostsOff;
  engine::Ref<engine::GameObject> fullscreenOn;
  engine::Ref<engine::GameObject> fullscreenOff;
  engine::Ref<engine::GameObject> contrastOn;
  engine::Ref<engine::GameObject> contrastOff;
  engine::Ref<ControlsPanel> controlsPanel;

  // One press of minus or plus moves a volume this much.
  static constexpr float kVolumeStep = 0.1f;

  void MusicVolumeChanged(float volume);
  void EffectsVolumeChanged(float volume);
  void MusicVolumeStep(int steps);
  void EffectsVolumeStep(int steps);
  void UiScaleStep(int steps);
  void ScreenShakeClick(bool on);
  void FullscreenClick(bool on);
  void HighContrastClick(bool on);
  void GhostsClick(bool on);
  void ControlsBtnClick();
  // Every row as the settings stand now.
  void ShowSettings();

 protected:
  void OnEnable() override;

 private:
  bool closing_ = false;
};

// Shows the on or the off icon of a switch. Shared by the settings and the pause panel.
void ShowSwitch(bool on, const engine::Ref<engine::GameObject>& onIcon, const engine::Ref<engine::GameObject>& offIcon);
