#pragma once

// A solo level's UI with the player's rider at the world origin (the placement the
// checkpoint conversion assumes), a follow camera and a checkpoint.

#include "../hud/hud_fixture.h"

#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "game/checkpoints/revive_panel.h"
#include "game/checkpoints/revive_point.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/camera/camera2d_new.h"
#include "game/flow/ui_manager.h"

inline const std::string kRevive = kCanvas + "/RevivePanel";

class ReviveTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    auto table = ClipTable();
    table->audioClips.push_back(Clip("SFX_Pass_CheckPoint", 0.5));
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), table);
  }
  engine::GameObject* Camera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* follow = cam->AddComponent<Camera2DNew>();
    follow->cameraToMove = cam;
    return cam;
  }
  engine::GameObject* SpawnRider(const std::string& path, glm::vec2 at) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(templ) << path;
    return templ ? rt->Instantiate(*templ, {at.x, at.y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
  }
  // A checkpoint with its two lamps, as a level document places it.
  RevivePoint* Checkpoint(glm::vec2 at) {
    engine::GameObject* go = engine::GameObject::Create("RevivePoint");
    go->transform().SetPosition({at.x, at.y, 0.0f});
    auto* point = go->AddComponent<RevivePoint>();
    engine::GameObject* green = engine::GameObject::Create("GreenLight", &go->transform());
    green->SetActive(false);
    point->GreenLight = green;
    point->YellowLight = engine::GameObject::Create("YellowLight", &go->transform());
    return point;
  }
  // The frame's shape of the bike of `rider`, on a child of the object carrying the `Bike`.
  static engine::Collider2D* BikeCollider(engine::GameObject* rider) {
    engine::Transform* shape = rider ? rider->transform().Find("Bike/BodyCollider") : nullptr;
    return shape ? shape->gameObject().GetComponent<engine::Collider2D>() : nullptr;
  }
  static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};
