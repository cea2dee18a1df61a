/*
 * Keeps one record of the player's settings in step with the preference store. Load reads and
 * repairs the stored values and fills the record; each setter changes the record, writes its key
 * and, for volumes, scale and fullscreen, passes the value on to what is running. The window is
 * reached only through the hook, so a hook set after Load first hears of the setting at the next
 * SetFullscreen or ApplyAll.
 */
#include "game/settings/player_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/canvas.h"
#include "game/audio/music_manager.h"

using engine::PlayerPrefs;

namespace settings {

namespace {

PlayerSettings current;
std::function<void(bool)> fullscreenHook;

// Clamping first keeps the dividend from going negative, so adding half a step rounds to the
// nearest one, halves upward: 104 gives (14 + 5) / 10 = 1 step, so 100; 105 gives 2 steps, so 110;
// 500 is clamped to 130 and stays there.
int SnapUiScale(int percent) {
  const int clamped = std::clamp(percent, PlayerSettings::kUiScaleMin, PlayerSettings::kUiScaleMax);
  const int steps =
      (clamped - PlayerSettings::kUiScaleMin + PlayerSettings::kUiScaleStep / 2) / PlayerSettings::kUiScaleStep;
  return PlayerSettings::kUiScaleMin + steps * PlayerSettings::kUiScaleStep;
}

void WarnRepaired(std::string_view key, std::string_view stored, std::string_view used) {
  engine::Log::Warning(fmt::format("Settings: stored {} {} is out of range; using {}", key, stored, used));
}

float LoadVolume(std::string_view key, float fallback) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const float stored = PlayerPrefs::GetFloat(key, fallback);
  if (std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f) return stored;
  // NaN has no side to clamp to; the default is the honest answer.
  const float repaired = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : fallback;
  WarnRepaired(key, fmt::format("{}", stored), fmt::format("{}", repaired));
  PlayerPrefs::SetFloat(key, repaired);
  return repaired;
}

bool LoadSwitch(std::string_view key, bool fallback) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const int stored = PlayerPrefs::GetInt(key, fallback ? 1 : 0);
  // A number such as 7 is treated as damage, not as "on", and gives way to the default.
  if (stored == 0 || stored == 1) return stored == 1;
  WarnRepaired(key, fmt::format("{}", stored), fallback ? "1" : "0");
  PlayerPrefs::SetInt(key, fallback ? 1 : 0);
  return fallback;
}

// A value between steps is repaired too, even inside the range: a stored 95 becomes 100 and is
// written back.
int LoadUiScale(int fallback) {
  const std::string_view key = PlayerSettings::kUiScaleKey;
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const int stored = PlayerPrefs::GetInt(key, fallback);
  const int repaired = SnapUiScale(stored);
  if (repaired == stored) return stored;
  WarnRepaired(key, fmt::format("{}", stored), fmt::format("{}", repaired));
  PlayerPrefs::SetInt(key, repaired);
  return repaired;
}

void ApplyVolumes() {
  // With no live manager the volumes simply stay in the record.
  if (MusicManager* m = MusicManager::instance.Get()) m->ApplyVolumes();
}

}  // namespace

// Writing through this reference neither stores nor applies the value; the setters do both.
PlayerSettings& Current() { return current; }

PlayerSettings Load() {
  const PlayerSettings defaults;
  PlayerSettings s;
  s.musicVolume = LoadVolume(PlayerSettings::kMusicVolumeKey, defaults.musicVolume);
  s.effectsVolume = LoadVolume(PlayerSettings::kEffectsVolumeKey, defaults.effectsVolume);
  s.screenShake = LoadSwitch(PlayerSettings::kScreenShakeKey, defaults.screenShake);
  s.uiScale = LoadUiScale(defaults.uiScale);
  s.fullscreen = LoadSwitch(PlayerSettings::kFullscreenKey, defaults.fullscreen);
  s.highContrastHud = LoadSwitch(PlayerSettings::kHighContrastHudKey, defaults.highContrastHud);
  s.ghosts = LoadSwitch(PlayerSettings::kGhostsKey, defaults.ghosts);
  // Set before the hook runs, so a hook that reads Current() sees the loaded values. Volumes and
  // scale are not pushed from here; that takes ApplyAll.
  current = s;
  if (fullscreenHook) fullscreenHook(s.fullscreen);
  return s;
}

void SetMusicVolume(float volume) {
  // A NaN or infinity keeps the volume in force rather than reaching the store.
  current.musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : current.musicVolume;
  PlayerPrefs::SetFloat(PlayerSettings::kMusicVolumeKey, current.musicVolume);
  ApplyVolumes();
}

void SetEffectsVolume(float volume) {
  current.effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : current.effectsVolume;
  PlayerPrefs::SetFloat(PlayerSettings::kEffectsVolumeKey, current.effectsVolume);
  ApplyVolumes();
}

void SetScreenShake(bool on) {
  current.screenShake = on;
  PlayerPrefs::SetInt(PlayerSettings::kScreenShakeKey, on ? 1 : 0);
}

void SetUiScale(int percent) {
  // The snapped value is what gets stored, so the next Load finds nothing to repair.
  current.uiScale = SnapUiScale(percent);
  PlayerPrefs::SetInt(PlayerSettings::kUiScaleKey, current.uiScale);
  ApplyUiScale();
}

void SetFullscreen(bool on) {
  current.fullscreen = on;
  PlayerPrefs::SetInt(PlayerSettings::kFullscreenKey, on ? 1 : 0);
  if (fullscreenHook) fullscreenHook(on);
}

void SetHighContrastHud(bool on) {
  current.highContrastHud = on;
  PlayerPrefs::SetInt(PlayerSettings::kHighContrastHudKey, on ? 1 : 0);
}

void SetGhosts(bool on) {
  current.ghosts = on;
  PlayerPrefs::SetInt(PlayerSettings::kGhostsKey, on ? 1 : 0);
}

void ApplyUiScale() {
  if (!engine::Runtime::CurrentOrNull()) return;
  for (engine::CanvasScaler* scaler : engine::FindObjectsOfType<engine::CanvasScaler>(true)) {
    // From percent to factor: 110 becomes 1.1.
    scaler->userScale = static_cast<float>(current.uiScale) / 100.0f;
  }
}

void ApplyAll() {
  ApplyVolumes();
  ApplyUiScale();
  if (fullscreenHook) fullscreenHook(current.fullscreen);
}

void SetFullscreenHook(std::function<void(bool)> hook) { fullscreenHook = std::move(hook); }

// The hook goes too, so fullscreen changes reach no window until one is set again.
void ResetForTests() {
  current = PlayerSettings{};
  fullscreenHook = nullptr;
}

}  // namespace settings
