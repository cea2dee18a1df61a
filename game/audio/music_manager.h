#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/audio/audio_clip_data.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EngineSoundSource;

// The game's one audio service: menu and riding music, the button click, effects by name,
// brake and gas, the rider's voices, the coin jingle, the cheer, and the engine sound that
// follows the player's bike. It lives on a start-up object that survives every scene load
// and is reached as MusicManager::instance.
//
// Each family plays on its own object, made on first use under a fixed name. Most of them
// belong to the scene they were made in and are made again after a scene load; "ClickSound",
// "CharacterSoundObj", "cheerSoundObj" and "dangQiSpeedUpSoundObj" survive. With
// GlobalValuesManager::soundOn off nothing new starts.
class MusicManager : public engine::Component {
 public:
  MusicManager();

  static inline engine::Ref<MusicManager> instance;
  // Cleared when a manager is created.
  static inline bool hasCounting = false;
  static inline bool hasPlayBrakeSound = false;
  // Written by the bike every frame: its extra ground check touches.
  static inline bool canPlayBrakeSound = false;
  static inline bool flipSoundChange = false;
  // A rider voice started less than 1.5 s ago; no other voice starts meanwhile.
  static inline bool hasLoudSound = false;
  // The engine loop was started and not muted since.
  static inline bool hasPlayEngineSound = false;

  engine::Ref<engine::AudioSource> bkMusic;
  engine::Ref<engine::AudioSource> evnMusic;
  engine::Ref<engine::AudioSource> clickSound;
  engine::Ref<engine::AudioSource> characterSound;
  engine::Ref<engine::AudioSource> coinCountingSound;
  engine::Ref<engine::AudioSource> dangQiSpeedUpSound;
  engine::Ref<engine::AudioSource> cheerSound;

  engine::Ref<engine::GameObject> cheerSoundObj;
  engine::Ref<engine::GameObject> timeCounterObj;
  engine::Ref<engine::GameObject> heartbeatObj;
  engine::Ref<engine::GameObject> soundObj;
  engine::Ref<engine::GameObject> coinCountingObj;
  engine::Ref<engine::GameObject> engineObj;
  engine::Ref<engine::GameObject> brakeObj;
  engine::Ref<engine::GameObject> gasObj;

  // Clips addressed by index. Left empty, it is filled from the clip table's by-index list
  // at creation.
  std::vector<engine::AudioClipPtr> clipList;
  float countLoudSound = 0.0f;
  std::shared_ptr<AudioClipData> _AudioClipData;

  // --- Engine sound -----------------------------------------------------------------------
  bool isMuteEngineSound = false;
  // The player's bike (a component implementing EngineSoundSource), found on first need.
  engine::Ref<engine::Component> bike;
  float motorSpeed = 0.0f;
  float motorSpeedJudge = 0.0f;
  float smoothTime = 0.5f;
  // Why the bike was last not found, as logged; the same cause is not logged again until
  // the bike has been found in between.
  std::string loggedEngineProblem;

  // --- Music ------------------------------------------------------------------------------
  void PlayBkMusic();
  void StopBKMusic();
  void PauseBKMusic();
  void PlayEvnMusic();
  void PlayOnEvnMusic();
  void PauseEvnMusic();
  void StopEvnMusic();

  void PlayClickSound();

  // The player's music and effects volumes (settings::Current()) on what is playing now;
  // what starts later picks them up as it starts.
  void ApplyVolumes();
  static float MusicGain();
  static float EffectsGain();

  // --- Effects on "Sound": a new source per play --------------------------------------------
  // A name not in the table plays nothing.
  void PlaySound(std::string_view clipName, bool loop = false, float volume = 1.0f);
  void PlaySound(const engine::AudioClipPtr& clip, bool loop = false, float volume = 1.0f);
  // Some slots of clipList carry their own volume (6, 19, 39, 40); slot 9 stands for 9–11.
  void PlaySound(int index, bool loop = false, float volume = 1.0f);
  // These act on the first source of "Sound" only.
  void PauseAuSound();
  void UnPauseSound();
  void PauseSound();

  // --- Coin jingle --------------------------------------------------------------------------
  // Loops "UI_CoinCounting_Text" on a new source; after `duration` seconds the loop is let
  // go and the jingle ends at the end of its pass.
  void PlayCoinCountingSound(float duration, bool loop = true);
  void stopCoinCountingSound();

  // --- Rider voices --------------------------------------------------------------------------
  void PlayFlipSound(bool loop);
  void PlayFlySound(bool loop);
  // clipList-based voices: 12 is the flip voice (alternating 12 and 18, or 33 for a female
  // rider), 13 the flight voice (13, or 36).
  void PlayLoudSound(int index, bool loop);
  void MutePlayerLoudSound();
  void RestoreOriginalVolume();

  // --- Brake and gas -------------------------------------------------------------------------
  void PlayBrakeSound();
  void MuteBrakeSound();
  void PlayGasSound();

  // --- Cheer -----------------------------------------------------------------------------------
  void PlayCheerSound();
  // The crowd's own object and source, adopted when no cheer object is held.
  void PlayCheerSound(engine::GameObject* cheerObj, engine::AudioSource* source);
  void MuteCheerSound();

  // --- Clock, heartbeat, boost voice -----------------------------------------------------------
  void PlayCountingSound();
  void PauseCountingSound();
  void MuteCounterSound();
  void recoveyCounterSound();
  void PlayHeartbeat();
  void PauseHeatbeat();
  void PlayDangQiSpeedUpSound();
  void MuteDangQiSpeedUpSound();

  // --- Engine sound ------------------------------------------------------------------------------
  void PlayEngineSound();
  void UpdateEngineSoundVolume();
  void MuteEngineSound();
  void RecoverEngineSoundVolume(bool destroy = false);

  // The clip the table knows by this name, or null.
  engine::AudioClipPtr FindClip(std::string_view clipName) const;

  // Every class-wide value back to its initial one (tests, and a new run).
  static void ResetStaticState();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // A root object in the active scene with one audio source; marked to survive loads when
  // `survives`.
  engine::AudioSource* CreateSourceObject(const char* objectName, bool survives);
  engine::AudioSource* SourceOf(const engine::Ref<engine::GameObject>& object) const;
  void StartVoice(bool flight, bool loop);
  void PlayOnCharacterSource(const engine::AudioClipPtr& clip, bool loop);
  engine::AudioClipPtr ClipAt(int index) const;

  EngineSoundSource* FindBike(std::string* problem);
  void UpdateEngineSound();

  std::map<std::string, engine::AudioClipPtr, std::less<>> AudioClipDic;

  struct PendingJingle {
    engine::Ref<engine::AudioSource> source;
    double due;
  };
  // Jingles waiting for their deferred stop, oldest first; each stop lets go of its own.
  std::deque<PendingJingle> pendingJingles_;

  float velocity = 0.0f;
  float targetVolume = 0.2f;
  float targetPitch = 1.0f;
  float volumeChangeSpeed = 2.0f;
  float pitchChangeSpeed = 2.0f;
  engine::Ref<engine::AudioSource> engineSource;

  // A second manager found one already running and stands down.
  bool duplicate_ = false;
};

// Creates the manager on its own root object "MusicManager" that survives scene loads, or
// returns the one already made in this run. The start-up scene's builder calls it.
MusicManager* CreateMusicManager();
