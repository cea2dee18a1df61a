/*
 * Starts the game from a known state for each test and moves it only when the test ticks the
 * runtime. A test registers its scenes on `rt`, loads one, runs frames, and then looks at the
 * scene's objects, the captured log or the trace file. The game's values, preferences, resources
 * and log sinks are static and outlive a test, so a test that changes them relies on SetUp and
 * TearDown to keep the next one unaffected.
 */
#pragma once

#include "content/register_content.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/render_service.h"
#include "game/sdk/kx_utils.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh run: a preference store holding only the language (Chinese, whatever this
// machine's locale), the built resources and content, a 1920×1080 screen, the log captured
// and a seeded generator. Scenes are registered by each test.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValuesManager::ResetStaticState();
    KxUtils::ResetStaticState();
    Finish::instance.Reset();
    // The reset has to come before the root and the content are set, or it would clear them again.
    engine::Resources::Reset();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    RegisterContent();
    content::scenes::RegisterSceneTemplates();
    engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
    engine::PlayerPrefs::SetString("Language", "zh");
    engine::Random::InitState(7);
    // Added before the runtime is made, so lines logged during its construction are caught too.
    log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    rt = std::make_unique<engine::Runtime>();
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
  }
  void TearDown() override {
    // The runtime goes first, while the log, resources and static values its objects may use are
    // still there.
    rt.reset();
    engine::Trace::Close();
    engine::Log::RemoveSink(log);
    engine::Resources::Reset();
    GlobalValuesManager::ResetStaticState();
    KxUtils::ResetStaticState();
    if (!traceFile.empty()) std::filesystem::remove(traceFile);
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) rt->Tick(dt);
  }
  // Frames until `done` holds (at most `limit`); returns how many it took.
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    // Returns 0 if `done` already holds. A result equal to `limit` does not tell whether `done`
    // held at the last frame or not at all, so check the condition itself.
    int n = 0;
    while (!done() && n < limit) {
      rt->Tick(1.0 / 60.0);
      ++n;
    }
    return n;
  }
  std::string ActiveScene() { return rt->activeScene().name(); }

  // The catalogue as start-up leaves it.
  void LoadCatalogue() {
    GlobalValuesManager::levelConfig = engine::Resources::Load<LevelConfig>("Configs/LevelConfig");
    ASSERT_TRUE(GlobalValuesManager::levelConfig);
    ASSERT_TRUE(GlobalValuesManager::levelConfig->LoadResources(false));
  }

  void OpenTrace() {
    traceFile = (std::filesystem::temp_directory_path() /
                 ("rampline_flow_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl"))
                    .string();
    ASSERT_TRUE(engine::Trace::Open(traceFile));
  }
  std::string TraceText() {
    // Closing first puts the buffered lines into the file. Later events are not recorded, so call
    // this after the last frame that matters.
    engine::Trace::Close();
    std::ifstream in(traceFile);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<engine::CaptureSink> log;
  std::string traceFile;
};
