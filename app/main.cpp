#include "app/benchmark.h"
#include "app/options.h"
#include "app/race_trace.h"
#include "app/ride_trace.h"
#include "app/runners.h"

#include "content/register_content.h"
#include "game/ghosts/ghost_session.h"
#include "game/audio/audio_assets.h"
#include "game/bundles/ab_mgr.h"
#include "game/sdk/host/android_sim_host.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"
#include "game/state/local_date_time.h"
#include "game/state/pref_assignment.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/ui_screen.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The level catalogue: a folder without it is not the game's resources.
constexpr const char* kMarker = "Configs/LevelConfig.json";

// Resources sit next to the build's app folder; an installed game points elsewhere with
// RAMPLINE_RESOURCES. Returns the folder, or "" with `problem` naming every folder looked
// in and what each lacked.
std::string FindResourceRoot(const char* argv0, std::string& problem) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::path, const char*>> candidates;  // the folder, and who named it
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) {
    candidates.emplace_back(env, "RAMPLINE_RESOURCES");
  } else {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
    candidates.emplace_back(base / "resources", "beside the executable");
    candidates.emplace_back(base.parent_path() / "resources", "one folder up");
  }
  std::vector<std::string> looked;
  for (const auto& [folder, why] : candidates) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      looked.push_back(fmt::format("{} ({}: no such folder)", folder.string(), why));
    } else if (!fs::is_regular_file(folder / kMarker, ec)) {
      looked.push_back(fmt::format("{} ({}: no {} in it)", folder.string(), why, kMarker));
    } else {
      return folder.string();
    }
  }
  problem = fmt::format(
      "rampline: the game's resources folder is missing. Looked in: {}. Keep the executable in the build's "
      "app folder, or set RAMPLINE_RESOURCES to the resources folder.",
      fmt::join(looked, "; "));
  return {};
}

// The archive of what the loading screen itself shows, beside the bundles: part of the
// installed build in both bundle modes (bundlegen writes it).
constexpr const char* kPlayerArchive = "player";

// A bundle build's StreamingAssets folder: RAMPLINE_STREAMING_ASSETS, or beside the
// executable, or one folder up (where the build puts it). "" with `problem` when none holds
// the player archive.
std::string FindStreamingAssets(const char* argv0, std::string& problem) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("RAMPLINE_STREAMING_ASSETS"); env && *env) {
    candidates.emplace_back(env);
  } else {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
    candidates.push_back(base / "StreamingAssets");
    candidates.push_back(base.parent_path() / "StreamingAssets");
  }
  std::vector<std::string> looked;
  for (const fs::path& folder : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(folder / kPlayerArchive, ec)) return folder.string();
    looked.push_back(folder.string());
  }
  problem = fmt::format("rampline: --bundles: no StreamingAssets folder with the {} archive. Looked in: {}. "
                        "Build the bundles, or set RAMPLINE_STREAMING_ASSETS.",
                        kPlayerArchive, fmt::join(looked, "; "));
  return {};
}

// Points Resources at the bundles only: the player archive now, the rest as ABMgr opens
// them. False, logged, when the build's own archive is not there or not sound.
bool UseBundles(const char* argv0, const app::AppOptions& options) {
  std::string problem;
  const std::string folder = FindStreamingAssets(argv0, problem);
  if (folder.empty()) {
    engine::Log::Error(problem);
    return false;
  }
  std::string error;
  auto player = engine::AssetBundle::OpenFile(folder + "/" + kPlayerArchive, kPlayerArchive, error);
  if (!player) {
    engine::Log::Errorf("rampline: --bundles: {}/{}: {}", folder, kPlayerArchive, error);
    return false;
  }
  engine::Resources::SetFolderEnabled(false);
  engine::Resources::AddSource(std::move(player));
  ABMgr::SetStreamingAssetsSetting(folder);
  ABMgr::SetServerSetting(options.bundleServer);
  engine::Log::Infof("bundles: {} from {}", options.bundles,
                     options.bundles == "remote" ? options.bundleServer : folder);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::MarkLaunch();
  int exitCode = 0;
  std::optional<app::AppOptions> parsed = app::ParseOptions(argc, argv, exitCode);
  if (!parsed) return exitCode;
  app::AppOptions& options = *parsed;

  std::shared_ptr<engine::FileSink> logFile;
  if (!options.logFile.empty()) {
    logFile = std::make_shared<engine::FileSink>(options.logFile);
    if (!logFile->IsOpen()) {
      fmt::print(stderr, "rampline: cannot write the log file {}\n", options.logFile);
      return app::kExitUsage;
    }
    engine::Log::AddSink(logFile);
  }
  if (!options.traceFile.empty() && !engine::Trace::Open(options.traceFile)) return app::kExitUsage;
  if (options.seed) engine::Random::InitState(*options.seed);
  // Without its resources the game would run a blank level: say where it looked and stop
  // before anything (the preference store) is touched.
  // A bundle build never looks at the resources folder.
  if (!options.bundles.empty()) {
    if (!UseBundles(argv[0], options)) {
      engine::Trace::Close();
      if (logFile) engine::Log::RemoveSink(logFile);
      return app::kExitCannotStart;
    }
  } else {
    std::string resourceProblem;
    const std::string resourceRoot = FindResourceRoot(argv[0], resourceProblem);
    if (resourceRoot.empty()) {
      engine::Log::Error(resourceProblem);
      engine::Trace::Close();
      if (logFile) engine::Log::RemoveSink(logFile);
      return app::kExitCannotStart;
    }
    engine::Resources::SetRoot(resourceRoot);
  }
  engine::InstallUiScriptLocator();
  RegisterContent();
  RegisterAudioAssets();
  // A replay names its own level; a file that is not a sound run stops here, with why.
  if (!options.replayFile.empty()) {
    std::ifstream in(options.replayFile, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    const RunRecordResult replay = in ? ReadRunRecord(bytes.str()) : RunRecordResult{false, "cannot be read", {}};
    if (!replay.ok) {
      engine::Log::Errorf("rampline: --replay {}: {}", options.replayFile, replay.error);
      engine::Trace::Close();
      if (logFile) engine::Log::RemoveSink(logFile);
      return app::kExitUsage;
    }
    options.level = replay.record.level;
    GhostSession::ArmReplay(replay.record);
  }
  // A level or track with no content is refused before the store is opened: the saved
  // progress is not the place to find out.
  if (const std::string problem = app::CheckStartContent(options); !problem.empty()) {
    engine::Log::Error("rampline: " + problem);
    engine::Trace::Close();
    if (logFile) engine::Log::RemoveSink(logFile);
    return app::kExitUsage;
  }

  const std::string prefsPath = options.prefsFile.empty() ? engine::DefaultPrefsPath() : options.prefsFile;
  engine::PlayerPrefs::Use(engine::PrefsStore::Open(prefsPath));
  // Best runs sit beside the store; a store that cannot be written keeps them in memory too.
  {
    const auto store = engine::PlayerPrefs::Store();
    const bool writable = store->IsPersistent() && !store->IsReadOnly();
    GhostSession::Configure(writable ? BestRunStore::FolderBeside(store->Path()) : std::string());
  }
  for (const std::string& assignment : options.setPrefs) {
    std::string error;
    if (!ApplyPrefAssignment(assignment, &error)) {
      fmt::print(stderr, "rampline: --set-pref {}: {}\n", assignment, error);
      return app::kExitUsage;
    }
  }
  if (!options.clock.empty()) {
    if (const auto start = ParseLocalDateTime(options.clock)) app::InstallClock(*start);
  }
  KxUtils::SetOpenADSetting(options.sdk == "on");
  PlatUtils::SetPlatform(options.platform);
  // The phone host's configuration file stands in for the one a phone's host would hold.
  if (!options.sdkConfig.empty()) AndroidSimHost::SetConfigFile(options.sdkConfig);
  // Elsewhere the same file stands in for the shipped local configuration.
  if (!options.sdkConfig.empty()) KxUtils::SetLocalConfigFile(options.sdkConfig);
  if (!options.sdkServer.empty()) KxGameAnalytics::SetMainUrlSetting(options.sdkServer);

  int result = 0;
  {
    engine::Runtime rt;
    rt.AddSceneLoadedListener([](engine::Scene& s) {
      engine::Log::Infof("scene loaded: {}", s.name());
      engine::Trace::Event("scene_loaded", {{"scene", s.name()}, {"index", s.buildIndex()}});
    });
    app::InstallRideTrace(rt);
    GhostSession::Install(rt);
    app::InstallRaceTrace(rt);
    app::RegisterScenes(rt, options);
    rt.LoadScene(0);
    if (options.benchmark) {
      result = app::RunBenchmark(rt, options);
    } else {
      result = options.headless ? app::RunHeadless(rt, options) : app::RunWindowed(rt, options);
    }
  }

  engine::PlayerPrefs::Save();
  if (options.printPrefs) {
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) fmt::print("{}={}\n", e.key, e.value);
  }
  engine::Trace::Close();
  if (logFile) engine::Log::RemoveSink(logFile);
  return result;
}
