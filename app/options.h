#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

/// Everything the command line can ask of a run.
struct AppOptions {
  bool headless = false;
  double dt = 1.0 / 60.0;              ///< headless frame time, seconds
  std::optional<double> seconds;       ///< stop after this much unscaled time
  std::optional<long> frames;          ///< stop after this many frames
  std::optional<int> level;            ///< start straight in a solo level
  std::optional<std::string> race;     ///< start straight in a race on this track
  std::string inputScript;
  std::string traceFile;
  std::string logFile;
  std::string prefsFile;
  bool printPrefs = false;
  std::optional<unsigned> seed;
  std::string screenshot;
  double screenshotAt = 0.0;
  std::string sdk = "off";
  std::string platform = "desktop";
  std::string sdkConfig;
  std::string demo;
  std::vector<std::string> setPrefs;  ///< KEY=VALUE assignments applied before start-up
};

/// Parses argv; on bad arguments or --help returns nullopt and sets `exitCode`.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

/// --level N: once the start-up objects have loaded the saved progress, makes N the
/// current solo level (as the menu's Play does: no race, no crash, no checkpoint, no flips)
/// and loads "Game" instead of the menu. The saved "CurrentLevel" is left alone. A level
/// with no template yet is ridden on the test level 1, with a warning.
void InstallStartLevel(engine::Runtime& rt, int level);

}  // namespace app
