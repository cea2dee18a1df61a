#include "tests/game/riding/bike_fixture.h"

#include "engine/audio/audio_source.h"

// Landing thuds, flip voices and the ignition that hands over to the engine loop.
class BikeSoundTest : public BikeTest {
 protected:
  // A bike resting on flat ground of `layer`, the sound manager up, the ignition out of the
  // way (as after the first seconds of a level).
  void Resting(int layer = engine::Layers::Ground) {
    Music();
    Ground(-50.0f, 50.0f, 0.0f, layer);
    Rider(0.0f, 0.05f);
    Settle();
    ASSERT_TRUE(bike->IsTouchingGround());
    if (auto* s = bike->ignitionSource.Get()) s->Stop();
    Frames(1);
  }
  // Lands the bike as if it had just flown `seconds`: armed by the flight, touching now.
  void LandAfter(float seconds) {
    bike->lastFlightDuration = seconds;
    bike->startJudgeCanSpeedUp = true;
    // Exactly one physics step, where the landing is judged.
    rt->Tick(0.02);
  }
  static std::vector<Played> Landings() {
    std::vector<Played> out;
    for (const Played& p : SoundsPlayed()) {
      if (p.clip.rfind("Land_", 0) == 0) out.push_back(p);
    }
    return out;
  }
};

TEST_F(BikeSoundTest, LandingVolumeFollowsTheFlightTime) {
  Resting();
  struct Case {
    float flight;
    float volume;  // 0: no sound
  };
  const Case cases[] = {{0.4f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.4f}, {1.0f, 0.0f}, {1.5f, 0.6f},
                        {2.0f, 0.6f}, {2.5f, 0.8f}, {3.0f, 0.8f}, {3.5f, 1.0f}};
  size_t heard = 0;
  for (const Case& c : cases) {
    LandAfter(c.flight);
    const auto landings = Landings();
    if (c.volume == 0.0f) {
      EXPECT_EQ(landings.size(), heard) << "flight " << c.flight;
    } else {
      ASSERT_EQ(landings.size(), heard + 1) << "flight " << c.flight;
      EXPECT_FLOAT_EQ(landings.back().volume, c.volume) << "flight " << c.flight;
      EXPECT_EQ(landings.back().clip, "Land_Grass");
    }
    heard = landings.size();
    // Disarmed: standing on, nothing more plays.
    Frames(3);
    EXPECT_EQ(Landings().size(), heard);
    EXPECT_FALSE(bike->startJudgeCanSpeedUp);
  }
}

TEST_F(BikeSoundTest, LandingClipFollowsTheLevelGroup) {
  Resting();
  struct Case {
    int level;
    const char* clip;
  };
  const Case cases[] = {{1, "Land_Grass"},  {10, "Land_Grass"},   {11, "Land_Snow"},  {25, "Land_Sand"},
                        {31, "Land_Volcanic"}, {45, "Land_Beach"}, {51, "Land_Grass"}, {120, "Land_Grass"},
                        {0, "Land_Grass"},  {-15, "Land_Grass"}};
  for (const Case& c : cases) {
    GlobalValuesManager::currentLevel = c.level;
    LandAfter(1.5f);
    ASSERT_FALSE(Landings().empty());
    EXPECT_EQ(Landings().back().clip, c.clip) << "level " << c.level;
  }
}

TEST_F(BikeSoundTest, WoodAndMetalUnderTheBikeChooseTheirOwnThud) {
  for (int layer : {engine::Layers::Wood, engine::Layers::Metal, engine::Layers::Stone}) {
    TearDown();
    SetUp();
    Resting(layer);
    GlobalValuesManager::currentLevel = 12;
    LandAfter(2.5f);
    ASSERT_EQ(Landings().size(), 1u);
    const char* expected =
        layer == engine::Layers::Wood ? "Land_Wood" : (layer == engine::Layers::Metal ? "Land_Metal" : "Land_Snow");
    EXPECT_EQ(Landings().back().clip, expected) << "layer " << layer;
    EXPECT_FLOAT_EQ(Landings().back().volume, 0.8f);
  }
}

TEST_F(BikeSoundTest, ARealDropLandsWithOneThudAndSoundOffPlaysNothing) {
  Music();
  Ground(-50.0f, 50.0f);
  // About 1.3 s of fall from 8 m.
  Rider(0.0f, 8.0f);
  ASSERT_TRUE(RunUntil([&] { return bike->IsTouchingGround(); }, 5.0));
  Frames(5);
  const auto landings = Landings();
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_FLOAT_EQ(landings[0].volume, 0.6f);
  EXPECT_GT(bike->lastFlightDuration, 1.0f);
  EXPECT_LE(bike->lastFlightDuration, 2.0f);

  GlobalValuesManager::soundOn = false;
  bike->transform().SetPosition({0.0f, 8.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return !bike->IsTouchingGround(); }, 1.0));
  ASSERT_TRUE(RunUntil([&] { return bike->IsTouchingGround(); }, 5.0));
  Frames(5);
  EXPECT_EQ(Landings().size(), 1u);
}

TEST_F(BikeSoundTest, WithoutASoundManagerTheBikeRidesSilently) {
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 6.0f);
  ASSERT_TRUE(RunUntil([&] { return bike->IsTouchingGround(); }, 5.0));
  Hud(true);
  Run(1.0);
  EXPECT_GT(bike->Velocity(), 1.0f);
  EXPECT_EQ(engine::GameObject::Find("Sound"), nullptr);
  // The ignition source exists but has no clip to play.
  ASSERT_TRUE(bike->ignitionSource);
  EXPECT_EQ(bike->ignitionSource->clip(), nullptr);
}

// --- Ignition --------------------------------------------------------------------------

TEST_F(BikeSoundTest, FirstStartIsQuietLaterStartsAreFull) {
  Music();
  Ground(-50.0f, 50.0f);
  GlobalValuesManager::IsBraking = true;
  Rider(0.0f, 0.05f);
  Frames(1);
  ASSERT_TRUE(bike->ignitionObj);
  EXPECT_EQ(bike->ignitionObj->name, "ignitionObj");
  engine::AudioSource* ignition = bike->ignitionSource.Get();
  ASSERT_TRUE(ignition);
  EXPECT_EQ(ignition->clip()->name, "Bike_EngineUP");
  EXPECT_FALSE(ignition->loop());
  EXPECT_TRUE(ignition->isPlaying());
  EXPECT_FLOAT_EQ(ignition->volume(), 0.4f);
  EXPECT_FALSE(bike->isIgnition);
  // The activation leaves the HUD's brake released.
  EXPECT_FALSE(GlobalValuesManager::IsBraking);

  bike->gameObject().SetActive(false);
  bike->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(bike->ignitionSource.Get(), ignition);
  EXPECT_TRUE(ignition->isPlaying());
  EXPECT_FLOAT_EQ(ignition->volume(), 1.0f);
}

TEST_F(BikeSoundTest, ThrottleFadesTheIgnitionOverTwoSecondsThenTheEngineLoopStarts) {
  MusicManager* music = Music();
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 0.05f);
  Frames(1);
  engine::AudioSource* ignition = bike->ignitionSource.Get();
  ASSERT_TRUE(ignition && ignition->isPlaying());
  // The engine loop waits for the ignition.
  EXPECT_FALSE(music->engineObj);

  GlobalValuesManager::isSpeedUp = true;
  Run(1.0);
  EXPECT_TRUE(ignition->isPlaying());
  EXPECT_NEAR(ignition->volume(), 0.2f, 0.02f);
  Run(0.9);
  EXPECT_TRUE(ignition->isPlaying());
  Run(0.2);
  EXPECT_FALSE(ignition->isPlaying());
  // The volume it started from is back for the next start.
  EXPECT_FLOAT_EQ(ignition->volume(), 0.4f);
  // Still throttling: the loop is not asked for yet.
  EXPECT_FALSE(music->engineObj);

  GlobalValuesManager::isSpeedUp = false;
  Frames(2);
  EXPECT_TRUE(music->engineObj);
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
}

TEST_F(BikeSoundTest, TheEngineLoopTakesOverWhenTheIgnitionEndsByItself) {
  MusicManager* music = Music();
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 0.05f);
  Run(2.9);
  EXPECT_FALSE(music->engineObj);
  Run(0.3);
  EXPECT_TRUE(music->engineObj);
  // The sound manager reads the motor through the bike it found.
  EXPECT_EQ(music->bike.Get(), static_cast<engine::Component*>(bike));
}

TEST_F(BikeSoundTest, SoundOffPausesTheIgnitionAndAsksForNoEngine) {
  MusicManager* music = Music();
  GlobalValuesManager::soundOn = false;
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 0.05f);
  Run(4.0);
  ASSERT_TRUE(bike->ignitionSource);
  EXPECT_FALSE(bike->ignitionSource->isPlaying());
  EXPECT_FALSE(music->engineObj);
  // The first start is still to come when sound is switched on again.
  EXPECT_TRUE(bike->isIgnition);
}
