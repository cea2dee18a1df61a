#include "game/state/device_vibrator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/platform/sdl_input.h"

namespace {

DeviceVibrator::Fn& Current() {
  static DeviceVibrator::Fn fn;
  return fn;
}

}  // namespace

void DeviceVibrator::Set(Fn fn) { Current() = std::move(fn); }

void DeviceVibrator::UseGamepad(engine::SdlInput* input) {
  if (!input) {
    Set(nullptr);
    return;
  }
  Set([input](std::int64_t ms) {
    const auto clamped = std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max());
    return input->Rumble(1.0f, 1.0f, static_cast<int>(clamped));
  });
}

bool DeviceVibrator::Vibrate(std::int64_t milliseconds) { return Current() ? Current()(milliseconds) : false; }
