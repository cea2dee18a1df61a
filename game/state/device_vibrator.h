#pragma once

#include <cstdint>
#include <functional>

// What stands in for the phone's vibrator. A desktop has none: unless something else is
// set, a vibration rumbles the current runtime's game controller (engine::Input::RumblePad)
// at full strength on both motors, as a phone vibrates, when one is connected (a real pad
// through the window, or a scripted one). Tests fit their own.
class DeviceVibrator {
 public:
  // Returns false when nothing could vibrate (no pad connected).
  using Fn = std::function<bool(std::int64_t milliseconds)>;

  // Replaces the vibrator; nullptr goes back to the pad.
  static void Set(Fn fn);
  // The pad's rumble, for `milliseconds` (clamped to what the pad takes).
  static bool RumblePad(std::int64_t milliseconds);
  // False when nothing could vibrate.
  static bool Vibrate(std::int64_t milliseconds);
};
