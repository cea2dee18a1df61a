#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

/// The process exit codes; docs/architecture.md lists them too.
enum ExitCode : int {
  kExitOk = 0,
  /// The game cannot run here: no window or GL context, or no resources folder.
  kExitCannotStart = 1,
  /// Usage and script errors: bad options, an input script that does not parse or play,
  /// a --level or --race the game has no content for.
  kExitUsage = 2,
  /// A headless run whose level or race track could not be built.
  kExitLevelFailed = 3,
};

/// The ranges the numeric options take; a value outside is a usage error that says so.
struct OptionLimits {
  static constexpr double kMinDt = 0.0001;          ///< seconds
  static constexpr double kMaxDt = 1.0;             ///< seconds
  static constexpr double kMaxSeconds = 1e9;        ///< --seconds and --at, about 31 years
  static constexpr double kMaxFrames = 1e12;
  static constexpr double kMaxSeed = 4294967295.0;  ///< the generator takes 32 bits
  static constexpr int kMinSide = 16;               ///< --size, window coordinates
  static constexpr int kMaxSide = 16384;            ///< the largest texture GL 3.3 drivers commonly allow
};

/// Everything the command line can ask of a run.
struct AppOptions {
  bool headless = false;
  double dt = 1.0 / 60.0;              ///< headless frame time, seconds
  std::optional<double> seconds;       ///< stop after this much unscaled time
  std::optional<long> frames;          ///< stop after this many frames (whichever comes first)
  std::optional<int> level;            ///< start straight in a solo level
  std::optional<int> race;             ///< start straight in a race on this track
  std::string inputScript;
  std::string replayFile;  ///< a recorded run to ride again (its level is the start level)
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
  std::string sdkServer;  ///< analytics base URL of the desktop reports (--sdk-server)
  std::string demo;
  std::vector<std::string> setPrefs;  ///< KEY=VALUE assignments applied before start-up
  std::string clock;                  ///< "YYYY-MM-DD HH:MM:SS": the local time the run starts at
  /// --size WxH: the window (and the headless screen) in window coordinates; 0 keeps the
  /// default of each.
  int width = 0;
  int height = 0;
  /// --benchmark: the level or race runs uncapped on a fixed frame time and its figures are
  /// printed as one JSON object (and written to --benchmark-out when given).
  bool benchmark = false;
  std::string benchmarkOut;
  /// --bundles local|remote: start through the loading screen's bundle branch and play from
  /// asset bundles only (StreamingAssets beside the build, or the --bundle-server). Empty:
  /// the resources folder, as always.
  std::string bundles;
  std::string bundleServer;  ///< the file server's base URL for --bundles remote
};

/// --clock: the game's local clock starts at `start` and moves on with the run's own time
/// (the virtual clock headless, the real one in a window), so days and midnight can be
/// driven through the binary.
void InstallClock(std::chrono::system_clock::time_point start);

/// Parses argv; on bad arguments or --help returns nullopt and sets `exitCode`.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

/// The frames a headless run lasts: the first of --frames and --seconds (rounded to whole
/// frames of --dt) to come, ten seconds without either. A screenshot time past the end
/// stretches the run to it.
long HeadlessFrameLimit(const AppOptions& options, bool screenshot);

/// The frames a --benchmark run lasts: as HeadlessFrameLimit, but a minute without
/// --frames or --seconds (a benchmark needs enough frames for its percentiles).
long BenchmarkFrameLimit(const AppOptions& options);

/// "1920x1080" as width and height within OptionLimits' sides, or the reason it is refused.
bool ParseSize(const std::string& text, int& width, int& height, std::string& problem);

/// What is wrong with --level / --race for the content this build has, or "" when the
/// run can start. Asks LevelConfig::HasLevel / HasTrack, so resources must be set up.
std::string CheckStartContent(const AppOptions& options);

/// --level N / --race N: once the start-up objects have loaded the saved progress, makes N
/// the current solo level (as the menu's Play does: no race, no crash, no checkpoint, no
/// flips) or the race's track, and loads "Game" instead of the menu. The saved
/// "CurrentLevel" is left alone. CheckStartContent has vouched for N.
void InstallStartLevel(engine::Runtime& rt, int level);
void InstallStartRace(engine::Runtime& rt, int track);

}  // namespace app
