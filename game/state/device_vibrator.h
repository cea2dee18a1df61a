#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class SdlInput;
}

// What stands in for the phone's vibrator. A desktop has none, so the app points this at
// the gamepad's rumble when it opens its window; headless runs leave it empty, and tests
// fit their own.
class DeviceVibrator {
 public:
  // Returns false when nothing could vibrate (no pad connected).
  using Fn = std::function<bool(std::int64_t milliseconds)>;

  static void Set(Fn fn);
  // Rumbles the window's first game controller at full strength on both motors, as a
  // phone vibrates; nullptr unbinds (call it before the window goes away).
  static void UseGamepad(engine::SdlInput* input);
  // False when no vibrator is set or it could not vibrate.
  static bool Vibrate(std::int64_t milliseconds);
};
