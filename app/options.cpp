/*
 * Turns argv into a checked AppOptions, works out how many frames a run lasts, and can start the
 * game straight in a level or race. Numeric options stay text while CLI11 parses; a NumberRule
 * checks each one, and only after a successful parse is it converted with that same rule.
 * Conflicts that depend on several options are tested last. Once resources are set up,
 * CheckStartContent asks LevelConfig whether the chosen level or track exists. The two start
 * functions share AfterStartUp, which writes the choice into GlobalValuesManager's statics from an
 * end-of-frame hook and then loads "Game".
 */
#include "app/options.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script.h"
#include "game/flow/game_root.h"
#include "game/race/match_panel.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/state/local_date_time.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <glm/vec3.hpp>

#include <charconv>
#include <cmath>
#include <memory>

namespace app {
namespace {

// What a numeric option accepts. Every one is checked on its text, before any conversion:
// CLI11's own checks let nan through and print their bounds as 309-digit numbers.
struct NumberRule {
  const char* what;  ///< "a frame time", "a level"
  // Both bounds are inclusive.
  double lo;
  double hi;
  // Judged on the value, not the spelling: "2.0" and "1e3" pass, "2.5" does not.
  bool whole;
  // Must not be null, as Range reads its first character; empty means no unit and no trailing
  // space.
  const char* unit = "";
};

// Used in help texts and in refusals alike, so both quote the same bounds. For kDt it gives "from
// 0.0001 to 1 seconds".
std::string Range(const NumberRule& r) {
  const std::string unit = *r.unit ? std::string(" ") + r.unit : "";
  // Whole bounds in full ("4294967295", not "4.29497e+09").
  return fmt::format("from {:.15g} to {:.15g}{}", r.lo, r.hi, unit);
}

// The number in `text`, or the reason it is refused.
std::optional<double> ReadNumber(const std::string& text, const NumberRule& r, std::string& problem) {
  const std::string shown = engine::EscapeForMessage(text);
  double value = 0.0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Built up front because every refusal below ends with it: "--dt 5" yields "5 is out of range;
  // give a frame time from 0.0001 to 1 seconds".
  const std::string wanted = fmt::format("{}{} {}", r.whole ? "a whole number for " : "", r.what, Range(r));
  // from_chars skips no leading space and takes no plus sign, so " 5" and "+5" are refused here.
  // It also stops at the first character it cannot use, so "5s" leaves ptr short of the end.
  if (text.empty() || ptr != end || ec == std::errc::invalid_argument) {
    problem = fmt::format("\"{}\" is not a number; give {}", shown, wanted);
    return std::nullopt;
  }
  // from_chars reads "nan" and "inf" as numbers.
  if (ec == std::errc() && !std::isfinite(value)) {
    problem = fmt::format("{} is not a finite number; give {}", shown, wanted);
    return std::nullopt;
  }
  // A value past double's range is out of every range here.
  if (ec == std::errc::result_out_of_range || value < r.lo || value > r.hi) {
    // On a range error from_chars leaves value at 0.0, which a rule starting at 0 would accept.
    // That is why ec is tested as well as the bounds.
    problem = fmt::format("{} is out of range; give {}", shown, wanted);
    return std::nullopt;
  }
  if (r.whole && value != std::trunc(value)) {
    problem = fmt::format("{} is not a whole number; give {}", shown, wanted);
    return std::nullopt;
  }
  return value;
}

// Wraps a rule for CLI11, where an empty string means accepted and any other text is the error
// shown. The lambda keeps its own copy of the rule.
CLI::Validator Checked(const NumberRule& rule) {
  return CLI::Validator(
      [rule](std::string& text) {
        std::string problem;
        return ReadNumber(text, rule, problem) ? std::string() : problem;
      },
      "", "");
}

// The second range --level accepts, kept apart from kLevel because the two need not be adjacent.
const NumberRule kSandbox{"a sandbox level", LevelConfig::SANDBOX_FIRST, LevelConfig::SANDBOX_LAST, true};

// A level of the ladder, or a sandbox level; refusals speak of the ladder.
CLI::Validator CheckedLevel(const NumberRule& ladder) {
  return CLI::Validator(
      [ladder](std::string& text) {
        std::string problem, ignored;
        if (ReadNumber(text, ladder, problem) || ReadNumber(text, kSandbox, ignored)) return std::string();
        return problem;
      },
      "", "");
}

// Only called on text the option's check passed.
double Number(const std::string& text, const NumberRule& rule) {
  // Refused text would come back as 0.0, which cannot be told from a real 0; hence the
  // precondition.
  std::string ignored;
  return ReadNumber(text, rule, ignored).value_or(0.0);
}

// The lower bound is above zero because the frame limits divide by this value.
const NumberRule kDt{"a frame time", OptionLimits::kMinDt, OptionLimits::kMaxDt, false, "seconds"};
const NumberRule kSeconds{"a run time", 0.0, OptionLimits::kMaxSeconds, false, "seconds"};
// Whole numbers up to 1e12 are exact in a double, so reading a count through one loses nothing.
const NumberRule kFrames{"a frame count", 0.0, OptionLimits::kMaxFrames, true};
const NumberRule kLevel{"a level", 1.0, LevelConfig::LEVEL_COUNT, true};
const NumberRule kRace{"a race track", 1.0, LevelConfig::PVE_COUNT, true};
const NumberRule kAt{"a screenshot time", 0.0, OptionLimits::kMaxSeconds, false, "seconds"};
const NumberRule kSeed{"a seed", 0.0, OptionLimits::kMaxSeed, true};

// "1-5, 9": the numbers that have content, for a message.
std::string Spans(const std::vector<int>& ids) {
  // Expects ascending ids, since a run is recognised only by each id being one more than the last.
  if (ids.empty()) return "none";
  std::string out;
  for (size_t i = 0; i < ids.size();) {
    // j advances to the last id of the consecutive run that starts at i. For 1, 2, 3, 4, 5, 9 it
    // first stops at 5 and writes "1-5"; the next round starts at 9, where i equals j, and writes
    // a lone "9".
    size_t j = i;
    while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += i == j ? std::to_string(ids[i]) : fmt::format("{}-{}", ids[i], ids[j]);
    i = j + 1;
  }
  return out;
}

// Runs `start` once the start-up objects have loaded the saved progress: the record's first
// frame reads "CurrentLevel" from the store, so the choice is made after it, one frame
// after the manager exists (its Start has run by then).
template <class F>
void AfterStartUp(engine::Runtime& rt, F start) {
  // Both values are shared through pointers: the lambda is not mutable, so it could not count in a
  // plain captured int, and the hook's id is known only after AddHook has returned, when the
  // lambda already exists.
  auto framesSeen = std::make_shared<int>(0);
  auto hook = std::make_shared<engine::Runtime::HookId>(0);
  *hook = rt.AddHook(engine::Phase::EndOfFrame, [&rt, start, framesSeen, hook] {
    // Frames without a manager are not counted, so the wait starts when it appears, however late
    // that is.
    if (!GlobalValuesManager::instance) return;
    // The first frame with a manager brings the count to 1 and returns; the second brings it to 2
    // and goes on.
    if (++*framesSeen < 2) return;
    GlobalValuesManager::isGameOver = false;
    GlobalValuesManager::revivePoint = glm::vec3(0.0f);
    GlobalValuesManager::flips = 0;
    // Runs after the common resets, so a start can override them, and before LoadScene, so the
    // choice is in place when the scene is asked for.
    start();
    rt.LoadScene("Game");
    // Makes this a one-off; a hook left in place would ask for "Game" again at the end of every
    // later frame.
    rt.RemoveHook(*hook);
  });
}

}  // namespace

// On refusal width and height keep the values they had; only problem is written.
bool ParseSize(const std::string& text, int& width, int& height, std::string& problem) {
  const std::string wanted = fmt::format("give WIDTHxHEIGHT, each a whole number from {} to {}",
                                         OptionLimits::kMinSide, OptionLimits::kMaxSide);
  const size_t x = text.find_first_of("xX");
  int sides[2] = {0, 0};
  // Needs at least one character on each side, so "x720" and "1280x" fail before anything is
  // split.
  bool ok = x != std::string::npos && x > 0 && x + 1 < text.size();
  if (ok) {
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2 && ok; ++i) {
      const char* b = parts[i].data();
      const char* e = b + parts[i].size();
      const auto [ptr, ec] = std::from_chars(b, e, sides[i]);
      // The whole part must be used up: "1280x720x2" splits at the first x, and "720x2" then stops
      // short of its end. A negative side parses but falls below kMinSide, and one too large for
      // an int sets ec.
      ok = ec == std::errc() && ptr == e && sides[i] >= OptionLimits::kMinSide && sides[i] <= OptionLimits::kMaxSide;
    }
  }
  if (!ok) {
    problem = fmt::format("\"{}\" is not a size; {}", engine::EscapeForMessage(text), wanted);
    return false;
  }
  width = sides[0];
  height = sides[1];
  return true;
}

// exitCode is written only when nullopt is returned; on success it is left alone.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  AppOptions o;
  // Empty means the option was not given. The checks refuse an empty value, so the tests after the
  // parse cannot confuse the two.
  std::string dt, seconds, frames, level, race, seed, at, size;
  CLI::App cli{"Rampline: a side-on physics motorbike game"};
  cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
  cli.add_option("--dt", dt, "Headless frame time in seconds (" + Range(kDt) + ")")
      ->check(Checked(kDt))
      ->type_name("S");
  cli.add_option("--seconds", seconds, "Stop after this many seconds (" + Range(kSeconds) + ")")
      ->check(Checked(kSeconds))
      ->type_name("S");
  cli.add_option("--frames", frames, "Stop after this many frames; with --seconds, whichever comes first")
      ->check(Checked(kFrames))
      ->type_name("N");
  auto* levelOpt = cli.add_option("--level", level,
                                  "Start straight in solo level N (" + Range(kLevel) + ", or a sandbox level " +
                                      Range(kSandbox) + ")")
                       ->check(CheckedLevel(kLevel))
                       ->type_name("N");
  auto* raceOpt = cli.add_option("--race", race, "Start straight in a race on track N (" + Range(kRace) + ")")
      ->check(Checked(kRace))
      ->type_name("N")
      ->excludes(levelOpt);
  cli.add_option("--input", o.inputScript, "Scripted input file");
  // A recording brings its own level, which main puts into options.level after parsing, so a
  // second choice of level or race would conflict with it.
  cli.add_option("--replay", o.replayFile, "Ride a recorded run (a best run file) again, in its level")
      ->excludes(levelOpt)
      ->excludes(raceOpt)
      ->type_name("FILE");
  cli.add_option("--trace", o.traceFile, "Write a JSON-lines trace of the run");
  cli.add_option("--log", o.logFile, "Also write the log to FILE");
  cli.add_option("--prefs", o.prefsFile, "Preference store file");
  cli.add_flag("--print-prefs", o.printPrefs, "Print every stored preference as key=value at the end");
  cli.add_option("--seed", seed, "Seed of the random generator (" + Range(kSeed) + ")")
      ->check(Checked(kSeed))
      ->type_name("N");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the frame at --at seconds");
  cli.add_option("--at", at, "Time of the screenshot, seconds (" + Range(kAt) + ")")
      ->check(Checked(kAt))
      ->type_name("S");
  cli.add_option("--sdk", o.sdk, "Publisher services on or off")->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--platform", o.platform, "Platform the services act as")
      ->check(CLI::IsMember({"desktop", "editor", "android-sim"}));
  cli.add_option("--sdk-config", o.sdkConfig,
                 "Services configuration file: the android-sim host's getLocalConfig answer, elsewhere read in place of "
                 "KxConfig/configs");
  cli.add_option("--sdk-server", o.sdkServer, "Analytics base URL the desktop services report to")
      ->check([](const std::string& url) {
        // rfind from position 0 is a starts-with test, so only the scheme is checked, not the rest
        // of the URL.
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ? std::string()
                                                                              : std::string("must start with http:// or https://");
      })
      ->type_name("URL");
  // Repeated options add up in the order given instead of replacing one another.
  cli.add_option("--set-pref", o.setPrefs, "Store KEY=VALUE before start-up (int, float or string)")
      ->take_all();
  cli.add_option("--clock", o.clock,
                 "Start the game's local clock at this time, \"YYYY-MM-DD HH:MM:SS\"; it runs on from there")
      ->check(CLI::Validator(
          [](std::string& text) {
            // The parsed time is thrown away here; main parses the text again when it installs the
            // clock.
            return ParseLocalDateTime(text)
                       ? std::string()
                       : fmt::format("\"{}\" is not a local time; give \"YYYY-MM-DD HH:MM:SS\"",
                                     engine::EscapeForMessage(text));
          },
          "", ""))
      ->type_name("TIME");
  auto* demoOpt = cli.add_option("--demo", o.demo, "Show an engine demo scene")->check(CLI::IsMember({"ui"}));
  cli.add_option("--size", size, "Window size in window coordinates, e.g. 1920x1080")
      ->check(CLI::Validator(
          [](std::string& text) {
            int w = 0, h = 0;
            std::string problem;
            return ParseSize(text, w, h, problem) ? std::string() : problem;
          },
          "", ""))
      ->type_name("WxH");
  auto* benchOpt =
      cli.add_flag("--benchmark", o.benchmark,
                   "Run --level or --race uncapped (no vsync, no pacing; a minute unless --seconds or --frames) "
                   "and print its figures as one JSON object")
          ->excludes(demoOpt);
  cli.add_option("--benchmark-out", o.benchmarkOut, "Also write the --benchmark figures to FILE")->needs(benchOpt);
  // Asset bundles: the build's content packed as archives, loaded before the menu.
  auto* bundlesOpt =
      cli.add_option("--bundles", o.bundles,
                     "Play from asset bundles only: local (StreamingAssets beside the build) or remote (--bundle-server)")
          ->check(CLI::IsMember({"local", "remote"}))
          ->excludes(benchOpt)
          ->excludes(demoOpt);
  cli.add_option("--bundle-server", o.bundleServer, "File server the remote bundles are fetched from")
      ->check([](const std::string& url) {
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ? std::string()
                                                                              : std::string("must start with http:// or https://");
      })
      ->needs(bundlesOpt)
      ->type_name("URL");
  try {
    // Help requests also arrive as a ParseError; cli.exit prints the help or the error and returns
    // the code that tells them apart.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints and succeeds; anything else is a usage error.
    exitCode = cli.exit(e) == 0 ? kExitOk : kExitUsage;
    return std::nullopt;
  }
  if (!dt.empty()) o.dt = Number(dt, kDt);
  if (!seconds.empty()) o.seconds = Number(seconds, kSeconds);
  if (!frames.empty()) o.frames = static_cast<long>(Number(frames, kFrames));
  if (!level.empty()) {
    std::string ignored;
    // Number gives 0 for text its rule refuses, so a sandbox number outside the ladder has to be
    // read with kSandbox.
    o.level = static_cast<int>(ReadNumber(level, kLevel, ignored) ? Number(level, kLevel) : Number(level, kSandbox));
  }
  if (!race.empty()) o.race = static_cast<int>(Number(race, kRace));
  // The rule's upper bound keeps the value within 32 bits, so the cast cannot overflow.
  if (!seed.empty()) o.seed = static_cast<unsigned>(Number(seed, kSeed));
  if (!at.empty()) o.screenshotAt = Number(at, kAt);
  if (!size.empty()) {
    std::string ignored;
    // The result can be ignored because the option's check ran the same function. Without --size
    // both sides stay 0, which means the default.
    ParseSize(size, o.width, o.height, ignored);
  }
  // A benchmark measures a level or a race; the start-up screens alone are no benchmark.
  if (o.benchmark && !o.level && !o.race) {
    // --replay alone does not satisfy this, since its level is not known until main reads the
    // recording.
    fmt::print(stderr, "--benchmark needs --level N or --race N\n");
    exitCode = kExitUsage;
    return std::nullopt;
  }
  // The bundles are loaded by the loading screen, which a straight start leaves out.
  if (!o.bundles.empty() && (!level.empty() || !race.empty() || !o.replayFile.empty())) {
    fmt::print(stderr, "--bundles starts through the loading screen; it cannot take --level, --race or --replay\n");
    exitCode = kExitUsage;
    return std::nullopt;
  }
  if (o.bundles == "remote" && o.bundleServer.empty()) {
    fmt::print(stderr, "--bundles remote needs --bundle-server URL\n");
    exitCode = kExitUsage;
    return std::nullopt;
  }
  // A picture taken mid-run would be measured as one very slow frame.
  if (o.benchmark && !o.screenshot.empty()) {
    fmt::print(stderr, "--benchmark cannot take a --screenshot: saving it would be measured as a frame\n");
    exitCode = kExitUsage;
    return std::nullopt;
  }
  return o;
}

void InstallClock(std::chrono::system_clock::time_point start) {
  LocalClock::SetOverride([start] {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    // Before a Runtime exists the clock stands still at start. Afterwards each call adds the whole
    // run time to start afresh, so rounding does not build up: from 23:59:50, 15 seconds in reads
    // 00:00:05 the next day.
    const double ran = rt ? rt->time().realtimeSinceStartup : 0.0;
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(ran));
  });
}

long HeadlessFrameLimit(const AppOptions& options, bool screenshot) {
  // The option ranges keep every count here far inside a long (1e9 s / 1e-4 s = 1e13).
  double limit = options.frames ? static_cast<double>(*options.frames) : HUGE_VAL;
  // Rounding absorbs a quotient that lands just beside a whole number. With --seconds 2 at the
  // default 1/60 this gives 120 frames, and --frames 100 would still win. Presence is what counts,
  // so --frames 0 is a real limit of no frames.
  if (options.seconds) limit = std::min(limit, std::round(*options.seconds / options.dt));
  // Without a limit a headless run would never end; ten seconds is a useful smoke run.
  if (!options.frames && !options.seconds) limit = std::round(10.0 / options.dt);
  // The shot must be taken even when the run is shorter than its time.
  if (screenshot) limit = std::max(limit, std::ceil(options.screenshotAt / options.dt) + 1.0);
  // The limit is finite by now, as the ten-second default has replaced HUGE_VAL, so the cast is
  // defined. A screenshot at 2 seconds with --dt 0.25 needs at least 8 + 1 = 9 frames.
  return static_cast<long>(limit);
}

long BenchmarkFrameLimit(const AppOptions& options) {
  // No screenshot to stretch for: ParseOptions refuses one together with --benchmark.
  if (options.frames || options.seconds) return HeadlessFrameLimit(options, false);
  // 3600 frames at the default frame time.
  return static_cast<long>(std::round(60.0 / options.dt));
}

std::string CheckStartContent(const AppOptions& options) {
  if (options.level && LevelConfig::IsSandboxNumber(*options.level)) {
    // Sandbox numbers are settled in this branch either way, so HasLevel below is asked only about
    // the others. A replay's level is checked here too.
    if (LevelConfig::HasSandbox(*options.level)) return {};
    std::vector<int> sandboxes;
    for (int id = LevelConfig::SANDBOX_FIRST; id <= LevelConfig::SANDBOX_LAST; ++id) {
      if (LevelConfig::HasSandbox(id)) sandboxes.push_back(id);
    }
    return fmt::format("--level {}: the game has no sandbox level {} (sandbox levels: {})", *options.level,
                       *options.level, Spans(sandboxes));
  }
  if (options.level && !LevelConfig::HasLevel(*options.level)) {
    return fmt::format("--level {}: the game has no content for level {} yet (levels with content: {})", *options.level,
                       *options.level, Spans(LevelConfig::LevelsWithContent()));
  }
  if (options.race && !LevelConfig::HasTrack(*options.race)) {
    std::vector<int> tracks;
    for (int t = 1; t <= LevelConfig::PVE_COUNT; ++t) {
      if (LevelConfig::HasTrack(t)) tracks.push_back(t);
    }
    return fmt::format("--race {}: the game has no content for race track {} yet (tracks with content: {})",
                       *options.race, *options.race, Spans(tracks));
  }
  return {};
}

void InstallStartLevel(engine::Runtime& rt, int level) {
  // The level is captured by value because the callback runs frames after this function has
  // returned.
  AfterStartUp(rt, [level] {
    GlobalValuesManager::isBattle = false;
    GlobalValuesManager::currentLevel = level;
    engine::Log::Infof("--level: starting solo level {}", level);
  });
}

void InstallStartRace(engine::Runtime& rt, int track) {
  AfterStartUp(rt, [track] {
    // Set explicitly in both start functions, so the mode does not depend on what start-up left
    // behind.
    GlobalValuesManager::isBattle = true;
    GameRoot::requestedTrack = track;
    // What the match screen would have set: the opponents it finds, and a fresh race's
    // controls and flips.
    MatchPanel::AssignOpponents();
    // AfterStartUp has already cleared isGameOver and flips; isSpeedUp and IsGas are cleared only
    // here, for a race.
    GlobalValuesManager::isSpeedUp = false;
    GlobalValuesManager::IsGas = false;
    GlobalValuesManager::isGameOver = false;
    GlobalValuesManager::flips = 0;
    engine::Log::Infof("--race: starting a race on track {}", track);
  });
}

}  // namespace app
