#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/register_content.h"
#include "content/riders/assembly_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/riding/head_collison_even.h"
#include "game/riding/skin_manager.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"

// A riding test world: the game's content registered, a level-ground strip on the ground
// layer, and helpers to make assemblies and run the clock. The sound manager is only made
// by tests that listen to it.
class RiderTest : public ::testing::Test {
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
  // A solid box, e.g. a wall.
  engine::GameObject* Box(glm::vec2 centre, glm::vec2 size, int layer = engine::Layers::Ground,
                          const char* name = "Wall") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition({centre.x, centre.y, 0.0f});
    engine::BoxCollider2DDef def;
    def.size = size;
    go->AddComponent<engine::BoxCollider2D>(def);
    return go;
  }

  engine::GameObject* Spawn(const std::string& path, glm::vec2 at) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(templ) << path;
    if (!templ) return nullptr;
    return engine::Instantiate(*templ, {at.x, at.y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  engine::GameObject* SpawnPlayer(glm::vec2 at = {0.0f, 1.5f}) { return Spawn("BikeAndCharacter", at); }

  static BikeAndCharacter* RootOf(engine::GameObject* go) { return go ? go->GetComponent<BikeAndCharacter>() : nullptr; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Tick(1.0 / 60);
  }
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Runs until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      rt->Tick(1.0 / 60);
      if (done()) return true;
    }
    return false;
  }

  // A sound manager with a clip table of silent clips named like the shipped ones.
  MusicManager* Music() {
    GlobalValuesManager::soundOn = true;
    auto clip = [](const char* name, double seconds) {
      const int rate = 8000;
      return engine::AudioClip::FromPcm(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 900), 1,
                                        rate);
    };
    auto table = std::make_shared<AudioClipData>();
    table->audioClips = {clip("SFX_GameOver", 1.5), clip("SFX_Explosion", 1.0)};
    table->_Dead_Male = {clip("Voice_Male_Dead", 1.2)};
    table->_Dead_Female = {clip("Voice_Female_Dead", 1.2)};
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), table);
    MusicManager* m = CreateMusicManager();
    Frames(1);
    return m;
  }
  // Clip names of the effect sources on "Sound", in the order they started.
  static std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    if (engine::GameObject* go = engine::GameObject::Find("Sound")) {
      for (auto* s : go->GetComponents<engine::AudioSource>()) out.push_back(s->clip() ? s->clip()->name : "<none>");
    }
    return out;
  }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<engine::CaptureSink> log;
};

inline float AngleOf(const engine::GameObject& go) {
  float z = go.transform().eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}
