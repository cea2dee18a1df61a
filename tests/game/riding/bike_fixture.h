#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "riding_world.h"

#include "content/register_content.h"
#include "content/riders/bike_content.h"
#include "content/riders/bike_model.h"
#include "content/riders/bike_sandbox.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_config.h"
#include "game/riding/ground_touch_trigger.h"
#include "game/state/global_values_manager.h"

// A bike on the tuning rig: the game's content and the bike's registered, the rig's flat
// strip, kicker and wall, and a rider-and-bike (the stand-in rider) the test drives through
// the HUD flags. Time runs at 60 frames per second, physics at 50 steps.
class BikeTest : public RidingWorldTest {
 protected:
  void SetUp() override {
    RidingWorldTest::SetUp();
    content::riders::RegisterBikeContent();
  }

  // The rig; call before Rider so the ground exists when the bike wakes.
  void Rig(const content::riders::BikeRigLayout& l = {}) {
    layout = l;
    content::riders::BuildBikeRig(layout);
  }
  // A rider-and-bike with garage bike `model` (0-based), wheels `height` above the ground:
  // the rig's stand-in rider, or with `gameRider` the game's "BikeAndCharacter" assembly.
  Bike* Rider(float x = 0.0f, float height = 0.05f, int model = 0, std::shared_ptr<BikeConfig> config = nullptr) {
    if (gameRider) {
      // The game's own assembly, dressed in garage bike `model` and riding its tuning.
      auto templ = engine::Resources::Load<engine::Template>("BikeAndCharacter");
      if (!templ) return nullptr;
      GlobalValuesManager::choseBike = model;
      root = engine::Instantiate(*templ, {x, height, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      bike = root->transform().Find("Bike")->gameObject().GetComponent<Bike>();
      return bike;
    }
    content::riders::RigRiderOptions o;
    o.model = model;
    o.bike.config = config ? config : engine::Resources::Load<BikeConfig>(BikeConfig::ResourcePath(model));
    o.bike.perModelConfigs = false;
    root = content::riders::BuildRigRider({x, height}, o);
    bike = root->transform().Find("Bike")->gameObject().GetComponent<Bike>();
    return bike;
  }

  // Lets the bike settle on its wheels.
  void Settle() { Run(1.0); }

  static void Hud(bool throttle, bool brake = false, bool leanForward = false, bool leanBack = false,
                  bool boost = false) {
    GlobalValuesManager::isSpeedUp = throttle;
    GlobalValuesManager::IsBraking = brake;
    GlobalValuesManager::IsRotatingCW = leanForward;
    GlobalValuesManager::IsRotatingCCW = leanBack;
    GlobalValuesManager::IsGas = boost;
  }

  glm::vec2 Position() const {
    const glm::vec3 p = bike->transform().position();
    return {p.x, p.y};
  }
  // Frame angle in -180..180, counter-clockwise (nose up) positive.
  float Angle() const { return bike->SlopeInDegrees(); }
  engine::Rigidbody2D& Frame() const { return *bike->BikeBody; }
  glm::vec2 WheelPos(bool front) const {
    const glm::vec3 p = (front ? bike->FrontWheel : bike->BackWheel)->transform().position();
    return {p.x, p.y};
  }
  // The rider's head on the ground: the stand-in's helmet touching it, or the game rider's
  // head-hit line.
  bool HeadDown() const {
    if (gameRider) return log->Contains("撞到头了");
    engine::Collider2D* head = content::riders::RigRiderHead(*root);
    return head && head->IsTouchingLayers(engine::LayerMask::Of(engine::Layers::Ground));
  }

  // A sound manager with silent clips named like the shipped ones, sound switched on.
  MusicManager* Music() {
    auto table = std::make_shared<AudioClipData>();
    table->_Grass = {SilentClip("Land_Grass", 0.4)};
    table->_Snow = {SilentClip("Land_Snow", 0.4)};
    table->_Sand = {SilentClip("Land_Sand", 0.4)};
    table->_Volcanic = {SilentClip("Land_Volcanic", 0.4)};
    table->_Beach = {SilentClip("Land_Beach", 0.4)};
    table->_Wood_Touch = {SilentClip("Land_Wood", 0.4)};
    table->_Matel_Touch = {SilentClip("Land_Metal", 0.4)};
    table->_EngineUP = {SilentClip("Bike_EngineUP", 3.0)};
    table->_Drive = {SilentClip("Bike_Drive", 2.0)};
    table->_Flip_Male = {SilentClip("Voice_Male_Flip", 1.0)};
    table->_Flip_Female = {SilentClip("Voice_Female_Flip", 1.0)};
    for (int i = 0; i <= 40; ++i) table->clipList.push_back(SilentClip("Slot_" + std::to_string(i), 0.5));
    return MusicWith(std::move(table));
  }
  // Clip names and volumes of the effect sources on "Sound", in the order they started.
  struct Played {
    std::string clip;
    float volume;
  };
  static std::vector<Played> SoundsPlayed() {
    std::vector<Played> out;
    if (engine::GameObject* go = engine::GameObject::Find("Sound")) {
      for (auto* s : go->GetComponents<engine::AudioSource>()) {
        out.push_back({s->clip() ? s->clip()->name : "<none>", s->volume()});
      }
    }
    return out;
  }

  content::riders::BikeRigLayout layout;
  engine::GameObject* root = nullptr;
  Bike* bike = nullptr;
  bool gameRider = false;
};
