/*
 * Runs the game on fixed-length frames with no pacing, times each one, and condenses the timings
 * into one line of JSON for standard output and, on request, a file. RunBenchmark sets up input,
 * output and screen, then repeats feed, pump, tick and present until the frame limit or an early
 * stop. A scene listener and a trace watcher share a few locals with that loop to tell when the
 * level build starts and ends, and frames are kept only after it. BenchmarkReport then works from
 * the gathered figures alone.
 */
#include "app/benchmark.h"
#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script_player.h"
#include "engine/platform/trace.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "game/flow/level_notice.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The static is set on the first call and returned unchanged afterwards, so whoever calls first
// fixes the zero point of the launch measurement.
Clock::time_point& LaunchTime() {
  static Clock::time_point t = Clock::now();
  return t;
}

double Since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The main thread's own CPU time: llvmpipe rasterises on other threads, and the budget is
// the main thread's.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A high-water mark for the whole process, so launch and level build count towards it as well as
// the measured frames.
double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

}  // namespace

void MarkLaunch() { (void)LaunchTime(); }

// Takes its own copy because it sorts; the caller's series keeps its frame order.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank: the smallest value with at least `fraction` of the values at or below it.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size()));
  // With 10 values, fraction 0.5 gives rank 5 and index 4, and 0.95 gives ceil(9.5) = 10 and index
  // 9, the largest. A rank of 0 is caught first, since subtracting one from it would wrap around
  // in size_t.
  const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

nlohmann::ordered_json BenchmarkReport(const BenchmarkFigures& f) {
  using nlohmann::ordered_json;
  // At least 1, so that with no frames the means come out as 0 rather than a division by zero.
  const double n = static_cast<double>(std::max<size_t>(f.frames.size(), 1));
  // For example 0.0123456 s becomes 12345.6, rounds to 12346 and is reported as 12.346 ms.
  auto ms = [](double s) { return std::round(s * 1e6) / 1e3; };  // milliseconds to the microsecond
  auto mean = [&](auto pick) {
    double sum = 0.0;
    for (const FrameFigures& fr : f.frames) sum += pick(fr);
    return sum / n;
  };
  auto series = [&](auto pick) {
    std::vector<double> v;
    v.reserve(f.frames.size());
    for (const FrameFigures& fr : f.frames) v.push_back(pick(fr));
    return v;
  };
  const std::vector<double> wall = series([](const FrameFigures& fr) { return fr.wall; });
  // Summed over the kept frames only, so neither the level build nor the frames before it lower
  // the mean rate or the simulation speed.
  double wallTotal = 0.0;
  for (double w : wall) wallTotal += w;

  ordered_json out = ordered_json::object();
  out["mode"] = f.rendered ? "window" : "headless";
  if (f.level) out["level"] = *f.level;
  if (f.race) out["race"] = *f.race;
  if (f.rendered) {
    // Two plain numbers in braces make a JSON array; the brace lists of string-led pairs further
    // down make objects.
    out["size"] = {f.width, f.height};
    out["video_driver"] = f.videoDriver;
    out["gl"] = f.glDescription;
  }
  out["cores"] = f.cores;
  out["frame_dt_s"] = f.dt;
  out["frames"] = f.frames.size();
  out["simulated_s"] = f.simulatedSeconds;
  out["wall_s"] = wallTotal;
  out["mean_fps"] = wallTotal > 0.0 ? static_cast<double>(f.frames.size()) / wallTotal : 0.0;
  // Simulated seconds per real second: 10 s simulated in 4 s of wall time gives 2.5, and above 1
  // the game outruns real time.
  out["simulation_speed"] = wallTotal > 0.0 ? f.simulatedSeconds / wallTotal : 0.0;
  out["frame_ms"] = {{"p50", ms(Percentile(wall, 0.50))},
                     {"p95", ms(Percentile(wall, 0.95))},
                     {"p99", ms(Percentile(wall, 0.99))},
                     {"max", ms(Percentile(wall, 1.0))}};
  out["cpu_ms_per_frame"] = {
      {"update", ms(mean([](const FrameFigures& fr) { return fr.update; }))},
      {"physics", ms(mean([](const FrameFigures& fr) { return fr.physics; }))},
      {"render_submission", ms(mean([](const FrameFigures& fr) { return fr.render; }))},
      {"swap", ms(mean([](const FrameFigures& fr) { return fr.swap; }))},
  };
  // Each series is ranked on its own, so these entries do not add up. The last one sums the parts
  // within a frame before ranking: two frames costing 1 + 9 and 9 + 1 give 10, while the separate
  // percentiles would give 9 + 9 = 18.
  out["cpu_ms_p95"] = {
      {"update", ms(Percentile(series([](const FrameFigures& fr) { return fr.update; }), 0.95))},
      {"physics", ms(Percentile(series([](const FrameFigures& fr) { return fr.physics; }), 0.95))},
      {"render_submission", ms(Percentile(series([](const FrameFigures& fr) { return fr.render; }), 0.95))},
      {"swap", ms(Percentile(series([](const FrameFigures& fr) { return fr.swap; }), 0.95))},
      {"update_physics_render",
       ms(Percentile(series([](const FrameFigures& fr) { return fr.update + fr.physics + fr.render; }), 0.95))},
  };
  if (f.rendered) {
    int maxCalls = 0, maxVertices = 0;
    for (const FrameFigures& fr : f.frames) {
      maxCalls = std::max(maxCalls, fr.drawCalls);
      maxVertices = std::max(maxVertices, fr.vertices);
    }
    out["draw_calls_per_frame"] = {{"mean", mean([](const FrameFigures& fr) { return fr.drawCalls; })},
                                   {"max", maxCalls}};
    out["vertices_per_frame"] = {{"mean", mean([](const FrameFigures& fr) { return fr.vertices; })},
                                 {"max", maxVertices}};
  } else {
    // Nothing is gathered or drawn headless: no figures rather than zeros that look measured.
    out["draw_calls_per_frame"] = nullptr;
    out["vertices_per_frame"] = nullptr;
  }
  out["level_build_ms"] = ms(f.buildSeconds);
  out["launch_to_first_frame_ms"] = ms(f.launchToFirstFrameSeconds);
  out["peak_rss_mb"] = std::round(f.peakRssMegabytes * 10.0) / 10.0;
  return out;
}

// Failures during setup return before the listener, watcher and phase clock are installed; once
// they are, each way out of the loop passes through the clean-up below it.
int RunBenchmark(engine::Runtime& rt, const AppOptions& options) {
  bool scriptOk = true;
  std::unique_ptr<engine::InputScriptPlayer> player = LoadScriptedInput(options, scriptOk);
  if (!scriptOk) return kExitUsage;
  // Refused before the run, not after a minute of it.
  std::ofstream outFile;
  if (!options.benchmarkOut.empty()) {
    // Opening truncates, so an earlier report at this path is gone even if the run later fails.
    outFile.open(options.benchmarkOut, std::ios::trunc);
    if (!outFile) {
      engine::Log::Errorf("rampline: cannot write the benchmark figures to {}", options.benchmarkOut);
      return kExitUsage;
    }
  }

  BenchmarkFigures figures;
  figures.level = options.level;
  figures.race = options.race;
  figures.dt = options.dt;
  // hardware_concurrency may return 0 when the count cannot be determined.
  figures.cores = static_cast<int>(std::thread::hardware_concurrency());

  auto& render = rt.GetService<engine::RenderService>();
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    // Uncapped: no vsync and no pacing, so the frame rate is what the frame costs. Without
    // a display SDL's offscreen driver renders the same frames.
    engine::WindowOptions wo;
    if (options.width > 0) wo.width = options.width;
    if (options.height > 0) wo.height = options.height;
    wo.vsync = false;
    wo.paceFrames = false;
    wo.resizable = false;
    std::string error;
    window = engine::Window::Create(wo, &error);
    if (!window || !render.AttachWindow(*window)) {
      engine::Log::Errorf("rampline: the benchmark cannot open its window: {}. Try --headless.",
                          error.empty() ? "the renderer could not start" : error);
      return kExitCannotStart;
    }
    figures.rendered = true;
    // Read back from the window, so the report gives the size it really has rather than the one
    // asked for.
    figures.width = window->size().x;
    figures.height = window->size().y;
    figures.videoDriver = window->videoDriver() ? window->videoDriver() : "";
    figures.glDescription = window->glDescription();
  } else {
    render.SetScreenSize(options.width > 0 ? glm::ivec2(options.width, options.height) : glm::ivec2(1920, 1080));
    render.SetGatherWithoutWindow(false);
  }

  // The level build: from the "Game" scene being loaded to the level (or track) standing.
  Clock::time_point buildStarted{};
  // Both lambdas below capture these by reference. They go from neither set, to building, to
  // built, and never back, so only the first completed build is timed.
  bool building = false, built = false;
  const auto listener = rt.AddSceneLoadedListener([&](engine::Scene& s) {
    if (s.name() == "Game" && !built) {
      buildStarted = Clock::now();
      building = true;
    }
  });
  engine::Trace::SetWatcher([&](const std::string& event) {
    if (building && (event == "level_built" || event == "track_built")) {
      figures.buildSeconds = Since(buildStarted);
      building = false;
      built = true;
    }
  });
  // The same clock as cpu0 and cpu1 below, which is what allows the hook seconds to be subtracted
  // from their difference.
  rt.SetPhaseClock(&ThreadCpuSeconds);

  const long frameLimit = BenchmarkFrameLimit(options);
  int result = 0;
  for (long frame = 0; frame < frameLimit; ++frame) {
    // Read before the tick: the tick that finishes the build sets `built` too late for its own
    // frame to count.
    const bool measured = built;  // frames of the level itself, from the one after its build
    const Clock::time_point wall0 = Clock::now();
    const double cpu0 = ThreadCpuSeconds();
    const double simulated0 = rt.time().unscaledTime;
    // Cleared each frame so that the hook seconds read after the tick belong to this frame alone.
    rt.ResetHookSeconds();
    if (player && !player->Feed(rt, rt.time().unscaledTime)) {
      engine::Log::Error(player->error());
      result = kExitUsage;
      break;
    }
    // A stop requested here leaves the result at 0, so the frames gathered so far are still
    // reported.
    if (window && !window->PumpEvents(rt)) break;
    rt.Tick(options.dt);
    const double cpu1 = ThreadCpuSeconds();
    if (window) window->Present(-1);
    const double cpu2 = ThreadCpuSeconds();
    const double wall = Since(wall0);
    if (frame == 0) figures.launchToFirstFrameSeconds = Since(LaunchTime());
    if (measured) {
      FrameFigures fr;
      fr.wall = wall;
      fr.physics = rt.hookSeconds(engine::Phase::FixedStep);
      fr.render = rt.hookSeconds(engine::Phase::Render);
      // What remains of the CPU time up to the end of the tick: 6 ms with 2 ms of physics and 1.5
      // ms of render leaves 2.5 ms. Feeding input and pumping events fall in here too, as cpu0 is
      // read before them.
      fr.update = std::max(0.0, (cpu1 - cpu0) - fr.physics - fr.render);
      fr.swap = cpu2 - cpu1;
      fr.drawCalls = render.stats().drawCalls;
      fr.vertices = render.stats().vertices;
      figures.frames.push_back(fr);
      figures.simulatedSeconds += rt.time().unscaledTime - simulated0;
    }
    if (LevelNotice::failedBuilds() > 0 && rt.activeScene().name() != "Game") {
      engine::Log::Error("rampline: the level could not be built; the benchmark stops");
      result = kExitLevelFailed;
      break;
    }
  }
  // The watcher and the listener write to locals of this function, so they have to be removed
  // before it returns.
  rt.SetPhaseClock(nullptr);
  engine::Trace::SetWatcher(nullptr);
  rt.RemoveSceneLoadedListener(listener);
  // The renderer lets go of the window before the unique_ptr destroys it on return.
  if (window) render.DetachWindow();
  if (result != 0) return result;
  if (figures.frames.empty()) {
    engine::Log::Error("rampline: the benchmark ended before the level was built; give it more --seconds");
    return kExitUsage;
  }
  figures.peakRssMegabytes = PeakRssMegabytes();

  const std::string text = BenchmarkReport(figures).dump();
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
  if (outFile.is_open()) {
    outFile << text << "\n";
    // Pushes the buffered text out, so that a failed write shows in the check that follows;
    // standard output already has the report by then.
    outFile.flush();
    if (!outFile) {
      engine::Log::Errorf("rampline: cannot write the benchmark figures to {}", options.benchmarkOut);
      return kExitUsage;
    }
  }
  return kExitOk;
}

}  // namespace app
