#include "game/menus/set_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"
#include "game/texts/language_setting.h"

void ShowSwitch(bool on, const engine::Ref<engine::GameObject>& onIcon, const engine::Ref<engine::GameObject>& offIcon) {
  if (engine::GameObject* o = onIcon.Get()) o->SetActive(on);
  if (engine::GameObject* o = offIcon.Get()) o->SetActive(!on);
}

void SetPanel::OnEnable() {
  closing_ = false;
  OpenPanel();
  ShowSwitch(GlobalValuesManager::soundOn, soundOn, soundOff);
  ShowSwitch(GlobalValuesManager::vibrationOn, vibrationOn, vibrationOff);
  ShowSwitch(GlobalValuesManager::isEnglish, languageEnglish, languageChinese);
}

void SetPanel::OnCancel() {
  if (!closing_) Close();
}

void SetPanel::Close() {
  closing_ = true;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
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
