// The things that kill on touch: saw blades, spiked balls (still and rising), gears. They
// are ridden into through the physics and kill through the rider's head sensor.
#include <fmt/format.h>

#include "hazard_fixture.h"

namespace {

// A lethal hazard on the "stone" layer, which the head sensor does not react to: whatever
// happens to a rider here is the hazard's doing. `extra` adds settings to its component.
std::string Lethal(const std::string& type, glm::vec2 at, float radius, const std::string& name = "Hazard",
                   const std::string& extra = "") {
  // Doubled braces come out as single JSON braces. `extra` lands right after the type's closing
  // quote, so it has to begin with its own comma, as in `, "enabled": false`.
  return fmt::format(R"({{"name": "{}", "position": [{}, {}], "layer": "stone", "components": [
      {{"type": "CircleCollider2D", "radius": {}}}, {{"type": "{}"{}}}]}})",
                     name, at.x, at.y, radius, type, extra);
}

// Names as the component registry knows them. Tests that loop over this list expect the same
// result from all four; where the types differ, the test has its own table with the expected value
// beside each type.
const char* const kLethalTypes[] = {"SawBlade", "Acanthosphere", "AcanthosphereMove", "Gear"};

class LethalHazardTest : public HazardTest {};

TEST_F(LethalHazardTest, EachKillsThePlayerRidingIntoItWithTheWholeDeathSequence) {
  for (const char* type : kLethalTypes) {
    SCOPED_TRACE(type);
    // The game-over flag is static and still set from the previous type, so without a new world
    // the wait below would end at once. Restart also clears `hud` and `revive`, which is why
    // LevelUi comes after it.
    Restart();
    LevelUi();
    Sounds();
    // A low bump the front wheel runs into.
    Place(Lethal(type, {9.0f, 0.0f}, 0.5f));
    BikeAndCharacter* root = RidePlayer();
    ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 5.0)) << "the rider never died";

    EXPECT_FALSE(RiderOn(root)) << "thrown off the bike";
    EXPECT_FALSE(hud->activeSelf()) << "the HUD goes at once";
    EXPECT_EQ(Count("Voice_Male_Dead"), 1);
    EXPECT_EQ(Count("SFX_GameOver"), 0);
    // 1.1 s is just past the one-second mark of the sound and well short of the panel's two; the
    // next 1.0 s brings the total to about 2.1 s, just past the second mark.
    Run(1.1);
    EXPECT_EQ(Count("SFX_GameOver"), 1) << "the game-over sound a second later";
    EXPECT_FALSE(revive->activeSelf());
    Run(1.0);
    EXPECT_TRUE(revive->activeSelf()) << "the revive offer two seconds after the death";
    EXPECT_EQ(Count("Voice_Male_Dead"), 1) << "one death, however long the wreck lies on it";
  }
}

TEST_F(LethalHazardTest, OnlyTheFirstLethalContactOfARunCounts) {
  LevelUi();
  Sounds();
  // Place puts this text inside the "children" array, so the three objects are joined with commas.
  Place(Lethal("SawBlade", {9.0f, 0.0f}, 0.5f, "First") + "," + Lethal("Gear", {11.0f, 0.6f}, 0.5f, "Second") + "," +
        Lethal("SawBlade", {13.0f, 0.0f}, 0.5f, "Third"));
  RidePlayer();
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 5.0));
  // The wreck rolls and tumbles on over the other two.
  GlobalValuesManager::isSpeedUp = false;
  // Three seconds outlast the one-second delay of the game-over sound, so a second death early in
  // the tumble would show up as a second voice and a second sound.
  Run(3.0);
  EXPECT_EQ(Count("Voice_Male_Dead"), 1);
  EXPECT_EQ(Count("SFX_GameOver"), 1);
}

TEST_F(LethalHazardTest, OnlyTheGearThrowsAiRidersOffAndTheyComeBack) {
  struct Case {
    const char* type;
    bool throwsAi;
  };
  // Expected result by type: the three hazards marked false must let the AI rider go by, and the
  // gear must unseat it.
  const Case cases[] = {{"SawBlade", false}, {"Acanthosphere", false}, {"AcanthosphereMove", false}, {"Gear", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Restart();
    LevelUi();
    Sounds();
    // At the height of the frame's nose, above the front wheel: what the rule names is the
    // body called "Bike".
    Place(Lethal(c.type, {9.0f, 1.75f}, 0.3f));
    BikeAndCharacter* ai = RideAi();
    ASSERT_TRUE(ai);
    // Fetched while the rider is still seated, so the sensor can be asked about the revival after
    // the throw.
    HeadCollisonEven* head = ai->Character->Head->GetComponent<HeadCollisonEven>();
    // RunUntil gives false when its time runs out, so for the three harmless types this means the
    // AI rider stayed on for the full 4 seconds.
    const bool thrown = RunUntil([&] { return !RiderOn(ai); }, 4.0);
    EXPECT_EQ(thrown, c.throwsAi);
    EXPECT_FALSE(GlobalValuesManager::isGameOver) << "the player is left alone";
    EXPECT_EQ(Count("Voice_Male_Dead"), 0);
    if (c.throwsAi) {
      EXPECT_TRUE(ai->isDead);
      EXPECT_TRUE(head->IsReviving());
      Run(1.1);
      EXPECT_TRUE(RiderOn(ai)) << "back on the bike a second later";
      EXPECT_FALSE(ai->isDead);
    }
  }
}

TEST_F(LethalHazardTest, AGearAreaThrowsAnAiRiderWhoseHeadPassesThroughIt) {
  Sounds();
  // A trigger, as a barrel's blast is: only the head sensor of an AI rider counts.
  Place(R"({"name": "Blast", "position": [10, 3.2], "components": [
      {"type": "CircleCollider2D", "radius": 0.8, "isTrigger": true}, {"type": "Gear"}]})");
  // The area spans heights 2.4 to 4.0 (3.2 plus or minus 0.8), and being a trigger it stops
  // nothing, so the bike rides on beneath while the head goes through.
  BikeAndCharacter* ai = RideAi();
  EXPECT_TRUE(RunUntil([&] { return !RiderOn(ai); }, 4.0));
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(LethalHazardTest, ThingsThatAreNotThePlayerPassUntouched) {
  struct Case {
    const char* what;
    int layer;
  };
  // The layer is the only thing that differs between these boxes; name, size and mass stay the
  // same.
  const Case cases[] = {{"a loose box", engine::Layers::Default},
                        {"an AI rider's part", engine::Layers::Enemy},
                        {"ground", engine::Layers::Ground}};
  for (const char* type : kLethalTypes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type) + " hit by " + c.what);
      Restart();
      LevelUi();
      Place(Lethal(type, {0.0f, 3.0f}, 0.5f));
      // Dropped onto it from above: it comes to rest on top of it.
      engine::GameObject* probe = Probe(c.layer, {0.0f, 5.0f});
      Run(1.0);
      // The hazard's top is at 3.0 + 0.5 = 3.5, so a 0.6 box resting on it has its centre near
      // 3.8. A box that missed would be far below 3.4, and the checks after this would prove
      // nothing.
      EXPECT_GT(probe->transform().position().y, 3.4f) << "the box did not land on the hazard";
      EXPECT_FALSE(GlobalValuesManager::isGameOver);
      EXPECT_FALSE(revive->activeSelf());
    }
  }
}

TEST_F(LethalHazardTest, ASwitchedOffGearIsHarmlessAndKillsARiderInsideOnceSwitchedOn) {
  LevelUi();
  Sounds();
  // The area reaches 3.5 around (4, 2), so the rider placed at (4, 1.5) is inside from the start
  // and its contact begins while the gear is disabled.
  engine::GameObject* root = Place(R"({"name": "Blast", "position": [4, 2], "components": [
      {"type": "CircleCollider2D", "radius": 3.5, "isTrigger": true}, {"type": "Gear", "enabled": false}]})");
  Gear* gear = Get<Gear>(root, "Blast");
  ASSERT_TRUE(gear);
  RootOf(SpawnPlayer({4.0f, 1.5f}));
  Run(1.5);
  EXPECT_FALSE(GlobalValuesManager::isGameOver) << "the rider stands in the area of a gear that is off";
  // The rider does not enter again after this, so the gear has to act on an overlap that already
  // exists; a response to new contacts alone would miss it.
  gear->SetEnabled(true);
  EXPECT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 0.2)) << "switched on around the rider";
}

TEST_F(LethalHazardTest, TheHeadIsLookedUpAgainUntilTheRiderHasItAtEachHazardsOwnPace) {
  struct Case {
    const char* type;
    float retry;
  };
  const Case cases[] = {{"SawBlade", 1.0f}, {"Acanthosphere", 1.0f}, {"AcanthosphereMove", 1.0f}, {"Gear", 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Restart();
    // A rider root whose head has no sensor yet.
    engine::GameObject* rider = engine::GameObject::Create("BikeAndCharacter");
    // The lookup goes by object names, so bare objects named like the rider's parts are enough
    // here.
    engine::GameObject* character = engine::GameObject::Create("Character", &rider->transform());
    engine::GameObject* headObject = engine::GameObject::Create("Head", &character->transform());
    // Asking for the base type finds whichever of the four hazards was placed.
    LethalHazard* hazard = Get<LethalHazard>(Place(Lethal(c.type, {0.0f, 20.0f}, 0.5f)), "Hazard");
    ASSERT_TRUE(hazard);
    // Lets the first lookup run and fail before the sensor exists, so that only a retry can find
    // it.
    Frames(2);
    EXPECT_FALSE(hazard->headCollisonEven);
    auto* sensor = headObject->AddComponent<HeadCollisonEven>();
    // Checks just before and just after the retry: at about 0.95 s and 1.05 s for a 1.0 s pace,
    // and at 0.05 s and 0.15 s for the gear's 0.1 s.
    Run(c.retry - 0.05);
    EXPECT_FALSE(hazard->headCollisonEven) << "not before the retry";
    Run(0.1);
    EXPECT_EQ(hazard->headCollisonEven.Get(), sensor);
  }
}

TEST_F(LethalHazardTest, WithoutARiderTheLookupGivesUpButTheRiderThatComesStillDies) {
  struct Case {
    const char* type;
    bool reported;
  };
  // The gear gives up without a log line; the other three report the absent rider.
  const Case cases[] = {{"SawBlade", true}, {"Acanthosphere", true}, {"AcanthosphereMove", true}, {"Gear", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Restart();
    LevelUi();
    Sounds();
    Place(Lethal(c.type, {9.0f, 0.0f}, 0.5f));
    Frames(2);
    EXPECT_EQ(log->Contains("no \"BikeAndCharacter\" in the scene"), c.reported);
    // Long enough for further one-second retries, which would log the line again if the lookup
    // were still going.
    Run(2.0);
    EXPECT_LE(log->Count("no \"BikeAndCharacter\" in the scene"), 1) << "not repeated";
    // The rider arrives only now, after the lookup has ended, so the hazard has to reach the head
    // sensor some other way than through that early search.
    RidePlayer();
    ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 5.0));
    EXPECT_EQ(Count("Voice_Male_Dead"), 1) << "the death sequence runs, not just the end of the run";
  }
}

TEST_F(LethalHazardTest, TheRisingBallClimbsItsOwnUpAxisEveryFrameWhileTheBlastShows) {
  engine::GameObject* root = Place(R"({"name": "Blast", "active": false},
      {"name": "Ball", "position": [0, -3], "rotation": 90, "components": [
        {"type": "CircleCollider2D", "radius": 0.5},
        {"type": "AcanthosphereMove", "BarrelBlowExplosion": "../Blast"}]})");
  engine::GameObject* ball = Child(root, "Ball");
  // With the blast hidden the ball must stay put; these frames would already move it if it climbed
  // regardless.
  Frames(3);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-5f);
  Child(root, "Blast")->SetActive(true);
  // Ten frames carry it 3 units, which is 0.3 a frame.
  Frames(10);
  // Turned a quarter left, its up axis points along -x.
  EXPECT_NEAR(ball->transform().position().x, -3.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, -3.0f, 1e-3f);
  Child(root, "Blast")->SetActive(false);
  // Five more frames would add another 1.5 if hiding the blast did not stop the climb.
  Frames(5);
  EXPECT_NEAR(ball->transform().position().x, -3.0f, 1e-3f);
}

}  // namespace
