/*
 * Checks the star countdown and the delta text as plain functions of numbers, then that the
 * English and Chinese tables hold each key in ghost_texts::kAll.
 */
#include "game/ghosts/ghost_hud.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/texts/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(GhostHud, TheNextStarIsTheBestStillToBeHad) {
  struct Case {
    double runTime;
    double passTime;
    std::optional<int> stars;
    double left;
  };
  // The two-star time is the pass time and the results' margin of 15 s.
  const Case cases[] = {
      {0.0, 30.0, 3, 30.0},  {29.5, 30.0, 3, 0.5},  {30.0, 30.0, 3, 0.0},
      {30.5, 30.0, 2, 14.5}, {45.0, 30.0, 2, 0.0},  {45.01, 30.0, std::nullopt, 0.0},
  };
  // Both limits are inclusive: with a pass time of 30, three stars last to 30.0 and two to 45.0.
  // At 30.5 the two-star limit leaves 45 - 30.5 = 14.5 s, and 45.01 gives no value.
  for (const Case& c : cases) {
    const auto got = NextStarAllowance(c.runTime, c.passTime);
    ASSERT_EQ(got.has_value(), c.stars.has_value()) << c.runTime;
    if (!got) continue;
    EXPECT_EQ(got->stars, *c.stars) << c.runTime;
    EXPECT_NEAR(got->secondsLeft, c.left, 1e-9) << c.runTime;
  }
}

TEST(GhostHud, TheDeltaReadsInHundredthsWithItsSign) {
  const std::pair<double, const char*> cases[] = {
      {1.234, "+1.23"}, {-0.456, "-0.46"}, {0.0, "-0.00"}, {0.004, "-0.00"}, {-0.004, "-0.00"}, {12.0, "+12.00"},
  };
  // Whatever rounds to zero shows a minus, 0.004 just like -0.004.
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(FormatDelta(seconds), shown) << seconds;
}

TEST(GhostHud, BothTablesWordEveryGhostText) {
  engine::ScopedLogCapture cap;
  engine::Resources::Reset();
  engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  const auto problems = Texts::Load();
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (const std::string_view key : ghost_texts::kAll) {
    for (const Language l : {Language::English, Language::Chinese}) {
      ASSERT_TRUE(Texts::Table(l));
      EXPECT_TRUE(Texts::Table(l)->Has(key)) << key << " in " << Texts::TablePath(l);
    }
  }
  engine::Resources::Reset();
}

}  // namespace
