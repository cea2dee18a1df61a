#include "app/options.h"
#include "app/ride_trace.h"
#include "app/runners.h"

#include "content/register_content.h"
#include "game/audio/audio_assets.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"
#include "game/state/pref_assignment.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/ui_screen.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>

namespace {

// Resources sit next to the build's app folder; an installed game can point elsewhere.
std::string FindResourceRoot(const char* argv0) {
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  const std::filesystem::path base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
  for (const auto& candidate : {base / "resources", base.parent_path() / "resources"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "resources";
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<app::AppOptions> parsed = app::ParseOptions(argc, argv, exitCode);
  if (!parsed) return exitCode;
  const app::AppOptions& options = *parsed;

  std::shared_ptr<engine::FileSink> logFile;
  if (!options.logFile.empty()) {
    logFile = std::make_shared<engine::FileSink>(options.logFile);
    if (!logFile->IsOpen()) {
      fmt::print(stderr, "rampline: cannot write the log file {}\n", options.logFile);
      return 2;
    }
    engine::Log::AddSink(logFile);
  }
  if (!options.traceFile.empty() && !engine::Trace::Open(options.traceFile)) return 2;
  if (options.seed) engine::Random::InitState(*options.seed);

  const std::string prefsPath = options.prefsFile.empty() ? engine::DefaultPrefsPath() : options.prefsFile;
  engine::PlayerPrefs::Use(engine::PrefsStore::Open(prefsPath));
  for (const std::string& assignment : options.setPrefs) {
    std::string error;
    if (!ApplyPrefAssignment(assignment, &error)) {
      fmt::print(stderr, "rampline: --set-pref {}: {}\n", assignment, error);
      return 2;
    }
  }
  KxUtils::SetOpenADSetting(options.sdk == "on");
  PlatUtils::SetPlatform(options.platform);
  engine::Resources::SetRoot(FindResourceRoot(argv[0]));
  engine::InstallUiScriptLocator();
  RegisterContent();
  RegisterAudioAssets();

  int result = 0;
  {
    engine::Runtime rt;
    rt.AddSceneLoadedListener([](engine::Scene& s) {
      engine::Log::Infof("scene loaded: {}", s.name());
      engine::Trace::Event("scene_loaded", {{"scene", s.name()}, {"index", s.buildIndex()}});
    });
    app::InstallRideTrace(rt);
    app::RegisterScenes(rt, options);
    rt.LoadScene(0);
    result = options.headless ? app::RunHeadless(rt, options) : app::RunWindowed(rt, options);
  }

  engine::PlayerPrefs::Save();
  if (options.printPrefs) {
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) fmt::print("{}={}\n", e.key, e.value);
  }
  engine::Trace::Close();
  if (logFile) engine::Log::RemoveSink(logFile);
  return result;
}
