#pragma once

// A flat riding world with the player's (or an AI rider's) real assembly, and level objects
// placed from the same JSON a level document holds, so every test goes through the
// document types, the contacts and the physics step.

#include "tests/game/riding/riding_world.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/platform/template_document.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class ForceObjectTest : public RidingWorldTest {
 protected:
  void SetUp() override {
    RidingWorldTest::SetUp();
    Ground(-60.0f, 400.0f);
  }

  // Reads `doc` (the object tree of a document) as "Test/<name>" and places an instance.
  engine::GameObject* Place(const nlohmann::json& doc, const std::string& name = "Objects") {
    std::string error;
    auto templ = engine::ParseTemplateDocument("Test/" + name, doc.dump(), engine::ComponentRegistry::Global(), error);
    EXPECT_TRUE(templ) << error;
    if (!templ) return nullptr;
    templates_.push_back(templ);
    return engine::Instantiate(*templ);
  }
  // One object of the placed tree by its path below the instance.
  static engine::GameObject* Part(engine::GameObject* placed, const std::string& path) {
    engine::Transform* t = placed ? placed->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  static T* Of(engine::GameObject* placed, const std::string& path) {
    engine::GameObject* go = Part(placed, path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // The player's assembly at `x`, settled on its wheels.
  BikeAndCharacter* Player(float x = 0.0f) { return Rider("BikeAndCharacter", x); }
  // An AI rider that does not drive itself.
  BikeAndCharacter* Ai(float x = 0.0f) {
    BikeAndCharacter* r = AiInAir(x, 1.5f);
    Run(1.0);
    return r;
  }
  // The assembly at (x, y); settled on the ground for a second unless `settle` is false.
  BikeAndCharacter* Rider(const std::string& path, float x, float y = 1.5f, bool settle = true) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(templ) << path;
    if (!templ) return nullptr;
    engine::GameObject* root = engine::Instantiate(*templ, {x, y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (settle) Run(1.0);
    return root->GetComponent<BikeAndCharacter>();
  }
  // The player's assembly in the air at (x, y), not settled.
  BikeAndCharacter* PlayerInAir(float x, float y) { return Rider("BikeAndCharacter", x, y, false); }
  BikeAndCharacter* AiInAir(float x, float y) {
    BikeAndCharacter* r = Rider("Prefabs/Riders/EnemyBlue", x, y, false);
    if (r) r->isStop = true;
    return r;
  }
  // One physics step per tick.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt->Tick(kStepSeconds);
  }
  static constexpr double kStepSeconds = 0.02;
  static constexpr float kGravity = 9.81f;
  static Bike* BikeOf(BikeAndCharacter* r) { return r ? r->Bike.Get() : nullptr; }
  static engine::Rigidbody2D* FrameOf(BikeAndCharacter* r) {
    Bike* b = BikeOf(r);
    return b ? b->BikeBody.Get() : nullptr;
  }

  // Mass and momentum of every body of a rider (bike and rider parts).
  static float Mass(BikeAndCharacter* r) {
    float m = 0.0f;
    for (auto* b : r->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) m += b->mass();
    return m;
  }
  static glm::vec2 Momentum(BikeAndCharacter* r) {
    glm::vec2 p(0.0f);
    for (auto* b : r->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) p += b->mass() * b->velocity();
    return p;
  }
  static glm::vec2 CentreVelocity(BikeAndCharacter* r) { return Momentum(r) / Mass(r); }
  static glm::vec2 CentreOfMass(BikeAndCharacter* r) {
    glm::vec2 c(0.0f);
    for (auto* b : r->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) c += b->mass() * b->worldCenterOfMass();
    return c / Mass(r);
  }
  // Sets every body of the rider rolling at `speed` along x, wheels turning to match.
  static void Roll(BikeAndCharacter* r, float speed) {
    for (auto* b : r->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) b->SetVelocity({speed, 0.0f});
    Bike* bike = BikeOf(r);
    for (auto* wheel : {bike->FrontWheelBody.Get(), bike->BackWheelBody.Get()}) {
      // A 0.45 tyre on a 1.5 root: radius 0.675 m; clockwise for +x.
      if (wheel) wheel->SetAngularVelocity(-engine::RadToDeg(speed / 0.675f));
    }
  }
  static float FrameX(BikeAndCharacter* r) { return FrameOf(r)->position().x; }

  // A sound manager whose table holds silent clips under the names the objects play.
  MusicManager* Music() {
    auto table = std::make_shared<AudioClipData>();
    for (const char* name : {"SFX_SpeedUp", "SFX_Spring", "SFX_LiftUP", "SFX_Pass_FireRing"}) {
      table->audioClips.push_back(SilentClip(name, 0.5));
    }
    return MusicWith(std::move(table));
  }
  // Clip names and volumes of the effects started on "Sound", in order.
  static std::vector<std::pair<std::string, float>> SoundsPlayed() {
    std::vector<std::pair<std::string, float>> out;
    if (engine::GameObject* go = engine::GameObject::Find("Sound")) {
      for (auto* s : go->GetComponents<engine::AudioSource>()) out.emplace_back(s->clip() ? s->clip()->name : "", s->volume());
    }
    return out;
  }

  std::vector<std::shared_ptr<engine::Template>> templates_;
};
