#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/register_content.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "engine/render/render_service.h"
#include "game/audio/music_manager.h"
#include "game/race/race_standings.h"
#include "game/results/finish.h"
#include "game/flow/game_root.h"
#include "game/flow/startup_objects.h"
#include "game/state/global_values_manager.h"
#include "game/texts/texts.h"

// A race as `rampline --headless --race 1` runs it, for 60 s of game time at 60 frames a
// second through the whole frame loop: the start-up objects (services facade, game record,
// the AI names and difficulty, the sound manager on the null device), the "Game" scene with
// track 1 built by the catalogue, the player's rider and the four AI riders at their places,
// the race UI (HUD, countdown, standings, results, revive), the player holding the throttle
// key through the HUD from the start. The countdown releases the AI, all five ride to the
// line and the results come up within the minute. Set-up (start-up scene, catalogue load,
// the track and its UI built) is not timed. Nothing is drawn. Targets: at most 0.25 s of wall time for the 60 s, peak
// resident memory (getrusage) under 150 MB.

namespace {

constexpr int kFrames = 60 * 60;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kTrack = 1;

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

void BM_HeadlessRace60s(benchmark::State& state) {
  setenv("RAMPLINE_AUDIO", "null", 1);
  engine::Log::SetStderrEnabled(false);
  engine::Resources::Reset();
  engine::Resources::SetRoot(ResourceRoot());
  RegisterContent();
  content::scenes::RegisterSceneTemplates();
  Texts::EnsureLoaded();

  int finishers = 0, playerPlace = 0;
  bool results = false;
  for (auto _ : state) {
    state.PauseTiming();
    engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    Finish::instance.Reset();
    auto rt = std::make_unique<engine::Runtime>();
    // Like `rampline --headless` without a screenshot: nothing is drawn or gathered.
    rt->GetService<engine::RenderService>().SetGatherWithoutWindow(false);
    rt->RegisterScene("Boot", [](engine::Scene&) { BuildStartupObjects(); });
    rt->RegisterScene("Game", [](engine::Scene&) { content::scenes::BuildGameScene(); });
    rt->LoadScene("Boot");
    for (int i = 0; i < 10 && !GlobalValuesManager::levelConfig; ++i) rt->Tick(kFrame);
    if (!GlobalValuesManager::levelConfig) {
      state.SkipWithError("the level catalogue did not load");
      return;
    }
    // What the match screen sets before a race.
    GlobalValuesManager::isBattle = true;
    GlobalValuesManager::enemyBlueSkinIndex = 1;
    GlobalValuesManager::enemyPurpleSkinIndex = 2;
    GlobalValuesManager::enemyYellowSkinIndex = 3;
    GlobalValuesManager::enemyWhiteSkinIndex = 4;
    GlobalValuesManager::EnemySkin();
    GameRoot::requestedTrack = kTrack;
    rt->LoadScene("Game");
    // The scene arrives and its root builds the track and the race UI: set-up, not race.
    for (int i = 0; i < 3 && !Finish::instance; ++i) rt->Tick(kFrame);
    if (!Finish::instance) {
      state.SkipWithError("track 1 was not built");
      return;
    }
    rt->input().QueueKey(engine::KeyCode::D, true);
    state.ResumeTiming();

    for (int f = 0; f < kFrames; ++f) rt->Tick(kFrame);

    state.PauseTiming();
    finishers = 0;
    playerPlace = 0;
    for (const RiderStanding& s : CurrentStandings()) {
      finishers += s.finished ? 1 : 0;
      if (s.name == "Player") playerPlace = s.finished ? s.place : 0;
    }
    engine::GameObject* win = engine::GameObject::Find("PVERoot(Clone)/Canvas/WinPanel");
    engine::GameObject* fail = engine::GameObject::Find("PVERoot(Clone)/Canvas/FailPanel");
    results = (win && win->activeInHierarchy()) || (fail && fail->activeInHierarchy());
    rt.reset();
    engine::PlayerPrefs::Use(nullptr);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["finishers"] = finishers;
  state.counters["player_place"] = playerPlace;
  state.counters["results_shown"] = results ? 1 : 0;
  engine::Resources::Reset();
  GlobalValuesManager::ResetStaticState();
}

}  // namespace

BENCHMARK(BM_HeadlessRace60s)->Unit(benchmark::kMillisecond)->Iterations(3);
