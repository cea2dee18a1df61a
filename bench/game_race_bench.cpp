#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/register_content.h"
#include "content/riders/assembly_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "engine/render/render_service.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/state/camera2d_new.h"
#include "game/state/global_values_manager.h"

// A race as the game runs it headless: the player's assembly and the four AI assemblies on a
// 2.5 km rolling track, all throttling, for 60 s of game time at 60 frames a second through
// the whole frame loop (input mapping, poses, bikes, physics, contacts, the follow camera,
// the null renderer gathering every mesh). Set-up is not timed. Peak resident memory of the
// process (getrusage) is reported as a counter.

namespace {

constexpr double kGameSeconds = 60.0;
constexpr double kFrame = 1.0 / 60.0;

float Height(float x) { return 1.2f * std::sin(x * 0.027f) + 0.35f * std::sin(x * 0.11f); }

std::string ResourceRoot() {
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  for (const auto& candidate : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "resources";
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Race {
  std::unique_ptr<engine::Runtime> rt;
  BikeAndCharacter* player = nullptr;
  std::vector<BikeAndCharacter*> riders;
};

Race BuildRace() {
  Race race;
  race.rt = std::make_unique<engine::Runtime>();
  race.rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
  // Like `rampline --headless` without a screenshot: nothing is drawn or gathered.
  race.rt->GetService<engine::RenderService>().SetGatherWithoutWindow(false);

  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef track;
  for (float x = -40.0f; x <= 2500.0f; x += 2.0f) track.points.push_back({x, Height(x)});
  track.friction = 0.6f;
  ground->AddComponent<engine::EdgeCollider2D>(track);

  GlobalValuesManager::isBattle = true;
  GlobalValuesManager::choseBike = 2;
  GlobalValuesManager::choseCharacter = 1;
  GlobalValuesManager::EnemySkin();
  const std::pair<const char*, float> entries[] = {
      {"BikeAndCharacter", 0.0f},
      {"Prefabs/Riders/EnemyBlue", -4.0f},
      {"Prefabs/Riders/EnemyPurple", -8.0f},
      {"Prefabs/Riders/EnemyYellow", -12.0f},
      {"Prefabs/Riders/EnemyWhite", -16.0f},
  };
  for (const auto& [path, x] : entries) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    if (!templ) continue;
    engine::GameObject* go =
        engine::Instantiate(*templ, {x, Height(x) + 1.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    race.riders.push_back(go->GetComponent<BikeAndCharacter>());
  }
  if (!race.riders.empty()) race.player = race.riders.front();

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  auto* follow = cam->AddComponent<Camera2DNew>();
  follow->cameraToMove = cam;
  if (race.player) follow->SetObjectToTrack(race.player->Character->TorsoBody.Get());
  GlobalValuesManager::isSpeedUp = true;
  return race;
}

void BM_HeadlessRace60s(benchmark::State& state) {
  setenv("RAMPLINE_AUDIO", "null", 1);
  engine::Log::SetStderrEnabled(false);
  engine::Resources::Reset();
  engine::Resources::SetRoot(ResourceRoot());
  RegisterContent();
  const int frames = static_cast<int>(std::lround(kGameSeconds / kFrame));
  double playerDistance = 0.0, aiDistance = 0.0;
  int onBikes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalValuesManager::ResetStaticState();
    Race race = BuildRace();
    state.ResumeTiming();
    for (int i = 0; i < frames; ++i) race.rt->Tick(kFrame);
    state.PauseTiming();
    playerDistance = race.player ? race.player->Bike->transform().position().x : 0.0;
    aiDistance = 0.0;
    onBikes = 0;
    for (BikeAndCharacter* r : race.riders) {
      if (r != race.player) aiDistance = std::max<double>(aiDistance, r->Bike->transform().position().x);
      onBikes += r->Character->IsConnectedToBike() ? 1 : 0;
    }
    race.rt.reset();
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["player_x_m"] = playerDistance;
  state.counters["best_ai_x_m"] = aiDistance;
  state.counters["riders_on_bikes"] = onBikes;
  engine::Resources::Reset();
  GlobalValuesManager::ResetStaticState();
}

}  // namespace

BENCHMARK(BM_HeadlessRace60s)->Unit(benchmark::kMillisecond)->Iterations(3);
