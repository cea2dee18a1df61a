/*
 * Checks the engine loop that MusicManager plays: how it starts, how its pitch follows the motor
 * speed, how its volume is muted and restored, and what is logged when the bike cannot be found.
 * Tests boot the manager, spawn a FakeBike where needed, set the static flags of
 * GlobalValuesManager and advance frames, because pitch and volume approach their targets step by
 * step. The exact expectations rest on frames of 1/60 s and an approach at rate 2 per second, so
 * one frame closes 1/30 of the remaining gap.
 */
#include <cmath>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/audio/engine_sound_source.h"

namespace {

using engine::AudioSource;

// Stands in for the riding code's bike: what the engine sound reads from it.
class FakeBike : public engine::Component, public EngineSoundSource {
 public:
  float motorSpeed = 0.0f;
  float EngineMotorSpeed() const override { return motorSpeed; }
};

// Builds the hierarchy the manager searches: an object named "BikeAndCharacter" with a child
// "Bike" that carries the component. The names must match exactly, as the tests for missing bikes
// show.
FakeBike* SpawnBike(float motorSpeed) {
  auto* root = engine::GameObject::Create("BikeAndCharacter");
  auto* bikeObject = engine::GameObject::Create("Bike", &root->transform());
  auto* bike = bikeObject->AddComponent<FakeBike>();
  bike->motorSpeed = motorSpeed;
  return bike;
}

class EngineSoundTest : public AudioTest {
 protected:
  // Looks the object up again on each call, so it finds a replacement after the old loop is gone.
  AudioSource* Engine() { return Source("engineObj"); }
  // Visits all objects, because a lookup by name returns a single one and would hide a duplicate.
  // Returning true keeps the visit going.
  int EngineObjects() {
    int n = 0;
    rt->ForEachObject([&](engine::GameObject& go) {
      n += go.name == "engineObj" ? 1 : 0;
      return true;
    });
    return n;
  }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(EngineSoundTest, StartsTheDriveLoopQuietlyAndOnce) {
  Boot();
  manager->PlayEngineSound();
  AudioSource* engine = Engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->loop());
  EXPECT_FLOAT_EQ(engine->volume(), 0.2f);
  EXPECT_NEAR(engine->time(), 0.01f, 1e-4f);
  EXPECT_TRUE(engine->isPlaying());
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
  // The clip is drawn at random, so either drive clip is right.
  const std::string clip = ClipOf(engine);
  EXPECT_TRUE(clip == "Bike_Drive_1" || clip == "Bike_Drive_2") << clip;

  Run(0.5);
  manager->PlayEngineSound();  // every physics step asks again while the throttle is up
  EXPECT_EQ(EngineObjects(), 1);
  // The clip lasts 2 s, so after half a second playback stands near 0.51 without having wrapped. A
  // restart would have put it back to 0.01.
  EXPECT_GT(engine->time(), 0.4f) << "not restarted";
}

TEST_F(EngineSoundTest, PitchTargetFollowsTheMotorSpeed) {
  Boot();
  FakeBike* bike = SpawnBike(0.0f);
  GlobalValuesManager::isSpeedUp = true;
  struct Case {
    float motorSpeed;
    float target;
  };
  // Below 700000 the target is speed × 0.0000017 + 0.8, so 350000 gives 0.595 + 0.8 = 1.395. At
  // 700000 that rule would give 1.99, but the target there is 2, which is why the last two cases
  // sit on either side of the limit.
  const Case cases[] = {
      {700000.0f, 2.0f},
      {350000.0f, 1.395f},
      {0.0f, 0.8f},
      {700000.4f, 2.0f},                             // truncated to 700000 first
      {699999.9f, 699999.0f * 0.0000017f + 0.8f},    // just short of it: the linear rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motorSpeed);
    bike->motorSpeed = c.motorSpeed;
    // Discards the previous case's loop, so each case begins with a new source at pitch 1.
    manager->RecoverEngineSoundVolume(true);
    manager->PlayEngineSound();
    // Goes through the manager's own pointer, because the discarded object may still be found by
    // name until a frame has passed.
    AudioSource* engine = manager->engineObj->GetComponent<AudioSource>();
    ASSERT_FLOAT_EQ(engine->pitch(), 1.0f);
    Frames(1);
    // One step of the approach from 1 at rate 2 per second.
    EXPECT_NEAR(engine->pitch(), 1.0f + (c.target - 1.0f) * 2.0f * kFrame, 1e-5f);
    // 300 steps that each close 1/30 of the gap leave about 0.00004 of it.
    Run(5.0);
    // For a target of 0.8, one step from 1 gives 1 - 0.2 / 30 = 0.9933, and the pitch stays there
    // however long it runs.
    if (c.target >= 1.0f) {
      EXPECT_NEAR(engine->pitch(), c.target, 1e-3f);
    } else {
      // Lifted back to 1 before every step, so it only ever dips one step below.
      EXPECT_NEAR(engine->pitch(), 1.0f + (c.target - 1.0f) * 2.0f * kFrame, 1e-5f);
    }
    // With a bike present, the judged speed is the truncated reading itself, without smoothing.
    EXPECT_FLOAT_EQ(manager->motorSpeedJudge, std::trunc(c.motorSpeed));
  }
}

TEST_F(EngineSoundTest, ReleasingTheThrottleGlidesBackToIdle) {
  Boot();
  SpawnBike(700000.0f);
  manager->PlayEngineSound();
  GlobalValuesManager::isSpeedUp = true;
  Run(5.0);
  AudioSource* engine = Engine();
  ASSERT_NEAR(engine->pitch(), 2.0f, 1e-3f);

  GlobalValuesManager::isSpeedUp = false;
  const float before = engine->pitch();
  Frames(1);
  // The first step already heads for 1: from about 2 it goes down by 1/30 to about 1.967.
  EXPECT_NEAR(engine->pitch(), before + (1.0f - before) * 2.0f * kFrame, 1e-5f);
  Run(5.0);
  EXPECT_NEAR(engine->pitch(), 1.0f, 1e-3f);
  EXPECT_NEAR(engine->volume(), 0.2f, 1e-3f);
}

TEST_F(EngineSoundTest, MuteDropsAtOnceAndRecoverGlidesBack) {
  Boot();
  manager->PlayEngineSound();
  Frames(10);
  AudioSource* engine = Engine();
  ASSERT_NEAR(engine->volume(), 0.2f, 1e-4f);

  manager->MuteEngineSound();
  EXPECT_FLOAT_EQ(engine->volume(), 0.0f);
  EXPECT_TRUE(manager->isMuteEngineSound);
  // Clearing this flag marks the engine as not started, although the muted source still exists.
  EXPECT_FALSE(MusicManager::hasPlayEngineSound);
  Run(1.0);
  EXPECT_FLOAT_EQ(engine->volume(), 0.0f) << "stays down while muted";

  // Passing false keeps the engine object. Recovering only lifts the mute, and the volume then
  // climbs over the following frames.
  manager->RecoverEngineSoundVolume(false);
  EXPECT_FALSE(manager->isMuteEngineSound);
  EXPECT_FLOAT_EQ(engine->volume(), 0.0f) << "no jump";
  Frames(1);
  // One step from 0 towards 0.2 is 0.2 / 30, about 0.0067.
  EXPECT_NEAR(engine->volume(), 0.2f * 2.0f * kFrame, 1e-5f);
  float last = engine->volume();
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    // The volume may never fall on the way up, so an overshoot or a second drop fails at the frame
    // where it happens.
    ASSERT_GE(engine->volume(), last);
    last = engine->volume();
  }
  EXPECT_NEAR(engine->volume(), 0.2f, 2e-3f);
  EXPECT_EQ(Engine(), engine) << "the same loop carries on";
}

TEST_F(EngineSoundTest, RecoverWithDestroyMakesTheNextStartDrawANewDriveClip) {
  // A seed whose first two draws from two drive clips differ.
  std::uint32_t seed = 1;
  int first = 0;
  int second = 0;
  // Range excludes its upper end, so the draws are 0 or 1, the indexes of the two drive clips.
  // Seeds are tried until the two draws differ, since equal ones could not show that a new clip
  // was drawn.
  for (;; ++seed) {
    engine::Random::InitState(seed);
    first = engine::Random::Range(0, 2);
    second = engine::Random::Range(0, 2);
    if (first != second) break;
  }
  Boot();
  // Seeded after Boot, so that a draw made during start-up cannot shift the sequence.
  engine::Random::InitState(seed);
  manager->PlayEngineSound();
  ASSERT_EQ(Engine()->clip(), table->_Drive[static_cast<size_t>(first)]);
  const auto firstId = manager->engineObj->GetInstanceID();

  manager->RecoverEngineSoundVolume(false);
  // This call must not use up a draw, or the clip compared with second at the end could be a later
  // one.
  manager->PlayEngineSound();
  EXPECT_EQ(manager->engineObj->GetInstanceID(), firstId) << "kept without destroy";

  manager->RecoverEngineSoundVolume(true);
  // The frame lets the destruction finish, so the lookup by name finds nothing.
  Frames(1);
  EXPECT_EQ(Object("engineObj"), nullptr);
  manager->PlayEngineSound();
  ASSERT_NE(Engine(), nullptr);
  EXPECT_EQ(Engine()->clip(), table->_Drive[static_cast<size_t>(second)]);
}

TEST_F(EngineSoundTest, RecoverWithDestroyAndRestartInOneFrameLeavesOneFreshLoop) {
  Boot();
  manager->PlayEngineSound();
  const auto oldId = manager->engineObj->GetInstanceID();
  // No frame passes before the restart, so the old object may still exist. The manager must not
  // take it for a running engine, and the instance id tells the two apart, as both have the same
  // name.
  manager->RecoverEngineSoundVolume(true);
  manager->PlayEngineSound();
  Frames(1);
  EXPECT_EQ(EngineObjects(), 1);
  ASSERT_NE(Engine(), nullptr);
  EXPECT_NE(manager->engineObj->GetInstanceID(), oldId);
  EXPECT_TRUE(Engine()->isPlaying());
}

TEST_F(EngineSoundTest, AMissingBikeIsLoggedOnlyWhileTheThrottleAdjustsTheEngine) {
  Boot();
  struct Case {
    const char* label;
    std::function<void()> build;
    const char* problem;
  };
  const Case cases[] = {
      {"no rider", [] {}, "no object named \"BikeAndCharacter\""},
      {"rider without a bike", [] { engine::GameObject::Create("BikeAndCharacter"); }, "no child \"Bike\""},
      {"bike object without the component",
       [] {
         auto* root = engine::GameObject::Create("BikeAndCharacter");
         engine::GameObject::Create("Bike", &root->transform());
       },
       "carries no bike"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The scene change clears the objects of the previous case, its engine included, so each case
    // builds its own incomplete hierarchy.
    LoadScene("Game");
    c.build();
    engine::ScopedLogCapture log;
    GlobalValuesManager::isSpeedUp = true;
    Frames(2);
    EXPECT_TRUE(log->Lines().empty()) << "no engine yet, nothing to adjust";

    GlobalValuesManager::isSpeedUp = false;
    // Started with the throttle released, so the pitch is not yet adjusted and a failed lookup has
    // no reason to be logged.
    manager->PlayEngineSound();
    Frames(1);
    EXPECT_TRUE(log->Lines().empty()) << "the start ignores the failed lookup";

    // The targets come from the last value read.
    manager->motorSpeed = 350000.0f;
    // Making both speeds equal leaves the smoothing no gap to close, so the pitch target is
    // exactly the 1.395 that belongs to 350000.
    manager->motorSpeedJudge = 350000.0f;
    AudioSource* engine = Engine();
    engine->SetPitch(1.0f);
    GlobalValuesManager::isSpeedUp = true;
    Frames(1);
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(log->Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Lines()[0].text.rfind("Error in UpdateEngineSoundVolume: ", 0), 0u) << log->Lines()[0].text;
    EXPECT_NE(log->Lines()[0].text.find(c.problem), std::string::npos) << log->Lines()[0].text;
    // The failed lookup does not stop the adjustment: the last known speed still moves the pitch
    // to 1 + 0.395 / 30, about 1.0132.
    EXPECT_NEAR(engine->pitch(), 1.0f + 0.395f * 2.0f * kFrame, 1e-5f);
    GlobalValuesManager::isSpeedUp = false;
  }
}

// A level without a rider used to log the lookup failure on every frame of the boost:
// thousands of lines. Each cause is logged once, again only after the bike was found.
TEST_F(EngineSoundTest, AMissingBikeIsLoggedOncePerCauseNotEveryFrame) {
  Boot();
  LoadScene("Game");
  manager->PlayEngineSound();
  engine::ScopedLogCapture log;
  GlobalValuesManager::isSpeedUp = true;
  // Rebuilds the list from the log on each call, so it includes new lines, and keeps only errors
  // so that other messages do not upset the counts.
  auto errors = [&] {
    std::vector<std::string> out;
    for (const auto& l : log->Lines()) {
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    }
    return out;
  };
  const std::string noRider = "Error in UpdateEngineSoundVolume: no object named \"BikeAndCharacter\"";
  const std::string noBike = "Error in UpdateEngineSoundVolume: \"BikeAndCharacter\" has no child \"Bike\"";

  Frames(120);
  EXPECT_EQ(errors(), std::vector<std::string>{noRider});

  engine::GameObject* broken = engine::GameObject::Create("BikeAndCharacter");
  Frames(60);
  EXPECT_EQ(errors(), (std::vector<std::string>{noRider, noBike})) << "a new cause is logged";

  // Removed at once, so that the next lookup by name cannot return this object instead of the
  // complete bike.
  engine::DestroyImmediate(broken);
  FakeBike* bike = SpawnBike(350000.0f);
  Frames(60);
  EXPECT_EQ(errors().size(), 2u) << "a found bike logs nothing";

  // Destroys the parent along with the bike, so the cause is again the missing rider and not a
  // missing child.
  engine::DestroyImmediate(&bike->gameObject().transform().parent()->gameObject());
  Frames(60);
  // Finding the bike in between clears the memory of the last cause, so the same message may
  // appear once more.
  EXPECT_EQ(errors(), (std::vector<std::string>{noRider, noBike, noRider})) << "lost again after being found";
  GlobalValuesManager::isSpeedUp = false;
}

TEST_F(EngineSoundTest, TheBikeOfTheNextLevelIsFoundAfresh) {
  Boot();
  SpawnBike(700000.0f);
  GlobalValuesManager::isSpeedUp = true;
  manager->PlayEngineSound();
  Run(5.0);
  ASSERT_NEAR(Engine()->pitch(), 2.0f, 1e-3f);

  LoadScene("Game");
  // A different speed tells the bikes apart: staying with the first one's speed would take the
  // pitch to 2 instead of 1.395.
  SpawnBike(350000.0f);
  manager->PlayEngineSound();
  Run(5.0);
  EXPECT_NEAR(Engine()->pitch(), 1.395f, 1e-3f);
}

TEST_F(EngineSoundTest, SoundSwitchedOffWhileRidingSilencesTheEngineUntilItIsBack) {
  Boot();
  manager->PlayEngineSound();
  Frames(5);
  AudioSource* engine = Engine();

  GlobalValuesManager::soundOn = false;
  // Does nothing with sound off. The volume still fades, because the switched-off sound itself
  // pulls its target to 0.
  manager->MuteEngineSound();
  EXPECT_FALSE(manager->isMuteEngineSound) << "muting acts only while sound is on";
  Run(4.0);
  EXPECT_LT(engine->volume(), 1e-3f);
  // Lifting the mute must not bring the volume back while sound is off. Switching sound on is
  // enough to do so, with no further call.
  manager->RecoverEngineSoundVolume(false);  // the pause panel closes
  Run(2.0);
  EXPECT_LT(engine->volume(), 1e-3f);

  GlobalValuesManager::soundOn = true;
  Run(4.0);
  EXPECT_NEAR(engine->volume(), 0.2f, 2e-3f);
}

TEST_F(EngineSoundTest, AnEngineStartedWhileMutedStartsSilent) {
  Boot();
  manager->PlayEngineSound();
  // The mute belongs to the manager and outlasts the scene change, so the new engine starts at 0
  // instead of 0.2 until the volume is recovered.
  manager->MuteEngineSound();
  LoadScene("Game");  // left for the next level without a restore
  manager->PlayEngineSound();
  AudioSource* engine = Engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_FLOAT_EQ(engine->volume(), 0.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(engine->volume(), 0.0f);
  manager->RecoverEngineSoundVolume(false);
  Run(4.0);
  EXPECT_NEAR(engine->volume(), 0.2f, 2e-3f);
}

TEST_F(EngineSoundTest, MotorSpeedJudgeSmoothsWithoutOvershoot) {
  Boot();
  // There is no bike in this test, so the speed is set directly and the judged speed follows it
  // smoothly.
  manager->motorSpeed = 1000.0f;
  Run(0.25);
  // A critically damped spring with a 0.5 s smoothing time is about a quarter of the way.
  EXPECT_GT(manager->motorSpeedJudge, 150.0f);
  EXPECT_LT(manager->motorSpeedJudge, 400.0f);
  float last = manager->motorSpeedJudge;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    // Rising at each step while staying at or below 1000 rules out both oscillation and overshoot.
    ASSERT_GE(manager->motorSpeedJudge, last);
    ASSERT_LE(manager->motorSpeedJudge, 1000.0f);
    last = manager->motorSpeedJudge;
  }
  EXPECT_GT(manager->motorSpeedJudge, 999.0f);

  manager->motorSpeed = 0.0f;
  // At time scale 0 no game time passes, so smoothing that divides by the elapsed time could
  // produce an infinity or NaN. The target is changed first, so that a value still moving during
  // the pause would show.
  engine::Time::SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_TRUE(std::isfinite(manager->motorSpeedJudge));
  EXPECT_FLOAT_EQ(manager->motorSpeedJudge, last) << "a paused game holds it";
  engine::Time::SetTimeScale(1.0f);
  Run(4.0);
  EXPECT_NEAR(manager->motorSpeedJudge, 0.0f, 1.0f);
  // The way down must not overshoot either, so the speed never turns negative.
  EXPECT_GE(manager->motorSpeedJudge, 0.0f);
}

}  // namespace
