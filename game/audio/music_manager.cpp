/*
 * Plays the music, the named and indexed effects, the rider's voices and the brake, gas, cheer and
 * clock sounds, and steps the engine sound once a frame. Awake claims the single instance and
 * loads the clip table, which the play methods then search by name, by index or through its random
 * getters. Sources are created when first needed and held in references that turn empty once the
 * object is destroyed, so a later call builds a new one. Starting a sound needs the global sound
 * switch on; stopping music does not.
 */
#include "game/audio/music_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "game/settings/player_settings.h"
#include "game/state/global_values_manager.h"

#include <algorithm>

namespace {

constexpr float kLoudSoundLockout = 1.5f;
// Base levels of the two tunes, multiplied by the music setting: at 0.5 they play at 0.1 and 0.4.
constexpr float kBkMusicVolume = 0.2f;
constexpr float kEvnMusicVolume = 0.8f;

bool SoundOn() { return GlobalValuesManager::soundOn; }

}  // namespace

MusicManager::MusicManager() {
  // Invoke in PlayCoinCountingSound calls by this text, so both spellings must match.
  RegisterMethod("stopCoinCountingSound", [this] { stopCoinCountingSound(); });
}

void MusicManager::ResetStaticState() {
  instance.Reset();
  hasCounting = false;
  hasPlayBrakeSound = false;
  canPlayBrakeSound = false;
  flipSoundChange = false;
  hasLoudSound = false;
  hasPlayEngineSound = false;
}

void MusicManager::Awake() {
  if (MusicManager* running = instance.Get(); running && running != this) {
    // Two managers would each drive their own engine object and double every family.
    engine::Log::Warning("MusicManager: a manager is already running; this one stands down");
    // Destruction waits for the end of the frame, so Update can still run on this component; the
    // flag stops it there. Only the component goes, not its object.
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  instance = this;
  hasCounting = false;
  hasPlayBrakeSound = false;
  canPlayBrakeSound = false;
  flipSoundChange = false;
  engine::DontDestroyOnLoad(&gameObject());

  _AudioClipData = engine::Resources::Load<AudioClipData>(AudioClipData::kResourcePath);
  // Without a table AudioClipDic stays empty and _AudioClipData null. The play methods allow for
  // both: they end up with a null clip and skip Play.
  if (!_AudioClipData) {
    engine::Log::Warning("MusicManager: no clip table; every sound stays silent");
    return;
  }
  for (const engine::AudioClipPtr& clip : _AudioClipData->audioClips) {
    if (!clip) continue;
    if (!AudioClipDic.emplace(clip->name, clip).second) {
      engine::Log::Warningf("MusicManager: two clips are named \"{}\"; the first one is played", clip->name);
    }
  }
  if (clipList.empty()) clipList = _AudioClipData->clipList;
}

void MusicManager::Start() {
  // This 0.2 equals kEngineVolume in engine_sound.cpp and has to be changed with it. The effects
  // gain is left out because UpdateEngineSound applies it each frame.
  targetVolume = isMuteEngineSound ? 0.0f : 0.2f;
  targetPitch = 1.0f;
}

void MusicManager::Update() {
  if (duplicate_) return;
  if (hasLoudSound) {
    countLoudSound += engine::Time::deltaTime();
    // Strictly more than the lockout: with frames of 0.5 s the third reaches 1.5 and still blocks,
    // the fourth lets go. The counter returns to zero so the next voice gets a full wait.
    if (countLoudSound > kLoudSoundLockout) {
      countLoudSound = 0.0f;
      hasLoudSound = false;
    }
  }
  UpdateEngineSound();
}

engine::AudioClipPtr MusicManager::FindClip(std::string_view clipName) const {
  auto it = AudioClipDic.find(clipName);
  return it == AudioClipDic.end() ? nullptr : it->second;
}

// With survives set the object outlives a scene change; otherwise it goes with its scene and the
// caller's reference tests empty, which is what makes the play methods create it again.
engine::AudioSource* MusicManager::CreateSourceObject(const char* objectName, bool survives) {
  engine::GameObject* go = engine::GameObject::Create(objectName);
  if (survives) engine::DontDestroyOnLoad(go);
  auto* source = go->AddComponent<engine::AudioSource>();
  // Families start their sources themselves; a re-enabled object must not replay.
  source->SetPlayOnAwake(false);
  // Every family made here is an effect except the two tunes, which set their own level.
  source->SetVolume(EffectsGain());
  return source;
}

engine::AudioSource* MusicManager::SourceOf(const engine::Ref<engine::GameObject>& object) const {
  engine::GameObject* go = object.Get();
  return go ? go->GetComponent<engine::AudioSource>() : nullptr;
}

// --- Music -----------------------------------------------------------------------------------

void MusicManager::PlayBkMusic() {
  if (!SoundOn()) return;
  if (!bkMusic) bkMusic = CreateSourceObject("BkMusic", false);
  bkMusic->SetClip(_AudioClipData ? _AudioClipData->_MainSceneBgm : nullptr);
  bkMusic->SetLoop(true);
  bkMusic->SetVolume(kBkMusicVolume * MusicGain());
  if (bkMusic->clip()) bkMusic->Play();
}

void MusicManager::StopBKMusic() {
  // No check of the sound switch: music already running must stop even after sound is turned off.
  if (bkMusic) bkMusic->Stop();
}

void MusicManager::PauseBKMusic() {
  if (bkMusic) bkMusic->Pause();
}

void MusicManager::PlayEvnMusic() {
  if (!SoundOn()) return;
  if (!evnMusic) evnMusic = CreateSourceObject("EvnMusic", false);
  evnMusic->SetClip(_AudioClipData ? _AudioClipData->GetGameSceneBgm() : nullptr);
  evnMusic->SetLoop(true);
  evnMusic->SetVolume(kEvnMusicVolume * MusicGain());
  if (evnMusic->clip()) evnMusic->Play();
}

void MusicManager::PlayOnEvnMusic() {
  // Resuming is starting too: sound switched off in the pause panel must stay off.
  if (!SoundOn()) return;
  if (evnMusic) evnMusic->UnPause();
}

void MusicManager::PauseEvnMusic() {
  if (evnMusic) evnMusic->Pause();
}

void MusicManager::StopEvnMusic() {
  if (evnMusic) evnMusic->Stop();
}

float MusicManager::MusicGain() { return settings::Current().musicVolume; }

float MusicManager::EffectsGain() { return settings::Current().effectsVolume; }

void MusicManager::ApplyVolumes() {
  // Computed from the base level, not the current volume, so repeated calls do not compound: a
  // setting of 0.5 gives 0.1 each time.
  if (bkMusic) bkMusic->SetVolume(kBkMusicVolume * MusicGain());
  if (evnMusic) evnMusic->SetVolume(kEvnMusicVolume * MusicGain());
  // The effects at full level follow at once; the one-off effects on "Sound" carry their
  // own level and end soon, so they take the new volume from their next play.
  const float effects = EffectsGain();
  // Sources not created yet or already gone come out as null and are skipped. The engine source is
  // absent because UpdateEngineSound scales it each frame.
  for (engine::AudioSource* s : {clickSound.Get(), characterSound.Get(), coinCountingSound.Get(),
                                 dangQiSpeedUpSound.Get(), SourceOf(brakeObj), SourceOf(gasObj),
                                 SourceOf(timeCounterObj), SourceOf(heartbeatObj)}) {
    if (s) s->SetVolume(effects);
  }
  // A silenced crowd stays silent until it is next started.
  if (cheerSound && cheerSound->volume() > 0.0f) cheerSound->SetVolume(effects);
}

void MusicManager::PlayClickSound() {
  if (!SoundOn()) return;
  if (!clickSound) clickSound = CreateSourceObject("ClickSound", true);
  clickSound->SetClip(FindClip("UI_Click_Button"));
  clickSound->SetLoop(false);
  if (clickSound->clip()) clickSound->Play();
}

// --- Effects -------------------------------------------------------------------------------------

void MusicManager::PlaySound(std::string_view clipName, bool loop, float volume) {
  if (clipName.empty()) return;
  if (!SoundOn()) {
    if (engine::AudioSource* first = SourceOf(soundObj)) first->Pause();
    return;
  }
  engine::AudioClipPtr clip = FindClip(clipName);
  if (!clip) {
    // Names come from level objects set up by hand; say which one is wrong.
    engine::Log::Warningf("MusicManager: no clip named \"{}\"", clipName);
    return;
  }
  PlaySound(clip, loop, volume);
}

void MusicManager::PlaySound(const engine::AudioClipPtr& clip, bool loop, float volume) {
  if (!SoundOn()) {
    if (engine::AudioSource* first = SourceOf(soundObj)) first->Pause();
    return;
  }
  if (!clip) return;
  if (!soundObj) soundObj = engine::GameObject::Create("Sound");
  // Effects overlap, so each gets its own source; they go when "Sound" goes with its scene.
  auto* source = soundObj->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetClip(clip);
  source->SetLoop(loop);
  // The caller's level is scaled, not replaced: 0.6 with an effects setting of 0.5 plays at 0.3.
  source->SetVolume(volume * EffectsGain());
  source->Play();
}

engine::AudioClipPtr MusicManager::ClipAt(int index) const {
  // Negative, too large and empty positions all give null with a warning, so callers need only
  // test the result.
  if (index < 0 || index >= static_cast<int>(clipList.size()) || !clipList[static_cast<size_t>(index)]) {
    engine::Log::Warningf("MusicManager: clip list has no clip at {}", index);
    return nullptr;
  }
  return clipList[static_cast<size_t>(index)];
}

void MusicManager::PlaySound(int index, bool loop, float volume) {
  if (!SoundOn()) return;
  // These indexes have levels of their own that override the caller's volume; others keep it.
  // Index 9 stands for a group and draws 9, 10 or 11, given that Range leaves out its upper bound.
  switch (index) {
    case 6: volume = 0.6f; break;
    case 19: volume = 0.3f; break;
    case 39:
    case 40: volume = 1.0f; break;
    case 9:
      index = engine::Random::Range(9, 12);
      volume = 1.0f;
      break;
    default: break;
  }
  if (engine::AudioClipPtr clip = ClipAt(index)) PlaySound(clip, loop, volume);
}

void MusicManager::PauseAuSound() {
  engine::AudioSource* first = SourceOf(soundObj);
  if (first && first->isPlaying()) first->Pause();
}

void MusicManager::UnPauseSound() {
  if (!SoundOn()) return;
  engine::AudioSource* first = SourceOf(soundObj);
  if (first && !first->isPlaying()) first->UnPause();
}

// Does not pause: looping ends, so the sound plays out its current pass and stops.
void MusicManager::PauseSound() {
  if (engine::AudioSource* first = SourceOf(soundObj)) first->SetLoop(false);
}

// --- Coin jingle -------------------------------------------------------------------------------------

void MusicManager::PlayCoinCountingSound(float duration, bool loop) {
  if (!SoundOn()) return;
  if (!coinCountingObj) coinCountingObj = engine::GameObject::Create("coinCounting");
  // A source per count, so back-to-back counts overlap rather than cut each other off.
  auto* source = coinCountingObj->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  coinCountingSound = source;
  source->SetClip(FindClip("UI_CoinCounting_Text"));
  source->SetLoop(loop);
  if (source->clip()) source->Play();
  // Remembers when this source is to be released. The due time uses the same duration as the
  // Invoke below, so the two come due together.
  pendingJingles_.push_back({source, gameObject().runtime().time().time + duration});
  Invoke("stopCoinCountingSound", duration);
}

void MusicManager::stopCoinCountingSound() {
  // Counts follow each other with the same duration, so the next jingle starts in the frame
  // the previous one's stop comes due: each stop must let go of its own jingle, not the newest.
  const double now = gameObject().runtime().time().time;
  bool released = false;
  for (auto it = pendingJingles_.begin(); it != pendingJingles_.end();) {
    // The small margin absorbs rounding between the due time and the clock. With jingles due at
    // 2.0 and 4.0, the call at 2.0 ends looping on the first and drops its entry; the second waits
    // for its own call.
    if (it->due <= now + 1e-6) {
      if (engine::AudioSource* s = it->source.Get()) s->SetLoop(false);
      it = pendingJingles_.erase(it);
      released = true;
    } else {
      ++it;
    }
  }
  // Reached when nothing is due, as in a call made before the time is up: the newest jingle is
  // then released early, and its entry stays until due.
  if (!released && coinCountingSound) coinCountingSound->SetLoop(false);
}

// --- Rider voices --------------------------------------------------------------------------------------

void MusicManager::PlayOnCharacterSource(const engine::AudioClipPtr& clip, bool loop) {
  if (!characterSound) characterSound = CreateSourceObject("CharacterSoundObj", true);
  characterSound->SetClip(clip);
  characterSound->SetLoop(loop);
  if (clip) characterSound->Play();
  // The lockout starts even when the clip is null, so StartVoice with an empty list also blocks
  // voices for the next 1.5 seconds.
  hasLoudSound = true;
}

void MusicManager::StartVoice(bool flight, bool loop) {
  if (!SoundOn() || hasLoudSound) return;
  engine::AudioClipPtr clip;
  if (_AudioClipData) {
    const bool female = GlobalValuesManager::gender != 0;
    if (flight) {
      clip = female ? _AudioClipData->Get_Fly_Female() : _AudioClipData->Get_Fly_Male();
    } else {
      clip = female ? _AudioClipData->Get_Flip_Female() : _AudioClipData->Get_Flip_Male();
    }
  }
  PlayOnCharacterSource(clip, loop);
}

void MusicManager::PlayFlipSound(bool loop) { StartVoice(/*flight=*/false, loop); }

void MusicManager::PlayFlySound(bool loop) { StartVoice(/*flight=*/true, loop); }

void MusicManager::PlayLoudSound(int index, bool loop) {
  if (!SoundOn() || hasLoudSound) return;
  const bool female = GlobalValuesManager::gender != 0;
  int slot = index;
  // Index 12 on a male rider alternates 12, 18, 12 and so on, starting at 12 while flipSoundChange
  // is false; a female rider gets 33. Index 13 becomes 36 for her. Other indexes pass through
  // unchanged.
  if (index == 12) {
    if (female) {
      slot = 33;
    } else {
      slot = flipSoundChange ? 18 : 12;
      flipSoundChange = !flipSoundChange;
    }
  } else if (index == 13) {
    slot = female ? 36 : 13;
  }
  engine::AudioClipPtr clip = ClipAt(slot);
  // Leaves before the lockout is set, so a missing clip does not block the next voice. The flip
  // alternation has advanced all the same.
  if (!clip) return;
  PlayOnCharacterSource(clip, loop);
}

void MusicManager::MutePlayerLoudSound() {
  // hasLoudSound is left alone: a voice cut short still holds back the next until the lockout runs
  // out.
  if (characterSound) characterSound->Stop();
}

void MusicManager::RestoreOriginalVolume() {
  if (!characterSound) return;
  characterSound->SetMute(false);
  characterSound->SetVolume(EffectsGain());
}

// --- Brake and gas -----------------------------------------------------------------------------------------

void MusicManager::PlayBrakeSound() {
  // Awake sets canPlayBrakeSound to false, so no brake sounds until it is set.
  if (!SoundOn() || !canPlayBrakeSound) return;
  // A brake that died with its scene unmuted leaves the flag set; it must not silence the
  // brake for the rest of the run.
  if (hasPlayBrakeSound && brakeObj) return;
  // The first start draws a clip and plays it once. Later ones reuse that source, unmute it and
  // loop, until the object goes with its scene.
  if (!brakeObj) {
    engine::AudioSource* source = CreateSourceObject("brakeObj", false);
    brakeObj = &source->gameObject();
    source->SetClip(_AudioClipData ? _AudioClipData->Get_Brake() : nullptr);
    source->SetLoop(false);
    if (source->clip()) source->Play();
  } else if (engine::AudioSource* source = SourceOf(brakeObj)) {
    source->SetMute(false);
    source->SetLoop(true);
    if (source->clip()) source->Play();
  }
  hasPlayBrakeSound = true;
}

void MusicManager::MuteBrakeSound() {
  if (!SoundOn()) return;
  engine::AudioSource* source = SourceOf(brakeObj);
  if (!source) return;
  // Muting leaves the source running; clearing the flag is what lets PlayBrakeSound start it
  // again.
  source->SetMute(true);
  hasPlayBrakeSound = false;
}

void MusicManager::PlayGasSound() {
  if (!SoundOn()) return;
  engine::AudioSource* source = SourceOf(gasObj);
  if (!source) {
    source = CreateSourceObject("gasObj", false);
    gasObj = &source->gameObject();
    source->SetClip(_AudioClipData ? _AudioClipData->Get_GasUP() : nullptr);
  } else {
    source->SetMute(false);
  }
  source->SetLoop(false);
  if (source->clip()) source->Play();
}

// --- Cheer -----------------------------------------------------------------------------------------------------

void MusicManager::PlayCheerSound() {
  if (!SoundOn()) return;
  if (!cheerSoundObj) {
    cheerSound = CreateSourceObject("cheerSoundObj", true);
    cheerSoundObj = &cheerSound->gameObject();
  }
  PlayCheerSound(cheerSoundObj.Get(), cheerSound.Get());
}

void MusicManager::PlayCheerSound(engine::GameObject* cheerObj, engine::AudioSource* source) {
  if (!SoundOn()) return;
  // The first object given is adopted, and others passed while it lives are ignored. It then also
  // serves later calls without arguments.
  if (!cheerSoundObj) {
    cheerSoundObj = cheerObj;
    cheerSound = source;
  }
  engine::Log::Info("播放庆祝音效");
  if (!cheerSound) return;
  cheerSound->SetClip(FindClip("SFX_Cheer"));
  cheerSound->SetLoop(false);
  // Undoes MuteCheerSound, which silences through the volume rather than the mute flag.
  cheerSound->SetVolume(EffectsGain());
  if (cheerSound->clip()) cheerSound->Play();
}

void MusicManager::MuteCheerSound() {
  engine::Log::Info("静音");
  if (!cheerSoundObj) {
    engine::Log::Error("cheerSoundObj为空");
    return;
  }
  if (!cheerSound) {
    engine::Log::Error("cheerSound为空");
    return;
  }
  cheerSound->SetVolume(0.0f);
}

// --- Clock, heartbeat, boost voice ----------------------------------------------------------------------------------

void MusicManager::PlayCountingSound() {
  if (!SoundOn()) return;
  engine::AudioSource* source = SourceOf(timeCounterObj);
  if (!source) {
    source = CreateSourceObject("TimeCounterSound", false);
    timeCounterObj = &source->gameObject();
    source->SetClip(FindClip("UI_Clock"));
  }
  // Set on each start because PauseCountingSound turns looping off. A mute is separate:
  // recoveyCounterSound lifts it, starting again does not.
  source->SetLoop(true);
  if (source->clip()) source->Play();
}

void MusicManager::PauseCountingSound() {
  if (engine::AudioSource* source = SourceOf(timeCounterObj)) source->SetLoop(false);
}

void MusicManager::MuteCounterSound() {
  if (engine::AudioSource* source = SourceOf(timeCounterObj)) source->SetMute(true);
}

void MusicManager::recoveyCounterSound() {
  if (engine::AudioSource* source = SourceOf(timeCounterObj)) source->SetMute(false);
}

// The heartbeat and the boost voice have objects but no clip yet: nothing calls them.
void MusicManager::PlayHeartbeat() {
  if (!SoundOn()) return;
  engine::AudioSource* source = SourceOf(heartbeatObj);
  if (!source) {
    source = CreateSourceObject("HeartbeatSound", false);
    heartbeatObj = &source->gameObject();
  }
  if (source->clip()) source->Play();
}

void MusicManager::PauseHeatbeat() {
  if (engine::AudioSource* source = SourceOf(heartbeatObj)) source->Pause();
}

void MusicManager::PlayDangQiSpeedUpSound() {
  if (!SoundOn()) return;
  if (!dangQiSpeedUpSound) dangQiSpeedUpSound = CreateSourceObject("dangQiSpeedUpSoundObj", true);
  dangQiSpeedUpSound->SetMute(false);
  if (dangQiSpeedUpSound->clip()) dangQiSpeedUpSound->Play();
}

void MusicManager::MuteDangQiSpeedUpSound() {
  if (dangQiSpeedUpSound) dangQiSpeedUpSound->SetMute(true);
}

// --- Start-up -------------------------------------------------------------------------------------------------------------

MusicManager* CreateMusicManager() {
  // Inactive objects count too, so a manager that is switched off is returned instead of joined by
  // a second one.
  if (auto* existing = engine::FindObjectOfType<MusicManager>(/*includeInactive=*/true)) return existing;
  engine::GameObject* go = engine::GameObject::Create("MusicManager");
  auto* manager = go->AddComponent<MusicManager>();
  engine::DontDestroyOnLoad(go);
  return manager;
}
