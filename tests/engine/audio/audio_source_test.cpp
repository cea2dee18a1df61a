/*
 * Pins down how a source behaves when played, paused, sought, pitched, disabled or destroyed, and
 * how its one-shots share a pool of voices with other sources. Most tests count frames: they tick
 * the runtime at 60 frames a second and compare the frame on which the sound ends with clip length
 * divided by pitch. That works because the null backend leaves all timing to the service's own
 * clock. The last test swaps in a recording device to see what a real one would be told.
 */
#include "engine/audio/audio_source.h"

#include "audio_test_support.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frame times are floats; positions land within a few ulps of the exact sum.
constexpr float kTimeTolerance = 1e-5f;

// The null backend: timing here is the engine's own clock, exact and wall-clock free.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Declared ahead of the runtime so that the variable is already set when the runtime is built.
  ScopedEnv env_{"RAMPLINE_AUDIO", "null"};
  Runtime rt;

  AudioService& audio() { return rt.GetService<AudioService>(); }

  // The component is added before it has a clip, so being enabled starts nothing and the tests
  // call Play themselves.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* go = GameObject::Create("speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(std::move(clip));
    src->SetLoop(loop);
    return src;
  }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) rt.Tick(dt);
  }
  // Frames until the source stops, up to `limit`; -1 if it never does.
  int FramesUntilSilent(AudioSource& src, int limit = 1000) {
    // Counting starts at 1, so the result is the frame on which the sound ended. A source that was
    // already silent also gives 1, so callers check isPlaying first where that matters.
    for (int i = 1; i <= limit; ++i) {
      rt.Tick(kFrame);
      if (!src.isPlaying()) return i;
    }
    return -1;
  }
};

TEST_F(AudioSourceTest, EnvironmentSelectsTheNullBackend) {
  EXPECT_EQ(audio().backendKind(), AudioBackendKind::Null);
  EXPECT_STREQ(audio().backendName(), "null");
}

// The frame count is clipSeconds / pitch * 60, rounded up, because an end is only noticed on a
// tick.
struct DurationCase {
  double clipSeconds;
  float pitch;
  int framesToEnd;  // at 60 frames a second
};
void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.clipSeconds << " s at pitch " << c.pitch;
}

// The parameter interface is mixed in because AudioSourceTest is a plain fixture; this way the
// cases share its helpers.
class AudioSourceDurationTest : public AudioSourceTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(AudioSourceDurationTest, PlaysForLengthOverPitch) {
  const DurationCase c = GetParam();
  AudioSource* src = Source(Tone(c.clipSeconds));
  src->SetPitch(c.pitch);
  src->Play();
  ASSERT_TRUE(src->isPlaying());
  // One frame short of the end the source must still be playing, and the next frame must end it,
  // so an error of a single frame either way fails.
  Frames(c.framesToEnd - 1);
  ASSERT_TRUE(src->isPlaying()) << "stopped early";
  EXPECT_NEAR(src->time(), (c.framesToEnd - 1) * kFrame * c.pitch, kTimeTolerance);
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f) << "a clip that played through rewinds";
}

// 1.0 s at pitch 1.5 lasts two thirds of a second, which is 40 frames. 0.125 s is 7.5 frames, so
// it ends on the eighth.
INSTANTIATE_TEST_SUITE_P(Rates, AudioSourceDurationTest,
                         ::testing::Values(DurationCase{0.5, 1.0f, 30}, DurationCase{0.5, 2.0f, 15},
                                           DurationCase{0.5, 0.5f, 60}, DurationCase{1.0, 1.5f, 40},
                                           DurationCase{0.125, 1.0f, 8}));

TEST_F(AudioSourceTest, LoopNeverEndsAndTimeWraps) {
  AudioSource* src = Source(Tone(0.5), true);
  src->Play();
  float previous = 0.0f;
  int wraps = 0;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    ASSERT_TRUE(src->isPlaying()) << "frame " << i;
    ASSERT_GE(src->time(), 0.0f);
    ASSERT_LT(src->time(), 0.5f);
    // A pass is 30 frames, and the time falling below the previous frame's is the sign that one
    // has wrapped.
    if (src->time() < previous) ++wraps;
    previous = src->time();
  }
  EXPECT_EQ(wraps, 5);  // 150 frames = 2.5 s: five whole passes
  EXPECT_NEAR(src->time(), 0.0f, kTimeTolerance);
  Frames(15);
  EXPECT_NEAR(src->time(), 0.25f, kTimeTolerance);

  // Turning the loop off lets the current pass finish.
  src->SetLoop(false);
  // The source is 0.25 s into its pass, so 15 frames remain; ending at once or running another
  // pass would both fail.
  EXPECT_EQ(FramesUntilSilent(*src), 15);
}

TEST_F(AudioSourceTest, PauseFreezesTimeAndUnPauseContinues) {
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(12);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // 40 frames would carry the clip well past its end if the clock still ran. It stands at 12
  // frames, which leaves 18 of its 30.
  Frames(40);
  EXPECT_NEAR(src->time(), 0.2f, kTimeTolerance);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(FramesUntilSilent(*src), 18) << "the remaining 0.3 s";
}

TEST_F(AudioSourceTest, StopRewindsAndPlayStartsOver) {
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(20);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  Frames(5);
  EXPECT_EQ(src->time(), 0.0f);
  src->Play();
  EXPECT_EQ(FramesUntilSilent(*src), 30);

  // Play on a playing source restarts it, it does not stack.
  src->Play();
  Frames(20);
  // Restarted at frame 20, it needs the full 30 frames again, not the 10 that were left.
  src->Play();
  EXPECT_EQ(src->time(), 0.0f);
  EXPECT_EQ(FramesUntilSilent(*src), 30);
  // UnPause on a stopped source does not start it.
  src->UnPause();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, RunsOnTheUnscaledClock) {
  AudioSource* src = Source(Tone(0.5));
  // On the scaled clock, scale 0 would never end the clip and scale 4 would end it after 8 frames.
  // Both runs take 30.
  Time::SetTimeScale(0.0f);
  src->Play();
  EXPECT_EQ(FramesUntilSilent(*src), 30);
  Time::SetTimeScale(4.0f);
  src->Play();
  EXPECT_EQ(FramesUntilSilent(*src), 30);
}

TEST_F(AudioSourceTest, SeekingWrapsLoopsClampsOthersAndWaitsWhileStopped) {
  AudioSource* looped = Source(Tone(0.5), true);
  looped->Play();
  // 1.2 s into a 0.5 s loop is two whole passes and 0.2 s.
  looped->SetTime(1.2f);
  EXPECT_NEAR(looped->time(), 0.2f, kTimeTolerance);

  AudioSource* once = Source(Tone(0.5));
  once->Play();
  // 0.125 s remains, which is 7.5 frames, so the end falls on the eighth.
  once->SetTime(0.375f);
  EXPECT_EQ(FramesUntilSilent(*once), 8);
  once->Play();
  once->SetTime(7.0f);  // past the end: clamped, so it ends on the next frame
  EXPECT_FLOAT_EQ(once->time(), 0.5f);
  EXPECT_EQ(FramesUntilSilent(*once), 1);

  // A seek on a stopped source is where the next Play starts, before and after a first play.
  AudioSource* fresh = Source(Tone(0.5));
  // The position waits for Play instead of being lost: from 0.25 s there are 15 frames left, and
  // from 0.4 s, after the first run has ended, there are 6.
  fresh->SetTime(0.25f);
  EXPECT_FLOAT_EQ(fresh->time(), 0.25f);
  fresh->Play();
  EXPECT_EQ(FramesUntilSilent(*fresh), 15);
  fresh->SetTime(0.4f);
  fresh->Play();
  EXPECT_EQ(FramesUntilSilent(*fresh), 6);
}

TEST_F(AudioSourceTest, BadSeeksAreLoggedAndAnsweredSafely) {
  ScopedLogCapture cap;
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(6);
  // A negative time goes to the start. NaN, tried after it, leaves the time at 0, and each attempt
  // logs its own line.
  src->SetTime(-1.0f);
  EXPECT_EQ(src->time(), 0.0f);
  src->SetTime(std::nanf(""));
  EXPECT_EQ(src->time(), 0.0f);
  EXPECT_EQ(cap->Count("is not allowed"), 2);

  // Without a clip there is no length to seek in, so the time stays 0 and the call is logged.
  AudioSource* empty = Source(nullptr);
  empty->SetTime(0.3f);
  EXPECT_EQ(empty->time(), 0.0f);
  EXPECT_TRUE(cap->Contains("time set with no clip"));
}

TEST_F(AudioSourceTest, PitchZeroStallsWithoutStopping) {
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(6);
  // Zero is a valid pitch: the clip holds at 0.1 s and still counts as playing. Back at 1, the
  // remaining 0.4 s takes 24 frames.
  src->SetPitch(0.0f);
  Frames(100);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.1f, kTimeTolerance);
  src->SetPitch(1.0f);
  EXPECT_EQ(FramesUntilSilent(*src), 24);

  ScopedLogCapture cap;
  // Negative pitches are taken as 0, since clips are not played backwards.
  src->SetPitch(-2.0f);
  src->SetPitch(-3.0f);
  EXPECT_EQ(src->pitch(), 0.0f);
  EXPECT_EQ(cap->Count("pitch"), 1) << "warned once per source, not every frame an engine sound sets it";
}

TEST_F(AudioSourceTest, MuteAndVolumeDoNotStopTheClock) {
  AudioSource* src = Source(Tone(0.5));
  // Either one silences the source, yet the clip must still end on its usual frame, since game
  // code may wait for isPlaying to turn false.
  src->SetMute(true);
  src->SetVolume(0.0f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(FramesUntilSilent(*src), 30);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutInterruptingTheMainClip) {
  AudioSource* src = Source(Tone(1.0), true);
  auto blip = Tone(0.25, "blip");
  src->Play();
  Frames(6);
  // The first blip runs from frame 6 to 21 and the second from 9 to 24. The main clip makes the
  // third voice, and at frame 24 it stands at 0.4 s.
  src->PlayOneShot(blip);
  Frames(3);
  src->PlayOneShot(blip, 0.5f);  // overlaps the first
  EXPECT_EQ(audio().playingVoiceCount(), 3);
  EXPECT_NEAR(src->time(), 0.15f, kTimeTolerance) << "the main clip was not restarted";
  Frames(15);
  EXPECT_EQ(audio().playingVoiceCount(), 1) << "both one-shots have ended";
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.4f, kTimeTolerance);
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsAlone) {
  // There is no main clip at all, so isPlaying can only be answered from the source's one-shots.
  AudioSource* src = Source(nullptr);
  src->PlayOneShot(Tone(0.25));
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(FramesUntilSilent(*src), 15);

  // Stop and Pause reach one-shots too.
  src->PlayOneShot(Tone(0.25));
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // 30 frames are twice the length of the one-shot; its 15 frames are still intact after UnPause.
  Frames(30);
  src->UnPause();
  EXPECT_EQ(FramesUntilSilent(*src), 15);
  src->PlayOneShot(Tone(0.25));
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotPoolTakesTheOldestWhenFull) {
  AudioSource* a = Source(nullptr);
  AudioSource* b = Source(nullptr);
  a->PlayOneShot(Tone(1.0, "first"));
  // The tick puts a's sound ahead of the others, so it is clearly the oldest.
  Frames(1);
  // Starts at 1 because a already holds one voice of the pool; b takes the rest and fills it
  // exactly.
  for (int i = 1; i < AudioService::kOneShotVoices; ++i) b->PlayOneShot(Tone(1.0));
  EXPECT_EQ(audio().playingVoiceCount(), AudioService::kOneShotVoices);
  EXPECT_TRUE(a->isPlaying());
  b->PlayOneShot(Tone(1.0, "newest"));
  EXPECT_EQ(audio().playingVoiceCount(), AudioService::kOneShotVoices);
  EXPECT_FALSE(a->isPlaying()) << "a's one-shot was the oldest and gave up its voice";
  // a no longer controls the voice it lost: stopping a leaves b's sounds alone.
  a->Stop();
  // The voice a once held now plays a sound of b's. Had a kept a working hold on it, the count
  // would have dropped by one.
  EXPECT_EQ(audio().playingVoiceCount(), AudioService::kOneShotVoices);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(10);
  src->SetClip(Tone(0.25));
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  src->Play();
  EXPECT_EQ(FramesUntilSilent(*src), 15) << "plays the new clip from its start";

  // The same clip again changes nothing.
  src->Play();
  // Setting the current clip again must not restart or stop it, so callers may assign it without
  // checking first.
  src->SetClip(src->clip());
  EXPECT_TRUE(src->isPlaying());

  // One-shots are not the main clip: they carry on.
  src->PlayOneShot(Tone(0.5));
  src->SetClip(nullptr);
  EXPECT_TRUE(src->isPlaying());
  // The main clip's voice has stopped; the one left is the one-shot's.
  EXPECT_EQ(audio().playingVoiceCount(), 1);
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStops) {
  AudioSource* src = Source(Tone(1.0), true);
  // Play-on-awake is turned off so that enabling the source again cannot start it and hide whether
  // disabling stopped it.
  src->SetPlayOnAwake(false);
  src->Play();
  src->PlayOneShot(Tone(1.0));
  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio().playingVoiceCount(), 0);
  src->SetEnabled(true);
  EXPECT_FALSE(src->isPlaying()) << "not playOnAwake: stays stopped";

  src->Play();
  Frames(3);
  src->gameObject().SetActive(false);
  EXPECT_EQ(audio().playingVoiceCount(), 0);
  // The object has to be active again before the next Play, which is ignored on an inactive one.
  src->gameObject().SetActive(true);

  src->Play();
  src->PlayOneShot(Tone(1.0));
  // Destroy only marks the object, so its looping clip and one-shot go on until the tick. After
  // that tick `src` must not be used.
  Destroy(&src->gameObject());
  EXPECT_EQ(audio().playingVoiceCount(), 2) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheSourceIsEnabled) {
  auto clip = Tone(0.5);
  // The clip is set while the template is being built, before the copy wakes, so the copy is
  // playing as soon as Instantiate returns, without a tick.
  Template speaker("Speaker", [&](GameObject& root) { root.AddComponent<AudioSource>()->SetClip(clip); });
  GameObject* go = Instantiate(speaker);
  auto* src = go->GetComponent<AudioSource>();
  EXPECT_TRUE(src->isPlaying());
  Frames(10);
  // Off and on within one frame is enough: the time goes from 10 frames back to 0.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f) << "enabling again starts over";

  Template quiet("Quiet", [&](GameObject& root) {
    auto* s = root.AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetPlayOnAwake(false);
  });
  EXPECT_FALSE(Instantiate(quiet)->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndIgnored) {
  ScopedLogCapture cap;
  AudioSource* noClip = Source(nullptr);
  noClip->Play();
  EXPECT_FALSE(noClip->isPlaying());
  EXPECT_TRUE(cap->Contains("Play with no clip"));

  noClip->PlayOneShot(nullptr);
  EXPECT_TRUE(cap->Contains("PlayOneShot was called with a null clip"));

  AudioSource* off = Source(Tone(0.5));
  off->SetEnabled(false);
  off->Play();
  off->PlayOneShot(Tone(0.5));
  EXPECT_FALSE(off->isPlaying());
  // Play and PlayOneShot each log the refusal, hence two lines.
  EXPECT_EQ(cap->Count("disabled or its object is inactive"), 2);
  EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsEverythingAndKeepsUserPauses) {
  AudioSource* music = Source(Tone(0.5));
  AudioSource* paused = Source(Tone(0.5));
  music->Play();
  paused->Play();
  Frames(6);
  paused->Pause();

  rt.SetApplicationPaused(true);
  Frames(60);
  // A hold by the application differs from Pause: isPlaying stays true, so game code waiting for a
  // sound to end is not misled while the app is away.
  EXPECT_TRUE(music->isPlaying()) << "held, not paused by the game";
  EXPECT_NEAR(music->time(), 0.1f, kTimeTolerance);
  AudioSource* late = Source(nullptr);
  late->PlayOneShot(Tone(0.25));  // started while the app is away: waits too
  Frames(60);

  rt.SetApplicationPaused(false);
  EXPECT_FALSE(paused->isPlaying()) << "the game's own pause survives an app pause";
  // Each count ticks every source, so the order matters. The 15 frames of `late` also take the
  // music from frame 6 to 21, which leaves 9.
  EXPECT_EQ(FramesUntilSilent(*late), 15);
  EXPECT_EQ(FramesUntilSilent(*music), 9) << "0.1 s before, 0.25 s with the one-shot, 0.15 s left";
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllSoundAndVolumeIsClamped) {
  AudioSource* src = Source(Tone(0.5));
  src->Play();
  Frames(6);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  AudioSource* late = Source(Tone(0.25));
  // Started during the hold, it counts as playing but stays at 0 until the listener is released.
  late->Play();
  Frames(100);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(late->isPlaying());
  EXPECT_NEAR(src->time(), 0.1f, kTimeTolerance);
  EXPECT_EQ(late->time(), 0.0f);
  AudioListener::SetPause(false);
  EXPECT_EQ(FramesUntilSilent(*late), 15);
  // 6 frames before the hold and 15 after it make 21, or 0.35 s.
  EXPECT_NEAR(src->time(), 0.35f, kTimeTolerance);

  AudioListener::SetVolume(0.4f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  AudioListener::SetVolume(3.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  // NaN passes ordinary range comparisons as false, so it is tried on its own; the volume stays at
  // the 0 set just before.
  AudioListener::SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, SecondEnabledListenerIsWarnedAbout) {
  ScopedLogCapture cap;
  auto* first = GameObject::Create("cam")->AddComponent<AudioListener>();
  EXPECT_FALSE(cap->Contains("AudioListeners are enabled"));
  auto* second = GameObject::Create("cam2")->AddComponent<AudioListener>();
  EXPECT_TRUE(cap->Contains("2 AudioListeners are enabled"));
  second->SetEnabled(false);
  cap->Clear();
  // With the second listener off and the log cleared, switching the first one off and on makes the
  // check run again with a count of one.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_FALSE(cap->Contains("AudioListeners are enabled")) << "back to one";
}

// What the device is told: gains, pitch and whether to run, for the main clip and one-shots.
TEST_F(AudioSourceTest, DeviceGetsVolumeMutePitchAndHolds) {
  auto rec = std::make_shared<RecordingBackend::Shared>();
  audio().UseBackend(std::make_unique<RecordingBackend>(rec));
  AudioSource* src = Source(Tone(1.0), true);
  src->SetVolume(0.5f);
  src->Play();
  src->PlayOneShot(Tone(1.0), 0.5f);
  ASSERT_EQ(rec->voices.size(), 2u);
  // Copies are handed out, so each check has to call this again to see the device's latest state.
  auto mirrors = [&] {
    std::vector<RecordingBackend::Mirror> out;
    for (auto& [i, m] : rec->voices) out.push_back(m);
    return out;
  };
  // The main clip was started first and so comes first in slot order; the one-shot follows.
  auto main = [&] { return mirrors()[0]; };
  auto shot = [&] { return mirrors()[1]; };
  EXPECT_FLOAT_EQ(main().voice.gain, 0.5f);
  EXPECT_TRUE(main().voice.loop);
  EXPECT_TRUE(main().running);
  // A one-shot's gain is the source's volume times its own scale: 0.5 * 0.5 = 0.25. It follows
  // later changes of volume, so at full volume it becomes 0.5.
  EXPECT_FLOAT_EQ(shot().voice.gain, 0.25f);
  EXPECT_FALSE(shot().voice.loop);

  src->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(src->volume(), 1.0f);
  EXPECT_FLOAT_EQ(main().voice.gain, 1.0f);
  EXPECT_FLOAT_EQ(shot().voice.gain, 0.5f);
  src->SetMute(true);
  EXPECT_FLOAT_EQ(main().voice.gain, 0.0f);
  EXPECT_FLOAT_EQ(shot().voice.gain, 0.0f);
  EXPECT_TRUE(main().running) << "muted is silent, not stopped";
  src->SetMute(false);
  src->SetPitch(1.5f);
  EXPECT_FLOAT_EQ(main().voice.pitch, 1.5f);
  EXPECT_FLOAT_EQ(shot().voice.pitch, 1.5f);
  src->SetPitch(0.0f);
  EXPECT_FALSE(main().running) << "a device cannot play at rate 0: it is paused instead";
  // The state remains Playing while the device is held, which is how a stalled source still
  // reports that it is playing.
  EXPECT_EQ(main().voice.state, VoiceState::Playing);
  // The pitch goes back to 1 first, so that the hold seen next can only come from the application
  // pause.
  src->SetPitch(1.0f);
  rt.SetApplicationPaused(true);
  EXPECT_FALSE(main().running);
  EXPECT_FALSE(shot().running);
  rt.SetApplicationPaused(false);
  EXPECT_TRUE(main().running);
  AudioListener::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(rec->listenerGain, 0.3f);

  // The serial tells the device whether a position is a jump to follow or just the clock's
  // progress. If it changed with every update, a volume change would make the device seek and the
  // sound would stutter.
  const std::uint32_t serial = main().voice.seekSerial;
  Frames(6);
  src->SetVolume(0.9f);  // any change sends the voice again
  EXPECT_EQ(main().voice.seekSerial, serial) << "flowing time is not a seek: the device keeps its own pace";
  EXPECT_NEAR(main().voice.position, 0.1, 1e-6);
  // A real seek changes the serial and sends the new position along with it.
  src->SetTime(0.5f);
  EXPECT_NE(main().voice.seekSerial, serial);
  EXPECT_NEAR(main().voice.position, 0.5, 1e-9);
}

}  // namespace
