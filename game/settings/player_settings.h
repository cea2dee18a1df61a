#pragma once

#include <functional>
#include <string_view>

// The player's own settings beyond sound, vibration and language (those keep their keys
// "SoundOn", "VibrationOn" and "Language"). Each one is stored under "Settings.<Name>" in
// the preference store, read once at start-up and written the moment it changes. A key
// that was never written is not created: the default stands until the player picks a
// value, so a first launch leaves the store as it always did.
struct PlayerSettings {
  float musicVolume = 1.0f;    // 0..1, on top of each tune's own level
  float effectsVolume = 1.0f;  // 0..1, every sound that is not music
  bool screenShake = true;
  int uiScale = 100;  // percent, kUiScaleMin..kUiScaleMax in kUiScaleStep
  bool fullscreen = false;
  bool highContrastHud = false;
  bool ghosts = true;  // the best run's ghost and the live delta in solo levels

  static constexpr int kUiScaleMin = 90;
  static constexpr int kUiScaleMax = 130;
  static constexpr int kUiScaleStep = 10;

  static constexpr std::string_view kMusicVolumeKey = "Settings.MusicVolume";
  static constexpr std::string_view kEffectsVolumeKey = "Settings.EffectsVolume";
  static constexpr std::string_view kScreenShakeKey = "Settings.ScreenShake";
  static constexpr std::string_view kUiScaleKey = "Settings.UiScale";
  static constexpr std::string_view kFullscreenKey = "Settings.Fullscreen";
  static constexpr std::string_view kHighContrastHudKey = "Settings.HighContrastHud";
  static constexpr std::string_view kGhostsKey = "Settings.Ghosts";

  bool operator==(const PlayerSettings&) const = default;
};

namespace settings {

// The settings in force. Start-up fills it with Load().
PlayerSettings& Current();

// Reads every setting from the store; a value outside its range (or a switch other than
// 0/1) is logged, replaced and written back, so the store and the game agree.
PlayerSettings Load();

// Each setter stores its value (clamped into range), makes it current and applies it.
void SetMusicVolume(float volume);
void SetEffectsVolume(float volume);
void SetScreenShake(bool on);
// Snapped to the nearest step inside the range.
void SetUiScale(int percent);
void SetFullscreen(bool on);
void SetHighContrastHud(bool on);
void SetGhosts(bool on);

// Pushes the current settings to whatever is running: the sound manager's sources, every
// canvas scaler, the window (through the fullscreen hook).
void ApplyAll();
// Only the canvas scalers (a new scene builds its canvases after start-up).
void ApplyUiScale();

// The window belongs to the application, not to the game: the runner that owns one sets
// this so the setting can reach it. Left empty (headless, tests) fullscreen is only stored.
void SetFullscreenHook(std::function<void(bool)> hook);

// Back to defaults without touching the store (tests, and a new run).
void ResetForTests();

}  // namespace settings
