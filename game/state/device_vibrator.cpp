/*
 * Sends a vibration to the function that was set, or to the game controller when none is.
 */
#include "game/state/device_vibrator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/input.h"

namespace {

DeviceVibrator::Fn& Current() {
  static DeviceVibrator::Fn fn;
  return fn;
}

}  // namespace

void DeviceVibrator::Set(Fn fn) { Current() = std::move(fn); }

bool DeviceVibrator::RumblePad(std::int64_t milliseconds) {
  // Clamped before the cast, so a length beyond int cannot wrap round and a negative one becomes
  // 0.
  const auto clamped = std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max());
  return engine::Input::RumblePad(1.0f, 1.0f, static_cast<int>(clamped));
}

bool DeviceVibrator::Vibrate(std::int64_t milliseconds) {
  return Current() ? Current()(milliseconds) : RumblePad(milliseconds);
}
