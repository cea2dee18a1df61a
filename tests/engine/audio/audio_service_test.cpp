/*
 * Checks how the audio service picks its backend from the environment, and how it carries voices
 * through losing or changing the device. The selection tests set the variables first and then
 * build a runtime, since the choice is made when the service comes up. The device tests start on
 * the null backend and hand the service a recording one, whose shared record the test reads and
 * also uses to cue a lost device or a voice that ran dry. Time moves only by explicit ticks, so
 * sound lengths can be counted in frames.
 */
#include "engine/audio/audio_service.h"

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// OpenAL Soft reads ALSOFT_DRIVERS to choose its output; "null" opens a device without sound
// hardware. Only that exact value counts, so the tests that need a working OpenAL device are
// skipped anywhere else.
bool AlNullDriver() {
  const char* d = std::getenv("ALSOFT_DRIVERS");
  return d && std::strcmp(d, "null") == 0;
}

TEST(AudioServiceSelectionTest, NullOnRequest) {
  ScopedEnv mode("RAMPLINE_AUDIO", "null");
  // The capture starts before the runtime so that the line logged while the backend is chosen is
  // caught.
  ScopedLogCapture cap;
  Runtime rt;
  EXPECT_EQ(rt.GetService<AudioService>().backendKind(), AudioBackendKind::Null);
  EXPECT_TRUE(cap->Contains("null backend (RAMPLINE_AUDIO=null)"));
}

TEST(AudioServiceSelectionTest, OpenAlByDefault) {
  if (!AlNullDriver()) GTEST_SKIP() << "needs ALSOFT_DRIVERS=null, as the test runner sets it";
  ScopedEnv mode("RAMPLINE_AUDIO", nullptr);
  ScopedEnv device("RAMPLINE_AUDIO_DEVICE", nullptr);
  Runtime rt;
  EXPECT_EQ(rt.GetService<AudioService>().backendKind(), AudioBackendKind::OpenAl);
  EXPECT_STREQ(rt.GetService<AudioService>().backendName(), "openal");
}

// An unrecognised value is no reason to go silent: it is named in a warning and the choice goes on
// as if by default.
TEST(AudioServiceSelectionTest, UnknownModeWarnsAndTriesOpenAl) {
  if (!AlNullDriver()) GTEST_SKIP() << "needs ALSOFT_DRIVERS=null, as the test runner sets it";
  ScopedEnv mode("RAMPLINE_AUDIO", "loud");
  ScopedEnv device("RAMPLINE_AUDIO_DEVICE", nullptr);
  ScopedLogCapture cap;
  Runtime rt;
  EXPECT_EQ(rt.GetService<AudioService>().backendKind(), AudioBackendKind::OpenAl);
  EXPECT_TRUE(cap->Contains("RAMPLINE_AUDIO='loud'"));
}

// No device to be had: a warning, the null backend, and sound timing as usual.
TEST(AudioServiceSelectionTest, MissingDeviceFallsBackToNull) {
  ScopedEnv mode("RAMPLINE_AUDIO", nullptr);
  ScopedEnv device("RAMPLINE_AUDIO_DEVICE", "Rampline Missing Device");
  ScopedLogCapture cap;
  Runtime rt;
  AudioService& audio = rt.GetService<AudioService>();
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::Null);
  ASSERT_EQ(cap->Count("sound is off (null backend)"), 1);
  EXPECT_TRUE(cap->Contains("'Rampline Missing Device' could not be opened"));

  auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
  src->SetClip(Tone(0.5));
  src->Play();
  // 0.5 s is 30 frames at 60 a second: still playing after 29, over on the 30th, with no device
  // behind it.
  for (int i = 0; i < 29; ++i) rt.Tick(kFrame);
  EXPECT_TRUE(src->isPlaying());
  rt.Tick(kFrame);
  EXPECT_FALSE(src->isPlaying());
}

// Failure is a null backend plus a text in `why` that names the device, which the service can pass
// on in its warning.
TEST(AudioOpenAlBackendTest, OpenReportsWhyItFailed) {
  std::string why;
  EXPECT_EQ(OpenAlBackend::Open("Rampline Missing Device", &why), nullptr);
  EXPECT_NE(why.find("Rampline Missing Device"), std::string::npos) << why;
}

// A device the test controls: it can vanish or run voices dry on cue.
class AudioServiceDeviceTest : public ::testing::Test {
 protected:
  // Members are built in order of declaration, so the variable is set before the runtime exists,
  // and it outlives the runtime at teardown.
  ScopedEnv env_{"RAMPLINE_AUDIO", "null"};
  Runtime rt;
  // The record is shared, so it can still be read after the service has destroyed the backend that
  // wrote to it.
  std::shared_ptr<RecordingBackend::Shared> rec = std::make_shared<RecordingBackend::Shared>();

  AudioService& audio() { return rt.GetService<AudioService>(); }
  // The service takes ownership of the backend; the test keeps only the record.
  void Attach() { audio().UseBackend(std::make_unique<RecordingBackend>(rec)); }
  AudioSource* Source(double seconds, bool loop) {
    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    src->SetClip(Tone(seconds));
    src->SetLoop(loop);
    return src;
  }
};

TEST_F(AudioServiceDeviceTest, LostDeviceSwitchesToNullAndTimingCarriesOn) {
  Attach();
  AudioSource* src = Source(0.5, false);
  src->Play();
  for (int i = 0; i < 10; ++i) rt.Tick(kFrame);
  // One poll per tick: this is where the service gets to learn of a lost device.
  EXPECT_EQ(rec->polls, 10);

  // The loss shows at the next tick's poll. That tick still counts for the sound, which stands at
  // 11 frames afterwards, and 18 more bring it to 29, one short of its end.
  rec->lost = true;
  ScopedLogCapture cap;
  rt.Tick(kFrame);
  EXPECT_TRUE(cap->Contains("the audio device was lost"));
  EXPECT_EQ(audio().backendKind(), AudioBackendKind::Null);
  EXPECT_TRUE(rec->destroyed);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 11 * kFrame, 1e-5);
  for (int i = 0; i < 18; ++i) rt.Tick(kFrame);
  EXPECT_TRUE(src->isPlaying());
  rt.Tick(kFrame);
  EXPECT_FALSE(src->isPlaying()) << "30 frames in all, device or not";
  EXPECT_EQ(cap->Count("lost"), 1);
}

TEST_F(AudioServiceDeviceTest, DeviceThatRanDryEndsTheSoundButNotALoop) {
  Attach();
  AudioSource* once = Source(0.5, false);
  AudioSource* looped = Source(0.5, true);
  once->Play();
  looped->Play();
  rt.Tick(kFrame);
  ASSERT_EQ(rec->voices.size(), 2u);
  // Both voices are reported dry after a single frame, when the frame clock alone would have let
  // the first run for 29 more. A loop has no end to reach, so the report does not stop it.
  for (auto& [index, m] : rec->voices) rec->dryNext.push_back(index);
  rt.Tick(kFrame);
  EXPECT_FALSE(once->isPlaying()) << "the device is ahead of the frame clock: it is right";
  EXPECT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioServiceDeviceTest, NewDeviceTakesOverEveryVoiceWhereItIs) {
  AudioSource* src = Source(1.0, true);
  src->Play();
  // 12 frames are 0.2 s, the position the new device must be given for the looping voice.
  for (int i = 0; i < 12; ++i) rt.Tick(kFrame);
  AudioSource* paused = Source(1.0, false);
  paused->Play();
  paused->Pause();
  audio().SetListenerVolume(0.25f);

  Attach();
  EXPECT_FLOAT_EQ(rec->listenerGain, 0.25f);
  ASSERT_EQ(rec->voices.size(), 2u);
  // The checks lean on the voices being visited in slot order: the looping source took its slot
  // first, the paused one second.
  const RecordingBackend::Mirror& playing = rec->voices.begin()->second;
  EXPECT_EQ(playing.voice.state, VoiceState::Playing);
  EXPECT_TRUE(playing.running);
  EXPECT_TRUE(playing.voice.loop);
  EXPECT_NEAR(playing.voice.position, 0.2, 1e-6);
  // A paused voice is handed over too, but not set running, so it can be resumed on the new
  // device.
  const RecordingBackend::Mirror& held = std::next(rec->voices.begin())->second;
  EXPECT_EQ(held.voice.state, VoiceState::Paused);
  EXPECT_FALSE(held.running);

  // Swapping again releases every voice on the device being dropped.
  auto rec2 = std::make_shared<RecordingBackend::Shared>();
  audio().UseBackend(std::make_unique<RecordingBackend>(rec2));
  // Each voice is released on the old device before that device is destroyed, and both turn up on
  // the new one.
  EXPECT_EQ(rec->released.size(), 2u);
  EXPECT_TRUE(rec->destroyed);
  EXPECT_EQ(rec2->voices.size(), 2u);
}

// A slot index alone does not identify a voice, since slots are reused. The old handle must stop
// matching once its voice is released, or its holder would control whichever sound came next in
// the slot.
TEST_F(AudioServiceDeviceTest, HandlesGoStaleWhenTheirVoiceIsReleased) {
  Attach();
  AudioService& a = audio();
  const VoiceHandle first = a.CreateVoice();
  ASSERT_NE(a.Find(first), nullptr);
  a.Start(first, Tone(1.0), 0.0, false, 1.0f, 1.0f, false);
  a.ReleaseVoice(first);
  EXPECT_EQ(a.Find(first), nullptr);
  EXPECT_EQ(rec->released, (std::vector<std::size_t>{first.index}));

  const VoiceHandle second = a.CreateVoice();
  EXPECT_EQ(second.index, first.index) << "slots are reused";
  a.Start(first, Tone(1.0), 0.0, false, 1.0f, 1.0f, false);  // through the stale handle
  // Had the stale handle been accepted, the voice in the reused slot would be playing here.
  EXPECT_EQ(a.Find(second)->state, VoiceState::Stopped);
  EXPECT_EQ(a.playingVoiceCount(), 0);

  // Releasing a one-shot hands it back to the pool and stops it.
  const VoiceHandle shot = a.StartOneShot(Tone(1.0), 1.0f, 1.0f, false);
  EXPECT_EQ(a.playingVoiceCount(), 1);
  a.ReleaseVoice(shot);
  EXPECT_EQ(a.Find(shot), nullptr);
  EXPECT_EQ(a.playingVoiceCount(), 0);
}

TEST_F(AudioServiceDeviceTest, TearingDownTheRuntimeReleasesEveryVoice) {
  auto rec2 = std::make_shared<RecordingBackend::Shared>();
  {
    ScopedEnv mode("RAMPLINE_AUDIO", "null");
    Runtime other;
    other.GetService<AudioService>().UseBackend(std::make_unique<RecordingBackend>(rec2));
    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    src->SetClip(Tone(1.0));
    // A main clip and a one-shot, so teardown meets both kinds of voice while they are still
    // sounding.
    src->Play();
    src->PlayOneShot(Tone(1.0));
    other.Tick(kFrame);
  }
  // The fixture's own runtime is made current again once the inner one is gone.
  rt.MakeCurrent();
  EXPECT_TRUE(rec2->destroyed);
  EXPECT_TRUE(rec2->voices.empty()) << "every voice the device held was released";
}

}  // namespace
