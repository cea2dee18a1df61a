/*
 * Drives voices through the audio service and reads the OpenAL backend to check that the device
 * followed. The fixture builds a runtime, gets the backend from its audio service and skips the
 * test when that backend is not OpenAL. Calls on the service are expected to show on the device at
 * once, without a tick, while playback positions and natural ends need real time to pass. The last
 * two tests work through an AudioSource instead, where frame time and device time can each end a
 * sound.
 */
#include "engine/audio/openal_backend.h"

#include "audio_test_support.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real device path. The test runner points OpenAL Soft at its null driver, which
// mixes in real time without speakers; checks here allow for wall-clock slack.
class AudioOpenAlTest : public ::testing::Test {
 protected:
  // Declared before `rt` so both variables are unset before the runtime is built and are put back
  // only after it is destroyed; members die in reverse order.
  ScopedEnv mode_{"RAMPLINE_AUDIO", nullptr};
  ScopedEnv device_{"RAMPLINE_AUDIO_DEVICE", nullptr};
  Runtime rt;
  OpenAlBackend* al = nullptr;

  void SetUp() override {
    al = dynamic_cast<OpenAlBackend*>(&audio().backend());
    if (!al) GTEST_SKIP() << "no OpenAL device could be opened here";
  }
  AudioService& audio() { return rt.GetService<AudioService>(); }
  VoiceHandle Play(std::shared_ptr<AudioClip> clip, bool loop, double from = 0.0) {
    const VoiceHandle h = audio().CreateVoice();
    audio().Start(h, std::move(clip), from, loop, 1.0f, 1.0f, false);
    return h;
  }
  VoiceState Device(VoiceHandle h) { return al->DeviceState(h.index); }
  // Polls `done` for up to two seconds of wall time.
  static bool Within2s(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, because the final sleep may have overrun it on a busy
    // machine.
    return done();
  }
};

TEST_F(AudioOpenAlTest, PlayPauseResumeStopReachTheDevice) {
  const VoiceHandle h = Play(Tone(2.0), false);
  EXPECT_EQ(Device(h), VoiceState::Playing);
  EXPECT_TRUE(Within2s([&] { return al->DevicePosition(h.index) > 0.0; })) << "the device plays on its own";

  audio().SetPaused(h, true);
  EXPECT_EQ(Device(h), VoiceState::Paused);
  const double frozen = al->DevicePosition(h.index);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_DOUBLE_EQ(al->DevicePosition(h.index), frozen);

  audio().SetPaused(h, false);
  EXPECT_EQ(Device(h), VoiceState::Playing);
  audio().Stop(h);
  EXPECT_EQ(Device(h), VoiceState::Stopped);
}

TEST_F(AudioOpenAlTest, SeekMovesTheDevicePosition) {
  const VoiceHandle h = Play(Tone(2.0), false, 1.25);
  EXPECT_GE(al->DevicePosition(h.index), 1.25 - 1e-3);
  EXPECT_LT(al->DevicePosition(h.index), 1.75);
  // The upper bound of 1.0 lies below the old start of 1.25, so a seek that did nothing would
  // fail.
  audio().Seek(h, 0.5);
  EXPECT_GE(al->DevicePosition(h.index), 0.5 - 1e-3);
  EXPECT_LT(al->DevicePosition(h.index), 1.0);
}

TEST_F(AudioOpenAlTest, LoopFlagDecidesWhetherTheDeviceStops) {
  const VoiceHandle once = Play(Tone(0.05), false);
  const VoiceHandle looped = Play(Tone(0.05), true);
  EXPECT_TRUE(Within2s([&] { return Device(once) == VoiceState::Stopped; }));
  EXPECT_EQ(Device(looped), VoiceState::Playing) << "several clip lengths later";
}

TEST_F(AudioOpenAlTest, StallsAndHoldsPauseTheDeviceVoice) {
  const VoiceHandle h = Play(Tone(2.0), true);
  audio().SetPitch(h, 0.0f);
  EXPECT_EQ(Device(h), VoiceState::Paused);
  audio().SetPitch(h, 1.5f);
  EXPECT_EQ(Device(h), VoiceState::Playing);
  audio().SetHeld(h, true);
  EXPECT_EQ(Device(h), VoiceState::Paused);
  audio().SetHeld(h, false);
  // The hold is lifted first, so the pause seen next can only come from the listener.
  AudioListener::SetPause(true);
  EXPECT_EQ(Device(h), VoiceState::Paused);
  const VoiceHandle late = Play(Tone(2.0), false);
  EXPECT_EQ(Device(late), VoiceState::Stopped) << "set up, but it waits for the listener";
  AudioListener::SetPause(false);
  EXPECT_EQ(Device(h), VoiceState::Playing);
  EXPECT_EQ(Device(late), VoiceState::Playing);
}

TEST_F(AudioOpenAlTest, ClipsAreUploadedOnceAndFreedWhenUnused) {
  auto shared = Tone(0.5);
  const VoiceHandle a = Play(shared, false);
  const VoiceHandle b = Play(shared, false);
  EXPECT_EQ(al->bufferCount(), 1u);
  VoiceHandle c;
  {
    // Same samples as `shared` but a separate clip object, so a second buffer shows that sharing
    // goes by object and not by content.
    auto other = Tone(0.5);
    c = Play(other, false);
    EXPECT_EQ(al->bufferCount(), 2u);
  }
  // Let go of the voices and the clips; the device buffers follow within a few seconds.
  for (VoiceHandle h : {a, b, c}) audio().ReleaseVoice(h);
  shared.reset();
  // 150 ticks are 2.5 s of frame time but run without sleeping, so freeing has to follow the
  // ticks, not the wall clock.
  for (int i = 0; i < 150; ++i) rt.Tick(kFrame);
  EXPECT_EQ(al->bufferCount(), 0u);
}

// The frame clock rules here too, so headless runs on the AL path end sounds on time.
TEST_F(AudioOpenAlTest, SourceTimingFollowsTheFrameClock) {
  auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
  src->SetClip(Tone(2.0));
  src->Play();
  // 2.0 s is 120 frames of 1/60 s, so tick 119 must still play and tick 120 must end it, however
  // little the device has played by then.
  for (int i = 0; i < 119; ++i) rt.Tick(kFrame);
  EXPECT_TRUE(src->isPlaying());
  rt.Tick(kFrame);
  EXPECT_FALSE(src->isPlaying());
}

// When real time runs ahead of the frames (a long hitch), the device's end counts.
TEST_F(AudioOpenAlTest, DeviceThatFinishedFirstEndsTheSource) {
  auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
  src->SetClip(Tone(0.05));
  src->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // This tick adds only 1 ms to the frame clock, far short of the 50 ms clip, so only the device
  // having stopped can end the source.
  rt.Tick(0.001);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
