#pragma once

// A solo level's UI with its results pieces, a follow camera, and a finish line that a
// bare player shape can be pushed through.

#include "../hud/hud_fixture.h"

#include "engine/physics/box_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "game/results/end_loading_panel.h"
#include "game/results/finish.h"
#include "game/results/finish_panel.h"
#include "game/camera/camera2d_new.h"

inline const std::string kResults = kCanvas + "/FinishPanel";
inline const std::string kProgress = kCanvas + "/EndLoadingPanel";
inline const std::string kBanner = kCanvas + "/CaidaiPanel";

class ResultsTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    Finish::instance.Reset();
    auto table = ClipTable();
    for (const char* clip : {"SFX_Fireworks", "SFX_Salute", "SFX_GameWin", "UI_Star", "SFX_Count", "SFX_Unlock"}) {
      table->audioClips.push_back(Clip(clip, 0.3));
    }
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), table);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    LevelUiTest::TearDown();
  }

  // The level's UI with the catalogue loaded, so pass times come from the shipped table.
  void SoloLevel(int level) {
    GlobalValuesManager::levelConfig = engine::Resources::Load<LevelConfig>("Configs/LevelConfig");
    ASSERT_TRUE(GlobalValuesManager::levelConfig);
    ASSERT_TRUE(GlobalValuesManager::levelConfig->LoadResources(false));
    BootServices();
    GlobalValuesManager::unlockLevel = level;
    Level(level);
  }
  Camera2DNew* Camera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* follow = cam->AddComponent<Camera2DNew>();
    follow->cameraToMove = cam;
    return follow;
  }
  // A finish line with two firework objects and an animator below it, as documents make it.
  Finish* Line() {
    engine::GameObject* go = engine::GameObject::Create("Finish");
    go->transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto* line = go->AddComponent<Finish>();
    for (const char* name : {"FireL", "FireR"}) {
      engine::GameObject* fire = engine::GameObject::Create(name, &go->transform());
      fire->SetActive(false);
      line->fires.emplace_back(fire);
    }
    engine::GameObject* gate = engine::GameObject::Create("Gate", &go->transform());
    auto* anim = gate->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f);
    anim->SetEnabled(false);
    line->delayTime = 1.0f;
    return line;
  }
  // A shape of the player's (or an AI rider's) bike under `parentPath`-like nesting.
  engine::Collider2D* Shape(int layer, const std::string& rootName = "BikeAndCharacter") {
    engine::GameObject* root = engine::GameObject::Create(rootName);
    engine::GameObject* bike = engine::GameObject::Create("Bike", &root->transform());
    engine::GameObject* shape = engine::GameObject::Create("BodyCollider", &bike->transform());
    shape->SetLayer(layer);
    auto* box = shape->AddComponent<engine::BoxCollider2D>();
    return box;
  }
  std::string Text(const std::string& path) {
    auto* t = Get<engine::Text>(path);
    return t ? t->text : "<missing " + path + ">";
  }
  FinishPanel* Results() { return Get<FinishPanel>(kResults); }
  // The results switched on for a run of `seconds` with `flips` flips, as the progress
  // screen does it.
  FinishPanel* ShowResults(float seconds, int flips) {
    GlobalValuesManager::flips = flips;
    FinishPanel* panel = Results();
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    panel->totalTime = seconds;
    panel->gameObject().SetActive(true);
    Frames(1);
    return panel;
  }
  std::string ActiveSceneName() { return rt->activeScene().name(); }
  int StoredInt(const char* key) { return engine::PlayerPrefs::GetInt(key, -1); }
};
