/*
 * Gives audio tests a small running game on the null audio backend, with a table of synthetic
 * clips. SetUp prepares the runtime, scenes and table but no manager. A test may first change the
 * table, then calls Boot to register it and create the MusicManager, and moves time on with Frames
 * or Run. The lookup helpers find audio sources by object name, so tests can inspect what the
 * manager created.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"

// A silent mono clip of the given length; the null backend plays it on the virtual clock.
inline engine::AudioClipPtr TestClip(const std::string& name, double seconds) {
  const int rate = 8000;
  // Rounds instead of truncating, so a product just below a whole number does not lose a frame.
  // 0.25 s gives 2000 frames.
  const auto frames = static_cast<size_t>(std::lround(seconds * rate));
  return engine::AudioClip::FromPcm(name, std::vector<std::int16_t>(frames, 1200), 1, rate);
}

// Null clips become "<null>" instead of being skipped, so a comparison also checks positions.
inline std::vector<std::string> ClipNames(const std::vector<engine::AudioClipPtr>& clips) {
  std::vector<std::string> out;
  for (const auto& c : clips) out.push_back(c ? c->name : "<null>");
  return out;
}

// A run of the game with the sound manager on its start-up object, a small clip table of
// synthetic clips, sound switched on and two scenes to move between.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("RAMPLINE_AUDIO", "null", 1);
    // Resources and both managers keep static state across tests, so it is cleared here as well as
    // in TearDown.
    engine::Resources::Reset();
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    GlobalValuesManager::soundOn = true;
    rt = std::make_unique<engine::Runtime>();
    // Opened up front so its start-up line is not in the logs tests read.
    rt->GetService<engine::AudioService>();
    rt->RegisterScene("Main", [](engine::Scene&) {});
    rt->RegisterScene("Game", [](engine::Scene&) {});
    table = StandardTable();
  }
  void TearDown() override {
    // The runtime goes first, so its objects are torn down while the state they may use is still
    // in place.
    rt.reset();
    engine::Resources::Reset();
    MusicManager::ResetStaticState();
    GlobalValuesManager::ResetStaticState();
  }

  // Builds new clips on each call, so a test can alter its table without affecting others.
  static std::shared_ptr<AudioClipData> StandardTable() {
    auto t = std::make_shared<AudioClipData>();
    t->_MainSceneBgm = TestClip("BGM_Main", 10.0);
    t->_GameSceneBgm = {TestClip("BGM_Ride", 10.0)};
    t->audioClips = {TestClip("UI_Click_Button", 0.1),   TestClip("SFX_Explosion", 1.0),
                     TestClip("SFX_Cheer", 2.0),         TestClip("UI_CoinCounting_Text", 0.5),
                     TestClip("UI_Clock", 1.0),          TestClip("SFX_Machine_Loop", 1.0)};
    t->_Flip_Male = {TestClip("Voice_Male_Flip", 3.0)};
    t->_Flip_Female = {TestClip("Voice_Female_Flip", 3.0)};
    t->_Fly_Male = {TestClip("Voice_Male_Fly", 3.0)};
    t->_Fly_Female = {TestClip("Voice_Female_Fly", 3.0)};
    t->_Brake = {TestClip("Bike_Brake", 1.0)};
    t->_GasUP = {TestClip("Bike_GasUP", 0.5)};
    // Two clips, so that tests can tell one random draw from another.
    t->_Drive = {TestClip("Bike_Drive_1", 2.0), TestClip("Bike_Drive_2", 2.0)};
    for (int i = 0; i <= 40; ++i) t->clipList.push_back(TestClip("Slot_" + std::to_string(i), 1.0));
    return t;
  }

  // Creates the manager as the start-up scene does and runs its first frame.
  MusicManager* Boot() {
    // Clearing the table before this call starts the manager without a registered one.
    if (table) engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), table);
    manager = CreateMusicManager();
    Frames(1);
    return manager;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Tick(1.0 / 60);
  }
  // Rounds to whole frames of 1/60 s, so 0.25 s runs 15 frames.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  void LoadScene(const char* name) {
    rt->LoadScene(name);
    Frames(1);
  }

  int PlayingVoices() { return rt->GetService<engine::AudioService>().playingVoiceCount(); }

  static engine::GameObject* Object(const char* name) { return engine::GameObject::Find(name); }
  static std::vector<engine::AudioSource*> Sources(const char* objectName) {
    engine::GameObject* go = Object(objectName);
    return go ? go->GetComponents<engine::AudioSource>() : std::vector<engine::AudioSource*>{};
  }
  static engine::AudioSource* Source(const char* objectName) {
    auto all = Sources(objectName);
    return all.empty() ? nullptr : all.front();
  }
  static std::string ClipOf(const engine::AudioSource* s) { return s && s->clip() ? s->clip()->name : "<none>"; }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<AudioClipData> table;
  // Null until Boot. The runtime owns the object, so the pointer is not valid after TearDown
  // resets it.
  MusicManager* manager = nullptr;
};
