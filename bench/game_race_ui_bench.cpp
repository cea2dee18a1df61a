#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/register_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/render/render_service.h"
#include "engine/ui/text.h"
#include "game/race/rank_mgr.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

// The race's UI over a race: the standings refreshing twenty times a second, the progress
// markers, the HUD and the countdown, laid out and gathered for drawing every frame, for
// 60 s of game time at 60 frames a second. The five riders are stand-ins moved each frame
// (no physics), overtaking one another all the way, so every refresh reorders the rows and
// loads fresh portraits. Set-up is not timed.

namespace {

constexpr double kGameSeconds = 60.0;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kRiders[] = {"BikeAndCharacter", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};

std::string ResourceRoot() {
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  for (const auto& candidate : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "resources";
}

void BM_RaceUi60s(benchmark::State& state) {
  setenv("RAMPLINE_AUDIO", "null", 1);
  engine::Log::SetStderrEnabled(false);
  engine::Resources::Reset();
  engine::Resources::SetRoot(ResourceRoot());
  RegisterContent();
  const int frames = static_cast<int>(std::lround(kGameSeconds / kFrame));
  std::string leader;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalValuesManager::ResetStaticState();
    Finish::instance.Reset();
    GlobalValuesManager::isBattle = true;
    auto rt = std::make_unique<engine::Runtime>();
    // The UI is gathered as a window would draw it.
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
    engine::GameObject* bikes[5];
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* root = engine::GameObject::Create(kRiders[i]);
      bikes[i] = engine::GameObject::Create("Bike", &root->transform());
    }
    engine::GameObject* line = engine::GameObject::Create("Finish");
    line->transform().SetPosition({580.0f, 0.0f, 0.0f});
    line->AddComponent<Finish>();
    auto templ = engine::Resources::Load<engine::Template>(LevelConfig::PVE_ROOT_PATH);
    if (!templ) {
      state.SkipWithError("no race UI root");
      break;
    }
    rt->Instantiate(*templ);
    RankMgr* ranks = engine::FindObjectOfType<RankMgr>(true);
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) {
      const float t = static_cast<float>(f * kFrame);
      for (int i = 0; i < 5; ++i) {
        // Each rider surges and falls back on its own beat.
        const float x = 9.0f * t + 6.0f * std::sin(t * (0.7f + 0.3f * static_cast<float>(i)) + static_cast<float>(i));
        bikes[i]->transform().SetPosition({x, 0.0f, 0.0f});
      }
      rt->Tick(kFrame);
    }
    state.PauseTiming();
    leader = ranks && ranks->textSum[0] ? ranks->textSum[0]->text : "";
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.SetLabel("leader at the end: " + leader);
  engine::Resources::Reset();
  GlobalValuesManager::ResetStaticState();
}

}  // namespace

BENCHMARK(BM_RaceUi60s)->Unit(benchmark::kMillisecond)->Iterations(3);
