#pragma once

#include <cstdint>

namespace engine {

/// The clocks of one runtime. Game time is scaled by `timeScale`; unscaled time always runs.
struct TimeState {
  float deltaTime = 0.0f;           ///< seconds of game time this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0.0f;   ///< seconds of real (or virtual) time this frame
  float fixedDeltaTime = 0.02f;     ///< seconds of game time per physics step
  float timeScale = 1.0f;           ///< 0 freezes game time and physics steps
  float maximumDeltaTime = 1.0f / 3.0f;  ///< cap on one frame's unscaled step, seconds
  double time = 0.0;                ///< game time since start-up, seconds
  double fixedTime = 0.0;           ///< game time of the last physics step, seconds
  double unscaledTime = 0.0;        ///< unscaled time since start-up, seconds
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;         ///< frames per second the window loop aims at; -1 = display rate
  bool inFixedStep = false;
};

/// Static access to the current runtime's clocks, in the engine's usual names.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static std::int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
