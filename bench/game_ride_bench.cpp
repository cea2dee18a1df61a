#include <benchmark/benchmark.h>

#include "engine/render/render_service.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/register_content.h"
#include "content/riders/bike_content.h"
#include "content/riders/bike_sandbox.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "game/flow/startup_objects.h"

// A scripted minute on the first level through the whole frame loop, headless: the start-up
// objects (services facade, game record, sound manager on the null device), the level built
// from its document, the player's rider-and-bike at the spawn point, the HUD flags driven like
// a player would (throttle, a boost, lean taps, a brake) at 60 frames per second with physics
// at 50 steps. Nothing is drawn. Target: at most 0.2 s of wall time for the 60 s.
//
// The rider is the game's own "BikeAndCharacter" assembly when it is registered, else the
// tuning rig's rider with a stand-in of the rider's mass.

namespace {

constexpr int kFrames = 60 * 60;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kLap = 340.0f;

// The build copies resources/ next to the benchmark's folder, as it does for the game.
std::string ResourceRoot() {
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  for (const auto& candidate : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "resources";
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// What the thumbs do, second by second.
void Script(int frame) {
  const double t = frame * kFrame;
  const double inCycle = t - 10.0 * static_cast<int>(t / 10.0);
  GlobalValuesManager::isSpeedUp = t > 0.5 && inCycle < 8.0;
  GlobalValuesManager::IsBraking = inCycle >= 8.5 && inCycle < 9.0;
  GlobalValuesManager::IsRotatingCCW = inCycle > 3.0 && inCycle < 3.4;
  GlobalValuesManager::IsRotatingCW = inCycle > 5.0 && inCycle < 5.3;
  GlobalValuesManager::IsGas = inCycle > 6.0 && inCycle < 6.2;
  if (GlobalValuesManager* g = GlobalValuesManager::instance.Get(); g && inCycle > 6.0 && inCycle < 6.0 + kFrame) {
    g->boostTimer = 0.08f;
  }
}

void BM_HeadlessRide60s(benchmark::State& state) {
  setenv("RAMPLINE_AUDIO", "null", 1);
  engine::Log::SetStderrEnabled(false);
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  engine::Resources::Reset();
  engine::Resources::SetRoot(ResourceRoot());
  RegisterContent();
  content::riders::RegisterBikeContent();

  double distance = 0.0;
  int flips = 0;
  bool realRider = false;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    auto rt = std::make_unique<engine::Runtime>();
    // Like `rampline --headless` without a screenshot: nothing is drawn or gathered.
    rt->GetService<engine::RenderService>().SetGatherWithoutWindow(false);
    rt->RegisterScene("Boot", [](engine::Scene&) { BuildStartupObjects(); });
    rt->LoadScene("Boot");
    rt->Tick(kFrame);
    GlobalValuesManager::soundOn = true;
    auto level = engine::Resources::Load<engine::Template>("Prefabs/Level/LevelObj/Level_001");
    if (!level) {
      state.SkipWithError("no Level_001 document");
      return;
    }
    engine::GameObject* levelRoot = engine::Instantiate(*level);
    const glm::vec3 spawn = levelRoot->transform().Find("BikeSpawnPosition")->position();
    engine::GameObject* rider = nullptr;
    if (auto assembly = engine::Resources::Load<engine::Template>("BikeAndCharacter")) {
      rider = engine::Instantiate(*assembly, spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      realRider = true;
    } else {
      rider = content::riders::BuildRigRider({spawn.x, spawn.y});
    }
    Bike* bike = rider->transform().Find("Bike")->gameObject().GetComponent<Bike>();
    const float startX = bike->transform().position().x;
    state.ResumeTiming();

    int laps = 0;
    for (int f = 0; f < kFrames; ++f) {
      Script(f);
      rt->Tick(kFrame);
      // The level is a 420 m strip: short of its end, the rider goes back to the start with
      // the speed it has, as a checkpoint revive would put it.
      if (bike->transform().position().x > spawn.x + kLap) {
        rider->transform().SetPosition(rider->transform().position() - glm::vec3(kLap, 0.0f, 0.0f));
        ++laps;
      }
    }

    state.PauseTiming();
    distance = bike->transform().position().x - startX + laps * kLap;
    flips = GlobalValuesManager::flips;
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
  state.counters["ride_m"] = distance;
  state.counters["flips"] = flips;
  state.counters["real_rider"] = realRider ? 1 : 0;
  engine::Resources::Reset();
  engine::PlayerPrefs::Use(nullptr);
}

}  // namespace

BENCHMARK(BM_HeadlessRide60s)->Unit(benchmark::kMillisecond)->Iterations(3);
