/*
 * Connects the settings rows to the stored values. Sound, vibration and language are shown from
 * GlobalValuesManager, the remaining rows from settings::Current(). Most handlers for the second
 * group follow one path: click, hand the new value to its setter, then redraw all those rows
 * through ShowSettings. The sound and vibration handlers instead update the global flag,
 * PlayerPrefs and their own icons themselves, so those three must be kept in step by hand.
 */
#include "game/ghosts/ghost_session.h"
#include "game/menus/set_panel.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/menus/controls_panel.h"
#include "game/settings/player_settings.h"
#include "game/state/global_values_manager.h"
#include "game/texts/language_setting.h"

// The icons are handled separately, so a switch with only one of them assigned still works.
void ShowSwitch(bool on, const engine::Ref<engine::GameObject>& onIcon, const engine::Ref<engine::GameObject>& offIcon) {
  if (engine::GameObject* o = onIcon.Get()) o->SetActive(on);
  if (engine::GameObject* o = offIcon.Get()) o->SetActive(!on);
}

void SetPanel::OnEnable() {
  // Close leaves the flag set, and without this reset Back would be ignored the next time the
  // panel opens.
  closing_ = false;
  OpenPanel();
  ShowSwitch(GlobalValuesManager::soundOn, soundOn, soundOff);
  ShowSwitch(GlobalValuesManager::vibrationOn, vibrationOn, vibrationOff);
  ShowSwitch(GlobalValuesManager::isEnglish, languageEnglish, languageChinese);
  ShowSettings();
}

namespace {

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

// Volumes move in whole tenths from the buttons, whatever a drag left them at.
float Stepped(float volume, int steps) {
  // Divided rather than multiplied by the step: 9 / 10 is the float nearest 0.9, 9 × 0.1 is not.
  const float perUnit = 1.0f / SetPanel::kVolumeStep;
  // Rounds to a whole tenth after adding the steps: 0.84 with one step up is 8.4 + 1 = 9.4,
  // rounded to 9, giving 0.9; one step down is 7.4, giving 0.7. No range is applied here, so 1.0
  // stepped up leaves as 1.1.
  return std::round(volume * perUnit + static_cast<float>(steps)) / perUnit;
}

}  // namespace

// Reads back from the settings instead of taking the value a handler just passed on, so the rows
// show what was really stored.
void SetPanel::ShowSettings() {
  const PlayerSettings& s = settings::Current();
  // Written without notifying, so that a redraw does not come back as if the player had moved the
  // slider.
  if (engine::Slider* m = musicSlider.Get()) m->SetValueWithoutNotify(s.musicVolume);
  if (engine::Slider* e = effectsSlider.Get()) e->SetValueWithoutNotify(s.effectsVolume);
  if (engine::Text* t = uiScaleValue.Get()) t->text = std::to_string(s.uiScale) + "%";
  ShowSwitch(s.screenShake, shakeOn, shakeOff);
  ShowSwitch(s.fullscreen, fullscreenOn, fullscreenOff);
  ShowSwitch(s.highContrastHud, contrastOn, contrastOff);
  ShowSwitch(s.ghosts, ghostsOn, ghostsOff);
}

// No redraw here or for the effects: during a drag the slider already stands at the new value.
void SetPanel::MusicVolumeChanged(float volume) { settings::SetMusicVolume(volume); }

void SetPanel::EffectsVolumeChanged(float volume) {
  settings::SetEffectsVolume(volume);
}

void SetPanel::MusicVolumeStep(int steps) {
  Click();
  settings::SetMusicVolume(Stepped(settings::Current().musicVolume, steps));
  ShowSettings();
}

void SetPanel::EffectsVolumeStep(int steps) {
  settings::SetEffectsVolume(Stepped(settings::Current().effectsVolume, steps));
  // After the change: the click is how the player hears the new effects level.
  Click();
  ShowSettings();
}

void SetPanel::UiScaleStep(int steps) {
  Click();
  // The steps are signed, so minus and plus share this handler; the sum goes to the setter without
  // a limit applied here.
  settings::SetUiScale(settings::Current().uiScale + steps * PlayerSettings::kUiScaleStep);
  ShowSettings();
}

// The argument is the state wanted, not a request to toggle, so pressing the same icon twice does
// no harm. The other on/off rows work the same way.
void SetPanel::ScreenShakeClick(bool on) {
  Click();
  settings::SetScreenShake(on);
  ShowSettings();
}

void SetPanel::FullscreenClick(bool on) {
  Click();
  settings::SetFullscreen(on);
  ShowSettings();
}

void SetPanel::HighContrastClick(bool on) {
  Click();
  settings::SetHighContrastHud(on);
  ShowSettings();
}

void SetPanel::GhostsClick(bool on) {
  Click();
  // Goes through GhostSession and not a settings setter, yet the redraw below still takes the
  // row's state from settings::Current().
  GhostSession::SetEnabled(on);
  ShowSettings();
}

void SetPanel::ControlsBtnClick() {
  Click();
  if (ControlsPanel* c = controlsPanel.Get()) c->gameObject().SetActive(true);
}

// The guard sits here because Close itself has none: Back pressed during the closing must not
// start it over.
void SetPanel::OnCancel() {
  if (!closing_) Close();
}

void SetPanel::Close() {
  closing_ = true;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  // The callback holds a Ref instead of this, so if the object is destroyed before the callback
  // runs, Get returns null and nothing is touched.
  engine::Ref<engine::GameObject> self(&gameObject());
  ClosePanel([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
}

void SetPanel::VolumeOffBtnClick() {
  // The click goes first: once sound is off it would not be heard.
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  GlobalValuesManager::soundOn = false;
  engine::PlayerPrefs::SetInt("SoundOn", 0);
  engine::Log::Info("关闭声音");
  ShowSwitch(false, soundOn, soundOff);
  if (MusicManager* m = MusicManager::instance.Get()) m->StopBKMusic();
}

// Mirrors the off handler in reverse: the flag is raised before the music is started, and the
// music itself answers the press in place of a click.
void SetPanel::VolumeOnBtnClick() {
  GlobalValuesManager::soundOn = true;
  engine::PlayerPrefs::SetInt("SoundOn", 1);
  engine::Log::Info("开启声音");
  ShowSwitch(true, soundOn, soundOff);
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayBkMusic();
}

void SetPanel::VibrationOffBtnClick() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  GlobalValuesManager::vibrationOn = false;
  engine::PlayerPrefs::SetInt("VibrationOn", 0);
  engine::Log::Info("关闭震动");
  ShowSwitch(false, vibrationOn, vibrationOff);
}

void SetPanel::VibrationOnBtnClick() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  GlobalValuesManager::vibrationOn = true;
  engine::PlayerPrefs::SetInt("VibrationOn", 1);
  engine::Log::Info("开启震动");
  ShowSwitch(true, vibrationOn, vibrationOff);
}

// The two language buttons pass opposite values to the same icon pair, so choosing one language
// also clears the other's mark.
void SetPanel::EnglishBtnClick() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  SetLanguage(Language::English);
  ShowSwitch(true, languageEnglish, languageChinese);
}

void SetPanel::ChineseBtnClick() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  SetLanguage(Language::Chinese);
  ShowSwitch(false, languageEnglish, languageChinese);
}
