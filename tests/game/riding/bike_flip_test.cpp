#include "tests/game/riding/bike_fixture.h"

#include "engine/audio/audio_source.h"
#include "game/riding/bike_assembly_info.h"

namespace {

class EnemyAssembly final : public engine::Component, public BikeAssemblyInfo {
 public:
  int GetbikeIndex() override { return 0; }
  bool IsEnemyAssembly() const override { return true; }
};

}  // namespace

// Flips are counted in the air, at most one per flight, into the game's global counter.
class BikeFlipTest : public BikeTest {
 protected:
  // A bike far above the ground, turned `angle` degrees, with the whole fall to play with.
  void HighUp(float angle = 0.0f, bool enemy = false) {
    Ground(-200.0f, 200.0f);
    engine::Runtime::ConstructionScope scope(*rt);
    content::riders::RigRiderOptions o;
    o.bike.perModelConfigs = false;
    o.bike.layer = enemy ? engine::Layers::Enemy : engine::Layers::Player;
    root = content::riders::BuildRigRider({0.0f, 90.0f}, o);
    root->transform().SetEulerAngles({0.0f, 0.0f, angle});
    if (enemy) root->AddComponent<EnemyAssembly>();
    bike = root->transform().Find("Bike")->gameObject().GetComponent<Bike>();
  }
  float Turned(float from) const { return Frame().rotation() - from; }
};

TEST_F(BikeFlipTest, ABackFlipCountsOnceWhenThePassesTwoEightyAndPlaysTheVoice) {
  Music();
  HighUp();
  Frames(2);
  ASSERT_FALSE(bike->IsTouchingGround());
  const float start = Frame().rotation();
  Hud(false, false, false, true);
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::flips == 1; }, 3.0));
  EXPECT_GT(bike->bikeRotationAngle, 280.0f);
  EXPECT_LT(bike->bikeRotationAngle, 300.0f);
  EXPECT_GT(Turned(start), 270.0f);
  EXPECT_TRUE(bike->hasRotateOneRound);
  EXPECT_EQ(log->Count("向后翻滚一周"), 1);
  engine::GameObject* voice = engine::GameObject::Find("CharacterSoundObj");
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->GetComponent<engine::AudioSource>()->clip()->name, "Voice_Male_Flip");
  // A second turn in the same flight pays nothing more.
  Run(2.0);
  EXPECT_GT(Turned(start), 600.0f);
  EXPECT_EQ(GlobalValuesManager::flips, 1);
}

TEST_F(BikeFlipTest, AFrontFlipCountsInsideOneSeventyToOneEighty) {
  HighUp();
  Frames(2);
  Hud(false, false, true, false);
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::flips == 1; }, 3.0));
  EXPECT_GT(bike->bikeRotationAngle, 170.0f);
  EXPECT_LT(bike->bikeRotationAngle, 180.0f);
  EXPECT_EQ(log->Count("向前翻滚一周"), 1);
  Run(2.0);
  EXPECT_EQ(GlobalValuesManager::flips, 1);
}

TEST_F(BikeFlipTest, LeaningForwardAnyTimeInTheFlightSpoilsTheBackFlip) {
  HighUp();
  Frames(2);
  Hud(false, false, true, false);
  Run(0.1);
  Hud(false, false, false, true);
  Run(3.0);
  EXPECT_TRUE(bike->isRotatingCw);
  EXPECT_EQ(GlobalValuesManager::flips, 0);
}

TEST_F(BikeFlipTest, LeavingADropNoseDownAndLevellingOutIsNoFlip) {
  // Already at 330 degrees when the flight starts: past 280 and past the take-off angle after
  // a degree of lean back, but the bike has not turned over.
  HighUp(-30.0f);
  Frames(2);
  ASSERT_NEAR(bike->forwardfkRotation, 330.0f, 2.0f);
  const float start = Frame().rotation();
  Hud(false, false, false, true);
  Run(0.4);
  EXPECT_GT(Turned(start), 20.0f);
  EXPECT_EQ(GlobalValuesManager::flips, 0);
  // Carried on round, it is a flip once the bike is back past its take-off angle.
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::flips == 1; }, 3.0));
  EXPECT_GT(Turned(start), 355.0f);
}

TEST_F(BikeFlipTest, AnAiBikeNeverPaysIntoThePlayersFlips) {
  HighUp(0.0f, true);
  Frames(2);
  // The HUD's lean back is held (the driver hands it to this bike too).
  Hud(false, false, false, true);
  Run(3.0);
  EXPECT_EQ(bike->rotationDirection, 2);
  EXPECT_GT(Frame().rotation(), 300.0f);
  EXPECT_EQ(GlobalValuesManager::flips, 0);
}

TEST_F(BikeFlipTest, TouchingGroundReArmsTheCountForTheNextFlight) {
  HighUp();
  Frames(2);
  Hud(false, false, false, true);
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::flips == 1; }, 3.0));
  EXPECT_TRUE(bike->hasCount);
  // Let it come down; the count re-arms on the first ground contact, whatever the landing.
  Hud(false);
  ASSERT_TRUE(RunUntil([&] { return bike->IsTouchingGround(); }, 6.0));
  Frames(1);
  EXPECT_FALSE(bike->hasCount);
  EXPECT_FALSE(bike->hasRotateOneRound);
  EXPECT_FALSE(bike->isRotatingCw);
  EXPECT_FLOAT_EQ(bike->flightDuration, 0.0f);

  // Up again: the root carries the bike and rider with it.
  root->transform().SetPosition(root->transform().position() + glm::vec3(0.0f, 90.0f, 0.0f));
  Frames(2);
  ASSERT_FALSE(bike->IsTouchingGround());
  Hud(false, false, false, true);
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::flips == 2; }, 3.0));
}

TEST_F(BikeFlipTest, FlightTimeRunsInTheAirAndStaysAfterLanding) {
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 6.0f);
  Frames(2);
  ASSERT_TRUE(RunUntil([&] { return bike->IsTouchingGround(); }, 5.0));
  const float flown = bike->lastFlightDuration;
  EXPECT_NEAR(flown, std::sqrt(2.0f * 6.0f / 9.81f), 0.2f);
  EXPECT_FLOAT_EQ(bike->flightDuration, 0.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(bike->lastFlightDuration, flown);
}
