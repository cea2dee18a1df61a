#pragma once

#include "app/options.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

/// One measured frame: wall time of the whole frame, and the main thread's CPU time split
/// into game updates (everything of the tick but the next two), the physics steps (the
/// fixed-step hooks: world step and contacts), render submission (gathering, batching and
/// the GL calls) and the swap. Seconds.
struct FrameFigures {
  double wall = 0.0;
  double update = 0.0;
  double physics = 0.0;
  double render = 0.0;
  double swap = 0.0;
  int drawCalls = 0;
  int vertices = 0;
};

/// What a --benchmark run gathers; BenchmarkReport turns it into the printed object.
struct BenchmarkFigures {
  std::optional<int> level;
  std::optional<int> race;
  bool rendered = false;
  int width = 0;
  int height = 0;
  std::string videoDriver;
  std::string glDescription;
  int cores = 0;
  double dt = 0.0;
  std::vector<FrameFigures> frames;  ///< the level's frames, from the one after its build
  double simulatedSeconds = 0.0;
  double buildSeconds = 0.0;
  double launchToFirstFrameSeconds = 0.0;
  double peakRssMegabytes = 0.0;
};

/// Notes the moment of launch; main calls it first, so launch-to-first-frame counts from it.
void MarkLaunch();

/// The nearest-rank percentile of `values` (`fraction` 0.5 for the median, 1 for the
/// largest); 0 for none.
double Percentile(std::vector<double> values, double fraction);

/// The figures as the one JSON object --benchmark prints; frame times and CPU split in
/// milliseconds.
nlohmann::ordered_json BenchmarkReport(const BenchmarkFigures& figures);

/// Runs --level or --race uncapped on --dt frames, in a window of --size (offscreen when
/// there is no display) or headless, then prints the report; returns the exit code.
int RunBenchmark(engine::Runtime& rt, const AppOptions& options);

}  // namespace app
