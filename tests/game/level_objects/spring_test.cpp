// Springs and the forward blast: launches of the player's bike through the physics step.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/level_objects/forward_bomb.h"
#include "game/level_objects/spring.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using json = nlohmann::json;

// A spring at (x, y): a 2 × 0.6 box, solid or a trigger; `impulse` above 0 is the level's.
json SpringAt(const char* type, float x, float y, bool trigger, float impulse = 0.0f) {
  json spring = {{"type", type}};
  if (impulse > 0.0f) spring["impulse"] = impulse;
  return {{"children",
           {{{"name", "Spring"},
             {"position", {x, y}},
             {"components", {{{"type", "BoxCollider2D"}, {"size", {2.6, 0.6}}, {"isTrigger", trigger}}, spring}}}}}};
}

class SpringTest : public ForceObjectTest {
 protected:
  // The highest the rider's centre of mass climbs above where it was, within `seconds`.
  float Rise(BikeAndCharacter* rider, double seconds) {
    const float start = CentreOfMass(rider).y;
    float top = start;
    for (int i = 0; i < static_cast<int>(seconds / kStepSeconds); ++i) {
      Step();
      top = std::max(top, CentreOfMass(rider).y);
    }
    return top - start;
  }
};

TEST_F(SpringTest, ATriggerSpringThrowsTheBikeAsHighAsItsImpulseGives) {
  struct Case {
    const char* type;
    float set;      // the level's impulse, 0 for none
    float impulse;  // the throw
  };
  const Case cases[] = {
      {"SpringCar", 0.0f, SpringCar::kImpulse},
      {"SpringCar1", 0.0f, SpringCar1::kImpulse},
      // A level sets a throw its ledge needs, on either kind.
      {"SpringCar", 1500.0f, 1500.0f},
      {"SpringCar1", 2400.0f, 2400.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " set to " + std::to_string(c.set));
    BikeAndCharacter* rider = Player(0.0f);
    ASSERT_NE(rider, nullptr);
    // The bike moves its frame's centre of mass when it leaves the ground, a jump the
    // spring has nothing to do with; held in one place, the flight is plain ballistics.
    BikeOf(rider)->centerOfMassInAirPos = BikeOf(rider)->centerOfMassPos;
    const glm::vec2 before = Momentum(rider);
    // Placed around the standing bike, so the next step's contacts fire it.
    engine::GameObject* placed = Place(SpringAt(c.type, 0.0f, 0.6f, true, c.set));
    auto* spring = Of<SpringCar>(placed, "Spring");
    ASSERT_NE(spring, nullptr);
    // The whole rider leaves with the impulse shared out: v = J / M, and the centre of
    // mass climbs v² / 2g.
    Step();
    ASSERT_EQ(spring->throws(), 1);
    EXPECT_NEAR(Momentum(rider).y - before.y, c.impulse, 0.01f * c.impulse) << "the impulse, straight up";
    EXPECT_NEAR(Momentum(rider).x - before.x, 0.0f, 0.01f * c.impulse);
    const float v = c.impulse / Mass(rider);
    const float expected = v * v / (2.0f * kGravity);
    const float rise = Rise(rider, 2.0 * v / kGravity);
    // The wheels' suspension unloading as the bike leaves adds a few centimetres of its own,
    // which only shows on a low throw.
    EXPECT_NEAR(rise, expected, 0.02f * expected + 0.15f) << "throws " << spring->throws();
    EXPECT_EQ(spring->throws(), 1);
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(SpringTest, SolidItThrowsAtEveryTouchSilentlyAsATriggerOnceWithItsSound) {
  struct Case {
    const char* name;
    bool trigger;
    int throws;
    bool soundOn;
  };
  const Case cases[] = {{"solid", false, 2, false}, {"trigger", true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Music();
    engine::ScopedLogCapture cap;
    // The bike drops onto the spring, is thrown, and is sent down onto it again.
    BikeAndCharacter* rider = PlayerInAir(0.0f, 3.0f);
    ASSERT_NE(rider, nullptr);
    engine::GameObject* placed = Place(SpringAt("SpringCar", 0.0f, 0.3f, c.trigger));
    auto* spring = Of<SpringCar>(placed, "Spring");
    ASSERT_NE(spring, nullptr);
    ASSERT_NE(spring->selfSound.Get(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return spring->throws() == 1; }, 2.0));
    const bool soundAfterFirst = spring->selfSound->isActiveAndEnabled() && spring->selfSound->isPlaying();
    Run(0.3);
    const engine::Rigidbody2D* frame = FrameOf(rider);
    const glm::vec2 back(-frame->position().x, 2.5f - frame->position().y);
    for (auto* b : rider->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) {
      b->SetPosition(b->position() + back);
      b->SetVelocity({0.0f, -3.0f});
      b->SetAngularVelocity(0.0f);
    }
    Run(1.0);
    EXPECT_EQ(spring->throws(), c.throws);
    EXPECT_EQ(cap->Count("给玩家一个向上的力"), c.throws);
    EXPECT_EQ(soundAfterFirst, c.soundOn);
    EXPECT_EQ(spring->selfSound->enabled(), c.soundOn);
    if (c.soundOn) {
      EXPECT_EQ(spring->selfSound->clip()->name, "SFX_Spring");
    }
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(SpringTest, TheForwardBlastShovesTheArrivingBikeOnceWithItsRotationHeldBriefly) {
  BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
  ASSERT_NE(rider, nullptr);
  auto* bomb = Of<ForwardBomb>(
      Place({{"children",
              {{{"name", "Bomb"},
                {"position", {4.0, 30.5}},
                {"components",
                 {{{"type", "BoxCollider2D"}, {"size", {2.0, 4.0}}, {"isTrigger", true}},
                  {{"type", "ForwardBomb"}, {"xForwardforceMagnitude", 900}, {"xForwardforceDirection", -1}}}}}}}}),
      "Bomb");
  ASSERT_NE(bomb, nullptr);
  Step();
  Roll(rider, 6.0f);
  glm::vec2 before = CentreVelocity(rider);
  while (bomb->blasts() == 0 && FrameX(rider) < 10.0f) {
    before = CentreVelocity(rider);
    Step();
  }
  ASSERT_EQ(bomb->blasts(), 1);
  Step();
  EXPECT_NEAR(CentreVelocity(rider).x - before.x, -900.0f / Mass(rider), 0.02f);
  EXPECT_TRUE(FrameOf(rider)->freezeRotation()) << "locked right after the blast";
  Run(0.15);
  EXPECT_FALSE(FrameOf(rider)->freezeRotation()) << "MeltBieBody 0.1 s later";
  Run(0.5);
  EXPECT_EQ(bomb->blasts(), 1) << "the wheels and the rider coming through behind the frame do not blast again";
}

}  // namespace
