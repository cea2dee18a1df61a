// How crashes feel: whole assemblies on level-like ground, driven through the frame loop.
// Each check prints its numbers ("[feel] ...") so a run shows what happened.
#include "rider_fixture.h"

#include "game/flow/ui_manager.h"

#include <cstdio>

namespace {

using engine::GameObject;

// Spawns whole bike and rider assemblies above one long flat ground and steps the game frame by
// frame until a crash, a landing or a time limit, then judges where the bodies are and whether the
// rider is still attached. The player's crash is read from the static isGameOver; AI riders leave
// that flag alone, so theirs is read from IsConnectedToBike. Measurements are printed ahead of the
// bounds they are checked against, so a failed bound still leaves its numbers in the output.
class AssemblyFeelTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    Ground(-100, 3000, 0);
  }
  // Every body of the assembly moving at `speed` along +x, wheels rolling with it.
  static void Launch(BikeAndCharacter& root, float speed) {
    // All bodies get the same velocity, so no part is pulled along by the others at the start. The
    // wheels are among these bodies, so their spin has to be set after this loop, which zeroes it.
    for (engine::Rigidbody2D* b : root.gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) {
      b->SetVelocity({speed, 0.0f});
      b->SetAngularVelocity(0.0f);
    }
    for (engine::Rigidbody2D* wheel : {root.Bike->FrontWheelBody.Get(), root.Bike->BackWheelBody.Get()}) {
      // Rolling without slip needs speed / radius, with a radius of 0.45 * 1.5 = 0.675 m. At 15
      // m/s that is 22.2 rad/s, or about 1273 degrees per second, negative because a wheel rolling
      // towards +x turns clockwise.
      wheel->SetAngularVelocity(-engine::RadToDeg(speed / (0.45f * 1.5f)));
    }
  }
};

TEST_F(AssemblyFeelTest, RidingHeadFirstIntoAWallThrowsTheRiderOff) {
  // A wall hanging down to just above the handlebar (2.3 m; the frame is 1.95 m tall): the
  // bike passes under, the rider does not.
  Box({40.0f, 2.3f + 5.5f}, {2.0f, 11.0f}, engine::Layers::Ground, "Overhang");
  BikeAndCharacter* root = RootOf(SpawnPlayer());
  // Lets the assembly settle on its wheels before the throttle opens.
  Run(1.5);
  GlobalValuesManager::isSpeedUp = true;
  float impactSpeed = 0.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Keeps the last speed read before the crash; a reading taken once the game is over would
        // already include the blow.
        if (!GlobalValuesManager::isGameOver) impactSpeed = root->Bike->Velocity();
        return GlobalValuesManager::isGameOver;
      },
      8.0));
  GlobalValuesManager::isSpeedUp = false;
  Character& rider = *root->Character;
  EXPECT_FALSE(rider.IsConnectedToBike());
  // The loose body goes on hitting things, yet the crash is logged once.
  EXPECT_EQ(log->Count("撞到头了"), 1);
  const glm::vec3 head = rider.Head->transform().position();
  // The wall is 2 m wide around x 40, so its near face is at 39; the 0.1 allows for contact
  // overlap.
  EXPECT_LT(head.x, 39.0f + 0.1f) << "the head went into the wall";
  // The loose body tumbles: it turns and falls while the bike rolls on under the wall.
  const float torsoAngle = AngleOf(*rider.Torso);
  Run(1.5);
  const float turned = std::abs(AngleOf(*rider.Torso) - torsoAngle);
  const glm::vec3 torso = rider.Torso->transform().position();
  std::printf("[feel] head first into a wall at %.1f m/s: crash with the head at x %.2f (wall face 39.00); "
              "1.5 s later the torso is at (%.2f, %.2f), turned %.0f deg, bike at x %.2f\n",
              impactSpeed, head.x, torso.x, torso.y, turned, root->Bike->transform().position().x);
  // Shows that the throttle had brought the bike up to speed, so this was no gentle bump.
  EXPECT_GT(impactSpeed, 8.0f);
  EXPECT_LT(torso.y, 1.5f) << "the rider should lie on the ground";
  EXPECT_GT(turned, 20.0f);
}

TEST_F(AssemblyFeelTest, LandingOnTheHeadThrowsTheRiderOff) {
  GameObject* go = Spawn("BikeAndCharacter", {0.0f, 4.0f});
  // 160 degrees is nearly upside down, so the head reaches the ground before the wheels.
  go->transform().SetEulerAngles({0.0f, 0.0f, 160.0f});
  BikeAndCharacter* root = RootOf(go);
  double t = 0.0;
  ASSERT_TRUE(RunUntil(
      [&] {
        t += 1.0 / 60;
        return GlobalValuesManager::isGameOver;
      },
      3.0));
  std::printf("[feel] landing on the head from 4 m: crash after %.2f s\n", t);
  EXPECT_FALSE(root->Character->IsConnectedToBike());
}

TEST_F(AssemblyFeelTest, AFiveMetreDropOntoTheWheelsIsNoCrash) {
  // The frame origin sits on the wheels' ground line: 5 m of free fall onto the tyres.
  BikeAndCharacter* root = RootOf(SpawnPlayer({0.0f, 5.0f}));
  Character& rider = *root->Character;
  float lowestHead = 100.0f, peakSpeed = 0.0f;
  // 180 frames are three seconds at 60 per second: about one for the fall, the rest for the
  // suspension and any rebound.
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    peakSpeed = std::max(peakSpeed, root->Bike->Velocity());
    // Measured in the bike's own frame, so neither the fall nor a tilt counts, only how far the
    // rider sinks towards the wheels.
    const glm::vec3 head = root->Bike->transform().InverseTransformPoint(rider.Head->transform().position());
    lowestHead = std::min(lowestHead, head.y);
  }
  std::printf("[feel] 5 m drop: %.1f m/s at touch-down, head never lower than %.2f frame units above the "
              "ground line (seated 1.95), still seated: %s\n",
              peakSpeed, lowestHead, rider.IsConnectedToBike() ? "yes" : "no");
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  EXPECT_TRUE(rider.IsConnectedToBike());
  // Free fall from 5 m at 9.81 m/s² ends at about 9.9 m/s, so 9 proves that the full drop took
  // place.
  EXPECT_GT(peakSpeed, 9.0f);
  EXPECT_GT(lowestHead, 1.3f);
}

TEST_F(AssemblyFeelTest, TheHeadNeverPassesThroughAThinEdgeAtAnySpeed) {
  // A zero-thickness edge hanging where the head passes and the bike does not.
  const float edgeX = 30.0f;
  GameObject* edge = GameObject::Create("ThinEdge");
  edge->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef def;
  def.points = {{edgeX, 2.5f}, {edgeX, 9.0f}};
  edge->AddComponent<engine::EdgeCollider2D>(def);

  float x = 0.0f;
  // At 50 m/s the head moves about 0.83 m per 60 Hz frame, far enough to step over an edge without
  // thickness if only its end positions were tested.
  for (float speed : {15.0f, 25.0f, 35.0f, 50.0f}) {
    SCOPED_TRACE(speed);
    // The flag is static and still set from the previous speed's crash; left on, it would end the
    // loop below at once and pass the crash check.
    GlobalValuesManager::isGameOver = false;
    BikeAndCharacter* root = RootOf(SpawnPlayer({x, 1.5f}));
    Run(1.5);
    Launch(*root, speed);
    Character& rider = *root->Character;
    float crashAt = 0.0f;
    bool through = false;
    // 240 frames are four seconds. Even the slowest launch, 15 m/s, needs only about two to cover
    // the 30 m to the edge.
    for (int i = 0; i < 240 && !GlobalValuesManager::isGameOver; ++i) {
      Frames(1);
      const glm::vec3 h = rider.Head->transform().position();
      // Counts only a head centre beyond the edge and higher than 2.89 m. A head that slips past
      // below the edge's lower end at 2.5 m has not gone through it.
      if (h.x > edgeX + 0.05f && h.y > 2.5f + 0.39f) through = true;
      crashAt = h.x;
    }
    std::printf("[feel] thin edge at %.0f m/s: crash %s, head centre at x %.2f (edge at %.2f)\n", speed,
                GlobalValuesManager::isGameOver ? "yes" : "no", crashAt, edgeX);
    EXPECT_TRUE(GlobalValuesManager::isGameOver);
    EXPECT_FALSE(through);
    EXPECT_LT(crashAt, edgeX + 0.05f);
    // The wreck has to go before the next launch, which starts from the same place; the edge stays
    // for all speeds.
    engine::DestroyImmediate(&root->gameObject());
    Frames(1);
  }
}

TEST_F(AssemblyFeelTest, FourAiRidersCrashAndAreBackOnTheirBikesASecondLater) {
  const EnemyColorType colours[] = {EnemyColorType::EnemyBlue, EnemyColorType::EnemyPurple,
                                    EnemyColorType::EnemyYellow, EnemyColorType::EnemyWhite};
  std::vector<BikeAndCharacter*> riders;
  float x = 0.0f;
  for (EnemyColorType c : colours) {
    GameObject* go = Spawn(content::riders::EnemyTemplatePath(c), {x, 5.0f});
    // Fully upside down, so that each rider lands on the head. The 15 m spacing keeps the four
    // crashes apart.
    go->transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    riders.push_back(RootOf(go));
    x += 15.0f;
  }
  // -1 means not seen yet, for both times.
  std::vector<double> crashed(riders.size(), -1.0), back(riders.size(), -1.0);
  double t = 0.0;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    t += 1.0 / 60;
    for (size_t k = 0; k < riders.size(); ++k) {
      const bool on = riders[k]->Character->IsConnectedToBike();
      if (!on && crashed[k] < 0) crashed[k] = t;
      // A return counts only after a crash has been noted, since every rider is also on the bike
      // before the first hit. Only the first return is kept.
      if (on && crashed[k] >= 0 && back[k] < 0) back[k] = t;
    }
  }
  for (size_t k = 0; k < riders.size(); ++k) {
    SCOPED_TRACE(riders[k]->gameObject().name);
    std::printf("[feel] %s: head hit at %.2f s, back on the bike at %.2f s (%.2f s later)\n",
                riders[k]->gameObject().name.c_str(), crashed[k], back[k], back[k] - crashed[k]);
    // Both events must have happened, or the difference below would be worked out from a -1.
    ASSERT_GE(crashed[k], 0.0);
    ASSERT_GE(back[k], 0.0);
    // The tolerance of 0.05 s is three frames at 60 per second, as both times are read once a
    // frame.
    EXPECT_NEAR(back[k] - crashed[k], 1.0, 0.05);
  }
  EXPECT_FALSE(GlobalValuesManager::isGameOver) << "AI crashes are not the player's";
}

}  // namespace
