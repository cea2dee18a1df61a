#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/register_content.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"

// What every riding test starts from: the game's content registered, silent audio, the
// game-state record fresh on the first garage bike and rider, the log captured, and a
// clock of 60 frames per second over 50 physics steps.
class RidingWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("RAMPLINE_AUDIO", "null", 1);
    engine::Resources::Reset();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    RegisterContent();
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    Finish::instance.Reset();
    // The record starts on the last garage models; tests choose their own.
    GlobalValuesManager::choseBike = 0;
    GlobalValuesManager::choseCharacter = 0;
    rt = std::make_unique<engine::Runtime>();
    log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
  }
  void TearDown() override {
    engine::Log::RemoveSink(log);
    rt.reset();
    engine::Resources::Reset();
    MusicManager::ResetStaticState();
    GlobalValuesManager::ResetStaticState();
    Finish::instance.Reset();
  }

  // Solid ground from x0 to x1 at height y (an edge, like the level terrain).
  engine::GameObject* Ground(float x0, float x1, float y = 0.0f, int layer = engine::Layers::Ground,
                             const char* name = "Ground") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    engine::EdgeCollider2DDef def;
    def.points = {{x0, y}, {x1, y}};
    def.friction = 0.6f;
    go->AddComponent<engine::EdgeCollider2D>(def);
    return go;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Tick(1.0 / 60);
  }
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Runs frame by frame until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      rt->Tick(1.0 / 60);
      if (done()) return true;
    }
    return false;
  }

  // A silent clip of `seconds`, named like a shipped one.
  static engine::AudioClipPtr SilentClip(const std::string& name, double seconds) {
    const int rate = 8000;
    return engine::AudioClip::FromPcm(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 900), 1,
                                      rate);
  }
  // A sound manager over `table`, sound switched on, after its first frame.
  MusicManager* MusicWith(std::shared_ptr<AudioClipData> table) {
    GlobalValuesManager::soundOn = true;
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), std::move(table));
    MusicManager* m = CreateMusicManager();
    Frames(1);
    return m;
  }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<engine::CaptureSink> log;
};
