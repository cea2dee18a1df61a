#pragma once

// A world for the hazards: the riding world (content registered, silent audio, a fresh
// game record), solid ground, the level UI hub the death sequence talks to, a sound
// manager whose effects can be listened to, and hazards placed from level-document text,
// the way a level file places them.

#include <string>
#include <vector>

#include "../riding/rider_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/template_document.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/acanthosphere.h"
#include "game/level_objects/barrel.h"
#include "game/level_objects/brickthorns.h"
#include "game/level_objects/gear.h"
#include "game/level_objects/rotate_icon.h"
#include "game/level_objects/saw_blade.h"
#include "game/level_objects/stone.h"
#include "game/flow/ui_manager.h"

class HazardTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    Ground(-60, 400, 0);
  }
  // A new world for the next case of a table: runtime, game record, sound manager, ground.
  void Restart() {
    rt = std::make_unique<engine::Runtime>();
    GlobalValuesManager::ResetStaticState();
    GlobalValuesManager::choseBike = 0;
    GlobalValuesManager::choseCharacter = 0;
    MusicManager::ResetStaticState();
    Finish::instance.Reset();
    log->Clear();
    hud = revive = nullptr;
    Ground(-60, 400, 0);
  }

  // The level UI hub on "Canvas" with a HUD and a closed revive panel.
  void LevelUi() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* hub = canvas->AddComponent<UIManager>();
    hud = engine::GameObject::Create("InputPanel", &canvas->transform());
    revive = engine::GameObject::Create("RevivePanel", &canvas->transform());
    revive->SetActive(false);
    hub->inputPanel = hud;
    hub->RevivePanel = revive;
  }

  // A sound manager with silent clips named like the shipped ones.
  MusicManager* Sounds() {
    auto table = std::make_shared<AudioClipData>();
    for (const char* name : {"SFX_GameOver", "SFX_Explosion", "SFX_StoneDown", "SFX_RotatingDevice"}) {
      table->audioClips.push_back(SilentClip(name, 3.0));
    }
    table->_Dead_Male = {SilentClip("Voice_Male_Dead", 1.2)};
    table->_Dead_Female = {SilentClip("Voice_Female_Dead", 1.2)};
    return MusicWith(std::move(table));
  }
  // Effect sources on "Sound" playing `clip`, and their volumes.
  static std::vector<float> Played(const std::string& clip) {
    std::vector<float> volumes;
    if (engine::GameObject* go = engine::GameObject::Find("Sound")) {
      for (auto* s : go->GetComponents<engine::AudioSource>()) {
        if (s->clip() && s->clip()->name == clip) volumes.push_back(s->volume());
      }
    }
    return volumes;
  }
  static int Count(const std::string& clip) { return static_cast<int>(Played(clip).size()); }

  // Objects written as in a level document (the "children" of its root), built as a level
  // builds them; returns the instance's root. A document that does not read fails the test.
  engine::GameObject* Place(const std::string& children) {
    std::string error;
    auto templ = engine::ParseTemplateDocument("Prefabs/Test/Hazards", "{\"children\": [" + children + "]}",
                                               engine::ComponentRegistry::Global(), error);
    EXPECT_TRUE(templ) << error;
    return templ ? engine::Instantiate(*templ) : nullptr;
  }
  template <class T>
  static T* Get(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  static engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }

  // A loose box of `layer` let go at `at` (moving at `velocity`): something that falls or
  // flies into a hazard through the physics, not the player unless the layer says so.
  engine::GameObject* Probe(int layer, glm::vec2 at, glm::vec2 velocity = {0.0f, 0.0f}, const char* name = "Probe",
                            glm::vec2 size = {0.6f, 0.6f}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition({at.x, at.y, 0.0f});
    engine::Rigidbody2DDef body;
    body.mass = 20.0f;
    body.velocity = velocity;
    go->AddComponent<engine::Rigidbody2D>(body);
    engine::BoxCollider2DDef box;
    box.size = size;
    go->AddComponent<engine::BoxCollider2D>(box);
    return go;
  }

  // The player's assembly riding on the throttle from `x`.
  BikeAndCharacter* RidePlayer(float x = 0.0f) {
    BikeAndCharacter* root = RootOf(SpawnPlayer({x, 1.5f}));
    GlobalValuesManager::isSpeedUp = true;
    return root;
  }
  // An AI rider (always on the throttle) from `x`.
  BikeAndCharacter* RideAi(float x = 0.0f) { return RootOf(Spawn("Prefabs/Riders/EnemyBlue", {x, 1.5f})); }

  static bool RiderOn(BikeAndCharacter* root) {
    return root && root->Character && root->Character->IsConnectedToBike();
  }

  engine::GameObject* hud = nullptr;
  engine::GameObject* revive = nullptr;
};
