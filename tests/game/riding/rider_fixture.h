#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "riding_world.h"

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
class RiderTest : public RidingWorldTest {
 protected:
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

  // A sound manager with a clip table of silent clips named like the shipped ones.
  MusicManager* Music() {
    auto table = std::make_shared<AudioClipData>();
    table->audioClips = {SilentClip("SFX_GameOver", 1.5), SilentClip("SFX_Explosion", 1.0)};
    table->_Dead_Male = {SilentClip("Voice_Male_Dead", 1.2)};
    table->_Dead_Female = {SilentClip("Voice_Female_Dead", 1.2)};
    return MusicWith(std::move(table));
  }
  // Clip names of the effect sources on "Sound", in the order they started.
  static std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    if (engine::GameObject* go = engine::GameObject::Find("Sound")) {
      for (auto* s : go->GetComponents<engine::AudioSource>()) out.push_back(s->clip() ? s->clip()->name : "<none>");
    }
    return out;
  }

};

inline float AngleOf(const engine::GameObject& go) {
  float z = go.transform().eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}
