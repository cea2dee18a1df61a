/*
 * Drives an InputASR envelope by hand and compares its level and phase with values worked out from
 * the attack and release times. Each test builds one with a low level, a high level, an attack
 * time, a release time and a starting state, flips On, and passes time through Update. Value and
 * phase are read after those updates, so the expected numbers follow from the elapsed time alone.
 */
#include <gtest/gtest.h>

#include "game/riding/input_asr.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Step(InputASR& e, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) e.Update(dt);
}

}  // namespace

TEST(BikeInputASR, StartsOffOrOnAsAsked) {
  InputASR off(0.0f, 1.0f, 0.3f, 0.3f, false);
  EXPECT_FLOAT_EQ(off.Value(), 0.0f);
  EXPECT_FLOAT_EQ(off.OneMinusValue(), 1.0f);
  EXPECT_FALSE(off.On);
  EXPECT_EQ(off.phase(), InputASR::Phase::Idle);
  EXPECT_FLOAT_EQ(off.AttackValue, 0.0f);
  EXPECT_FLOAT_EQ(off.ReleaseValue, 0.0f);
  EXPECT_FLOAT_EQ(off.SustainValue, 1.0f);

  InputASR on(0.2f, 0.9f, 0.5f, 0.4f, true);
  EXPECT_FLOAT_EQ(on.Value(), 0.9f);
  EXPECT_TRUE(on.On);
  EXPECT_EQ(on.phase(), InputASR::Phase::Sustain);
  // Already sustaining: a frame on changes nothing, and switching off starts a full release.
  on.Update(kFrame);
  EXPECT_FLOAT_EQ(on.Value(), 0.9f);
  on.On = false;
  on.Update(0.1f);
  // 0.1 s is a quarter of the 0.4 s release, so the level drops by a quarter of 0.7, from 0.9 to
  // 0.725.
  EXPECT_NEAR(on.Value(), 0.9f + (0.2f - 0.9f) * 0.25f, 1e-5f);
}

TEST(BikeInputASR, AttacksSustainsAndReleasesLinearly) {
  InputASR e(0.0f, 1.0f, 0.3f, 0.3f, false);
  e.On = true;
  e.Update(0.1f);
  EXPECT_NEAR(e.Value(), 1.0f / 3.0f, 1e-5f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Attack);
  e.Update(0.1f);
  EXPECT_NEAR(e.Value(), 2.0f / 3.0f, 1e-5f);
  // The attack has now had 0.35 s of its 0.3 s, so the level must stop at the high end and not
  // overshoot.
  e.Update(0.15f);
  EXPECT_FLOAT_EQ(e.Value(), 1.0f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Sustain);

  e.On = false;
  e.Update(0.075f);
  EXPECT_NEAR(e.Value(), 0.75f, 1e-5f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Release);
  e.Update(0.3f);
  EXPECT_FLOAT_EQ(e.Value(), 0.0f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Idle);
}

TEST(BikeInputASR, ReleaseDuringAttackStartsFromTheLevelReached) {
  // Attack 0.4 s, release 0.2 s: off at 25 % of the attack continues the release from 25 %.
  InputASR e(0.0f, 1.0f, 0.4f, 0.2f, false);
  e.On = true;
  e.Update(0.1f);
  ASSERT_NEAR(e.Value(), 0.25f, 1e-5f);
  e.On = false;
  // A zero-length update lets the envelope take in the switch without time passing, so any jump in
  // level would show here.
  e.Update(0.0f);
  EXPECT_NEAR(e.Value(), 0.25f, 1e-5f);
  // A quarter of the 0.2 s release is left, which is exactly 0.05 s.
  e.Update(0.05f);
  EXPECT_NEAR(e.Value(), 0.0f, 1e-5f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Idle);
}

TEST(BikeInputASR, PressDuringReleasePicksTheAttackUpWhereTheReleaseIs) {
  InputASR e(0.0f, 1.0f, 0.3f, 0.3f, false);
  e.On = true;
  Step(e, 30);
  ASSERT_FLOAT_EQ(e.Value(), 1.0f);
  e.On = false;
  e.Update(0.1f);  // a third of the way down
  ASSERT_NEAR(e.Value(), 2.0f / 3.0f, 1e-5f);
  e.On = true;
  e.Update(0.0f);
  EXPECT_NEAR(e.Value(), 2.0f / 3.0f, 1e-5f);
  // Two thirds plus 0.1 s of a 0.3 s attack reaches the top.
  e.Update(0.1f);
  EXPECT_FLOAT_EQ(e.Value(), 1.0f);
}

TEST(BikeInputASR, ZeroDurationsJumpStraightToTheEnds) {
  // The exhaust envelope: attack 1 s, no release.
  InputASR e(0.0f, 1.0f, 1.0f, 0.0f, false);
  e.On = true;
  Step(e, 30);
  // Thirty frames make 0.5 s, half the attack; the wider tolerance leaves room for rounding summed
  // over the steps.
  EXPECT_NEAR(e.Value(), 0.5f, 1e-4f);
  e.On = false;
  e.Update(kFrame);
  EXPECT_FLOAT_EQ(e.Value(), 0.0f);
  EXPECT_EQ(e.phase(), InputASR::Phase::Idle);

  InputASR instant(0.0f, 1.0f, 0.0f, 0.0f, false);
  instant.On = true;
  instant.Update(kFrame);
  EXPECT_FLOAT_EQ(instant.Value(), 1.0f);
}

TEST(BikeInputASR, ResetRestartsTheAttackButLeavesTheInput) {
  InputASR e(0.0f, 1.0f, 0.3f, 0.3f, false);
  e.On = true;
  Step(e, 30);
  e.On = false;
  e.Update(0.1f);
  // Without the reset, the next press would resume from two thirds and reach 1 after 0.1 s, not
  // one third.
  e.Reset();
  EXPECT_FLOAT_EQ(e.Value(), 0.0f);
  EXPECT_FALSE(e.On);
  // After a reset a press attacks from zero instead of continuing the release.
  e.On = true;
  e.Update(0.1f);
  EXPECT_NEAR(e.Value(), 1.0f / 3.0f, 1e-5f);

  InputASR on(0.0f, 1.0f, 0.3f, 0.3f, true);
  on.On = false;
  on.Update(0.1f);
  on.On = true;
  on.Reset();
  EXPECT_FLOAT_EQ(on.Value(), 1.0f);
  EXPECT_EQ(on.phase(), InputASR::Phase::Sustain);
}
