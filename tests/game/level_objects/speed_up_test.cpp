// Boost pads through the physics step: the player's bike and AI bikes crossing them.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/core/log.h"
#include "game/level_objects/speed_up.h"

#include <cmath>

namespace {

using json = nlohmann::json;

// A pad at (x, y) with the given settings, its trigger 2 wide and 4 high around it.
json Pad(float x, float y, json settings) {
  settings["type"] = "SpeedUp";
  return {{"children",
           {{{"name", "Pad"},
             {"position", {x, y}},
             {"components", {{{"type", "BoxCollider2D"}, {"size", {2.0, 4.0}}}, settings}}}}}};
}

class SpeedUpTest : public ForceObjectTest {
 protected:
  // Flies `rider` through the pad at 6 m/s, one physics step a tick; the change of its
  // centre-of-mass velocity from the step before the pad fired to the step after (a force
  // acts during that step), gravity over those two steps taken out. In the air nothing
  // but the pad and gravity acts on the bike as a whole.
  glm::vec2 SpeedGain(BikeAndCharacter* rider, SpeedUp* pad, int pushesBefore) {
    Roll(rider, 6.0f);
    glm::vec2 before = CentreVelocity(rider);
    for (int i = 0; i < 100 && pad->pushes() == pushesBefore; ++i) {
      before = CentreVelocity(rider);
      Step();
    }
    EXPECT_GT(pad->pushes(), pushesBefore) << "the pad never fired";
    Step();
    return CentreVelocity(rider) - before + glm::vec2(0.0f, 2.0f * kGravity * static_cast<float>(kStepSeconds));
  }
};

TEST_F(SpeedUpTest, TheBikeGainsTheSpeedThePadsSettingsGive) {
  struct Case {
    const char* name;
    json settings;
    glm::vec2 push;  // newton-seconds given to the bike
  };
  const Case cases[] = {
      {"impulse along x", {{"forceMagnitude", 10}, {"x", 100}, {"y", 0}}, {1000.0f, 0.0f}},
      {"impulse up and forward", {{"forceMagnitude", 600}, {"x", 1}, {"y", 0.5}}, {600.0f, 300.0f}},
      {"impulse with the fixed amount added", {{"forceMagnitude", 500}, {"x", 1}, {"y", 0}, {"incremental", {300, 200}}},
       {800.0f, 200.0f}},
      {"only the fixed amount", {{"incremental", {600, 0}}}, {600.0f, 0.0f}},
      // A force acts for one physics step of 0.02 s: 50000 N give 1000 N·s.
      {"force for one step", {{"forceMagnitude", 50000}, {"x", 1}, {"y", 0.2}, {"forceMode", "Force"}},
       {1000.0f, 200.0f}},
      {"backwards", {{"forceMagnitude", 400}, {"x", -1}, {"y", 0}}, {-400.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
    ASSERT_NE(rider, nullptr);
    engine::GameObject* placed = Place(Pad(4.0f, 30.5f, c.settings));
    auto* pad = Of<SpeedUp>(placed, "Pad");
    ASSERT_NE(pad, nullptr);
    Step();
    const glm::vec2 expected = c.push / Mass(rider);
    const glm::vec2 gain = SpeedGain(rider, pad, 0);
    EXPECT_NEAR(gain.x, expected.x, 0.01f * std::abs(expected.x) + 0.02f);
    EXPECT_NEAR(gain.y, expected.y, 0.01f * std::abs(expected.y) + 0.02f);
    EXPECT_EQ(pad->pushes(), 1) << "the frame fires the pad; the wheels and the rider do not";
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
  }
}

TEST_F(SpeedUpTest, OnTheRoadTheRidingBikeSpeedsUpByThePushLessWhatSpinsTheWheelsUp) {
  BikeAndCharacter* rider = Player(0.0f);
  ASSERT_NE(rider, nullptr);
  auto* pad = Of<SpeedUp>(Place(Pad(10.0f, 1.0f, {{"forceMagnitude", 1000}, {"x", 1}, {"y", 0}})), "Pad");
  ASSERT_NE(pad, nullptr);
  GlobalValuesManager::isSpeedUp = true;
  ASSERT_TRUE(RunUntil([&] { return FrameX(rider) > 4.0f; }, 5.0));
  GlobalValuesManager::isSpeedUp = false;
  float before = 0.0f;
  ASSERT_TRUE(RunUntil([&] {
    if (pad->pushes() > 0) return true;
    before = CentreVelocity(rider).x;
    return false;
  }, 3.0));
  Run(0.1);
  // The grip of the tyres takes what spins the wheels up to the new speed: half of each
  // wheel's mass rolls along (a disc's inertia).
  Bike* bike = BikeOf(rider);
  const float rolling = Mass(rider) + 0.5f * (bike->FrontWheelBody->mass() + bike->BackWheelBody->mass());
  EXPECT_NEAR(CentreVelocity(rider).x - before, 1000.0f / rolling, 0.05f * 1000.0f / rolling);
}

struct RulesCase {
  const char* name;
  bool onlyOnce;
  bool gameOver;
  bool lockBike;
  int passes;          // times the player crosses the pad
  int playerPushes;    // of which pushed
  bool passLogged;     // "Pass" in the log
  bool lockedAfter;    // the bike body's rotation lock when it has passed
};

TEST_F(SpeedUpTest, ThePlayersPushPlaysThePadsClipAtFullVolume) {
  Music();
  BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
  ASSERT_NE(rider, nullptr);
  auto* pad = Of<SpeedUp>(Place(Pad(4.0f, 30.5f, {{"forceMagnitude", 300}, {"x", 1}, {"clipName", "SFX_SpeedUp"}})), "Pad");
  Roll(rider, 6.0f);
  ASSERT_TRUE(RunUntil([&] { return pad->pushes() > 0; }, 2.0));
  const auto played = SoundsPlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first, "SFX_SpeedUp");
  EXPECT_FLOAT_EQ(played[0].second, 1.0f);
}

TEST_F(SpeedUpTest, WhenThePlayerIsPushedAndWhatThePadLeavesBehind) {
  const RulesCase cases[] = {
      {"every pass pushes", false, false, false, 2, 2, false, false},
      {"a one-time pad pushes once and logs Pass once", true, false, false, 2, 1, true, false},
      {"after the rider died the pad does nothing", false, true, false, 1, 0, false, false},
      {"the lock is left on", false, false, true, 1, 1, false, true},
  };
  for (const RulesCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture cap;
    GlobalValuesManager::isGameOver = c.gameOver;
    BikeAndCharacter* rider = PlayerInAir(0.0f, 30.0f);
    engine::GameObject* placed = Place(Pad(4.0f, 30.5f, {{"forceMagnitude", 300}, {"x", 1}, {"y", 0},
                                                        {"onlyOnce", c.onlyOnce}, {"lockBike", c.lockBike}}));
    auto* pad = Of<SpeedUp>(placed, "Pad");
    ASSERT_NE(pad, nullptr);
    engine::Rigidbody2D* frame = FrameOf(rider);
    int pushed = 0;
    for (int pass = 0; pass < c.passes; ++pass) {
      // Back in front of the pad, at the same height, and through it again.
      const glm::vec2 back(-2.0f - frame->position().x, 30.0f - frame->position().y);
      for (auto* b : rider->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true)) {
        b->SetPosition(b->position() + back);
      }
      Roll(rider, 6.0f);
      const float vx = CentreVelocity(rider).x;
      Run(1.2);
      if (CentreVelocity(rider).x > vx + 0.5f) ++pushed;
    }
    EXPECT_EQ(pushed, c.playerPushes);
    EXPECT_EQ(cap->Count("Pass"), c.passLogged ? 1 : 0);
    EXPECT_EQ(frame->freezeRotation(), c.lockedAfter);
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
    GlobalValuesManager::isGameOver = false;
  }
}

TEST_F(SpeedUpTest, AnAiBikeIsPushedEvenByAUsedOneTimePadAndAfterThePlayerDied_Silently) {
  Music();
  BikeAndCharacter* player = PlayerInAir(-40.0f, 30.0f);
  ASSERT_NE(player, nullptr);
  BikeAndCharacter* ai = AiInAir(0.0f, 30.0f);
  ASSERT_NE(ai, nullptr);
  auto* pad = Of<SpeedUp>(Place(Pad(4.0f, 30.5f, {{"forceMagnitude", 500}, {"x", 1}, {"y", 0}, {"onlyOnce", true},
                                                  {"clipName", "SFX_SpeedUp"}})), "Pad");
  ASSERT_NE(pad, nullptr);
  pad->isPass = true;  // the player has used it
  GlobalValuesManager::isGameOver = true;
  Step();
  const glm::vec2 gain = SpeedGain(ai, pad, 0);
  EXPECT_NEAR(gain.x, 500.0f / Mass(ai), 0.02f);
  EXPECT_TRUE(SoundsPlayed().empty()) << "AI pushes play no sound";
  EXPECT_EQ(pad->pushes(), 1);
}

}  // namespace
