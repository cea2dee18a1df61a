// A race raises every motor (race strength); the roll-over protection must grow with it,
// or the top bikes stand up on the throttle alone and flip over backwards on flat ground.
#include "rider_fixture.h"

namespace {

class RaceStrengthWheelieTest : public RiderTest {};

TEST_F(RaceStrengthWheelieTest, EveryBikeHoldsItsWheelieOnTheThrottleAloneInARace) {
  struct Case {
    const char* what;
    bool enemy;
    int bike;
  };
  const Case cases[] = {
      {"the player on the Superbike", false, 4}, {"the player on the Sport", false, 3},
      {"the player on the Trail", false, 0},     {"an AI rider on the Superbike", true, 4},
      {"an AI rider on the Scrambler", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    GlobalValuesManager::isBattle = true;
    GlobalValuesManager::choseBike = c.bike;
    GlobalValuesManager::enemyYellowBikeIndex = c.bike;
    GlobalValuesManager::isSpeedUp = true;
    Ground(-50, 3000, 0);
    BikeAndCharacter* root = RootOf(Spawn(c.enemy ? "Prefabs/Riders/EnemyYellow" : "BikeAndCharacter", {0.0f, 1.5f}));
    ASSERT_NE(root, nullptr);
    float steepest = 0.0f;
    const bool thrown = RunUntil(
        [&] {
          steepest = std::max(steepest, AngleOf(root->Bike->gameObject()));
          return !root->Character->IsConnectedToBike();
        },
        12.0);
    EXPECT_FALSE(thrown) << "thrown off after a wheelie of " << steepest << " degrees";
    EXPECT_LT(steepest, 70.0f);
    EXPECT_GT(root->Bike->transform().position().x, 150.0f) << "it rode on";
  }
}

}  // namespace
