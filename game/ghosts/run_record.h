#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A finished solo run, kept as what the simulation depends on: each frame's time step with
// the five controls latched in it. The simulation is frame-exact on the virtual clock, so
// feeding the same frames again rides the same run. A sparse track of the bike's pose goes
// with it, so a ghost can be drawn and the live delta read without a second physics world.

/// The game's version written into every run; a run of another version is refused.
inline constexpr std::string_view kRunGameVersion = "rampline-1";

/// The five controls of one frame, one bit each.
enum RunControl : std::uint8_t {
  kRunBrake = 1 << 0,
  kRunThrottle = 1 << 1,
  kRunBoost = 1 << 2,
  kRunLeanForward = 1 << 3,
  kRunLeanBack = 1 << 4,
};
inline constexpr std::uint8_t kRunControlMask = 0x1f;

/// `frames` consecutive frames with the same time step and the same controls.
struct RunFrames {
  std::uint32_t frames = 0;
  double dt = 0.0;            ///< seconds, unscaled frame time
  std::uint8_t controls = 0;  ///< RunControl bits
  bool operator==(const RunFrames&) const = default;
};

/// Where the bike's frame was at `time` seconds of the run (timer time, from the start).
struct RunPose {
  float time = 0.0f;   ///< seconds
  float x = 0.0f;      ///< world metres
  float y = 0.0f;      ///< world metres
  float angle = 0.0f;  ///< radians
  bool operator==(const RunPose&) const = default;
};

struct RunRecord {
  std::string gameVersion{kRunGameVersion};
  int level = 0;
  std::uint64_t contentHash = 0;  ///< FNV-1a of the level's content files
  int bike = 0;                   ///< the chosen bike's index
  int rider = 0;                  ///< the chosen rider's index
  /// Game time the physics clock carried towards its next step when the run began,
  /// seconds: with it the replay steps physics on the same frames.
  double carriedTime = 0.0;
  /// The game's clocks when the run began, seconds (game time, time of the last physics
  /// step, unscaled time, real time). Parts of the bike compare times read from them as
  /// single floats, so a replay puts them back to round the same way.
  std::array<double, 4> clocks{};
  double finishTime = 0.0;        ///< seconds on the level timer
  float finalX = 0.0f;            ///< the bike's world position when the finish was crossed
  float finalY = 0.0f;
  std::vector<RunFrames> frames;
  std::vector<RunPose> poses;  ///< in time order

  /// Adds one frame, joining it to the last run of frames when nothing changed.
  void AddFrame(double dt, std::uint8_t controls);
  /// Frames in all.
  std::uint64_t FrameCount() const;
  bool operator==(const RunRecord&) const = default;
};

/// The limits a run file is held to; anything beyond is refused as damaged.
struct RunRecordLimits {
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::uint64_t kMaxFrames = 60ull * 60 * 240;  ///< an hour at 240 frames a second
  static constexpr std::uint32_t kMaxRuns = 1u << 20;
  static constexpr std::uint32_t kMaxPoses = 1u << 16;
  static constexpr std::size_t kMaxVersionLength = 64;
  static constexpr double kMaxClock = 1e9;  ///< seconds, the longest a session's clocks run
  static constexpr double kMinDt = 0.00005;  ///< seconds, below one tick of the window's clock
  static constexpr double kMaxDt = 1.0;
  /// A frame time that is a whole number of these ticks is kept in two bytes rather than
  /// eight; the window's clock is read in them (a power of two, so exact in a double).
  static constexpr double kTicksPerSecond = 16384.0;
};

/// The file's bytes: a header, the frames, the poses and a checksum over all of it.
std::string WriteRunRecord(const RunRecord& record);

struct RunRecordResult {
  bool ok = false;
  std::string error;  ///< why the bytes were refused, for the log; empty when ok
  RunRecord record;
};

/// Reads what WriteRunRecord wrote. Refuses, with a message that says which, garbage, a
/// truncated or altered file (the checksum) and a file of a newer format.
RunRecordResult ReadRunRecord(std::string_view bytes);

/// What a run is measured against: the level as this build has it and the chosen bike.
struct RunExpectation {
  int level = 0;
  std::uint64_t contentHash = 0;
  int bike = 0;
  int rider = 0;
  std::string_view gameVersion = kRunGameVersion;
};

/// Why `record` cannot be ridden again here (another level, changed level content, another
/// bike or rider, another game version), or "" when it can.
std::string RunMismatch(const RunRecord& record, const RunExpectation& expected);

/// FNV-1a, 64 bits, continuing from `hash`.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull);
