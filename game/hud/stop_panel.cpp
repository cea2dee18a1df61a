/*
 * Drives the pause panel, which pauses sound when it appears and offers three ways out, resume,
 * home and restart, each setting the time scale back to 1. Resume slides the panel away and then
 * deactivates it, while home and restart load a scene instead. The sound and vibration switches
 * write a game-wide flag and its stored preference together, then update the on and off objects.
 */
#include "game/hud/stop_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/audio/music_manager.h"
#include "game/menus/set_panel.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"

namespace {

MusicManager* Sound() { return MusicManager::instance.Get(); }

void Click() {
  if (MusicManager* m = Sound()) m->PlayClickSound();
}

}  // namespace

StopPanel::StopPanel() {
  enter = AniDir::Up;
  exit = AniDir::Down;
}

void StopPanel::OnEnable() {
  // The same panel object can be shown again after a resume, so the mark left by the last Close is
  // cleared here, or Back would be ignored.
  closing_ = false;
  if (MusicManager* m = Sound()) m->PauseAuSound();
  OpenPanel();
  if (engine::GameObject* ignition = engine::GameObject::Find("ignitionObj")) {
    ignitionObj = ignition;
    engine::Log::Info(ignition->name);
  }
  ShowSwitch(GlobalValuesManager::soundOn, soundOn, soundOff);
  ShowSwitch(GlobalValuesManager::vibrationOn, vibrationOn, vibrationOff);
}

void StopPanel::OnCancel() {
  if (!closing_) Close();
}

void StopPanel::Close() {
  closing_ = true;
  MusicManager* m = Sound();
  if (m) m->UnPauseSound();
  // Time runs again as the slide begins, not when it ends, so the ride goes on while the panel is
  // still leaving.
  engine::Time::SetTimeScale(1.0f);
  Click();
  if (m) {
    m->PlayOnEvnMusic();
    m->RecoverEngineSoundVolume(false);
  }
  // Sound switched off on this panel stays off: the ignition is not restarted then.
  if (engine::GameObject* ignition = ignitionObj.Get(); ignition && GlobalValuesManager::soundOn) {
    if (auto* source = ignition->GetComponent<engine::AudioSource>()) source->Play();
  }
  engine::Ref<engine::GameObject> self(&gameObject());
  // The callback holds a checked reference rather than this, because the object may be gone by the
  // time the slide ends.
  ClosePanel([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
}

void StopPanel::HomeBtn() {
  Click();
  engine::Time::SetTimeScale(1.0f);
  KxGameAnalytics::GameFail(GlobalValuesManager::ReportedLevelNumber(), "");
  KxUtils::adManager->showBannerAd(KxAdLocation::Over);
  gameObject().runtime().LoadScene("Main");
  if (MusicManager* m = Sound()) m->RecoverEngineSoundVolume(true);
}

void StopPanel::RestartBtn() {
  Click();
  engine::Time::SetTimeScale(1.0f);
  // The restarted run starts from the level's start, not the last checkpoint.
  GlobalValuesManager::revivePoint = glm::vec3(0.0f);
  const int level = GlobalValuesManager::ReportedLevelNumber();
  // A restart reports the current attempt as failed before it reports a new start on the same
  // level number.
  KxGameAnalytics::GameFail(level, "");
  KxGameAnalytics::GameStart(level, "");
  engine::Runtime& rt = gameObject().runtime();
  rt.LoadScene(rt.activeScene().buildIndex());
  if (MusicManager* m = Sound()) m->RecoverEngineSoundVolume(true);
}

void StopPanel::VolumeOffBtnClick() {
  Click();
  GlobalValuesManager::soundOn = false;
  engine::PlayerPrefs::SetInt("SoundOn", 0);
  ShowSwitch(false, soundOn, soundOff);
  if (MusicManager* m = Sound()) m->StopBKMusic();
}

void StopPanel::VolumeOnBtnClick() {
  GlobalValuesManager::soundOn = true;
  engine::PlayerPrefs::SetInt("SoundOn", 1);
  ShowSwitch(true, soundOn, soundOff);
  if (MusicManager* m = Sound()) m->PlayBkMusic();
}

void StopPanel::VibrationOffBtnClick() {
  Click();
  GlobalValuesManager::vibrationOn = false;
  // The preference holds 0 for off and 1 for on, the same coding as SoundOn.
  engine::PlayerPrefs::SetInt("VibrationOn", 0);
  ShowSwitch(false, vibrationOn, vibrationOff);
}

void StopPanel::VibrationOnBtnClick() {
  Click();
  GlobalValuesManager::vibrationOn = true;
  engine::PlayerPrefs::SetInt("VibrationOn", 1);
  ShowSwitch(true, vibrationOn, vibrationOff);
}
