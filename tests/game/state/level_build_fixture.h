#pragma once

// The level catalogue loaded from the shipped resources and a "GameRoot" that owns the
// build routine the way the "Game" scene's root does.

#include "content/register_content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class BuildHost : public engine::Component {
 public:
  engine::RoutineHandle Run(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
};

class LevelBuildFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValuesManager::ResetStaticState();
    Finish::instance.Reset();
    engine::Resources::Reset();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    RegisterContent();
    rt = std::make_unique<engine::Runtime>();
    config = engine::Resources::Load<LevelConfig>("Configs/LevelConfig");
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->LoadResources(false));
    gameRoot = engine::GameObject::Create("GameRoot");
    host = gameRoot->AddComponent<BuildHost>();
  }
  void TearDown() override {
    rt.reset();
    Finish::instance.Reset();
    engine::Resources::Reset();
    GlobalValuesManager::ResetStaticState();
  }

  // Runs the solo build of level `id` under `parent` to its end; returns the frames it took.
  int BuildLevel(int id, engine::Transform* parent) {
    const engine::RoutineHandle h = host->Run(config->InitLevelByIdAsync(id, parent));
    int frames = 0;
    while (rt->IsRoutineRunning(h) && frames < 30) {
      rt->Tick(1.0 / 60);
      ++frames;
    }
    EXPECT_FALSE(rt->IsRoutineRunning(h));
    return frames;
  }
  static engine::GameObject* Child(engine::GameObject& parent, const std::string& path) {
    engine::Transform* t = parent.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<LevelConfig> config;
  engine::GameObject* gameRoot = nullptr;
  BuildHost* host = nullptr;
};
