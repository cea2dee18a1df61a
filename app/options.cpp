#include "app/options.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <CLI/CLI.hpp>

#include <glm/vec3.hpp>

#include <memory>

namespace app {

std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Rampline: a side-on physics motorbike game"};
  cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
  cli.add_option("--dt", o.dt, "Headless frame time in seconds")->check(CLI::PositiveNumber);
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--level", o.level, "Start straight in solo level N")->check(CLI::PositiveNumber);
  cli.add_option("--race", o.race, "Start straight in a race on TRACK");
  cli.add_option("--input", o.inputScript, "Scripted input file");
  cli.add_option("--trace", o.traceFile, "Write a JSON-lines trace of the run");
  cli.add_option("--log", o.logFile, "Also write the log to FILE");
  cli.add_option("--prefs", o.prefsFile, "Preference store file");
  cli.add_flag("--print-prefs", o.printPrefs, "Print every stored preference as key=value at the end");
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the frame at --at seconds");
  cli.add_option("--at", o.screenshotAt, "Time of the screenshot, seconds")->check(CLI::NonNegativeNumber);
  cli.add_option("--sdk", o.sdk, "Publisher services on or off")->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--platform", o.platform, "Platform the services act as")
      ->check(CLI::IsMember({"desktop", "editor", "android-sim"}));
  cli.add_option("--sdk-config", o.sdkConfig, "Publisher services configuration file");
  cli.add_option("--set-pref", o.setPrefs, "Store KEY=VALUE before start-up (int, float or string)")
      ->take_all();
  cli.add_option("--demo", o.demo, "Show an engine demo scene")->check(CLI::IsMember({"ui"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints and succeeds; anything else is a usage error.
    exitCode = cli.exit(e) == 0 ? 0 : 2;
    return std::nullopt;
  }
  return o;
}

void InstallStartLevel(engine::Runtime& rt, int level) {
  // The record's first frame reads "CurrentLevel" from the store, so the level is set
  // after it: one frame after the manager exists its Start has run.
  auto framesSeen = std::make_shared<int>(0);
  auto hook = std::make_shared<engine::Runtime::HookId>(0);
  *hook = rt.AddHook(engine::Phase::EndOfFrame, [&rt, level, framesSeen, hook] {
    if (!GlobalValuesManager::instance) return;
    if (++*framesSeen < 2) return;
    int chosen = level;
    if (engine::Resources::FindFile(LevelConfig::LevelObjPath(level), {".json"}).empty()) {
      engine::Log::Warningf("--level {}: the level has no template yet; riding the test level 1", level);
      chosen = 1;
    }
    GlobalValuesManager::isBattle = false;
    GlobalValuesManager::isGameOver = false;
    GlobalValuesManager::revivePoint = glm::vec3(0.0f);
    GlobalValuesManager::flips = 0;
    GlobalValuesManager::currentLevel = chosen;
    engine::Log::Infof("--level: starting solo level {}", chosen);
    rt.LoadScene("Game");
    rt.RemoveHook(*hook);
  });
}

}  // namespace app
