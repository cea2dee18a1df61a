/*
 * Reads and writes the current runtime's TimeState, fetched anew on each call, so values follow
 * whichever runtime is current. Clocks kept as double are narrowed to float on the way out.
 */
#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero, negative and NaN steps fail the test and leave the old value in place.
  if (seconds > 0.0f) T().fixedDeltaTime = seconds;
}
float Time::timeScale() { return T().timeScale; }
// Negative scales become 0, the freeze value; there is no upper limit.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
std::int64_t Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) T().maximumDeltaTime = seconds;
}

}  // namespace engine
