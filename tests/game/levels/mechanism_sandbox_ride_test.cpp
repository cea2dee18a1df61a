// The moving mechanisms' sandbox ridden in the headless game: on the throttle every piece
// does its work in order (the road slides up, the axes start in turn, the wheel starts,
// the block falls, the barrier goes, the truck takes the bike) and the truck carries the
// bike over the finish.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/app/binary_fixture.h"

namespace {

// Level 933 is one the race invitation opens on (every third level): play on.
constexpr const char* kRide =
    "at 0.5 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn\nat 3.7 down D\n";

class MechanismSandboxRide : public BinaryTest {
 protected:
  int Count(const std::string& event) const { return static_cast<int>(Events(event).size()); }
  double FirstT(const std::string& event) const {
    const auto all = Events(event);
    return all.empty() ? -1.0 : all[0]["t"].get<double>();
  }
};

TEST_F(MechanismSandboxRide, OnTheThrottleEveryPieceWorksInTurnAndTheTruckCarriesTheBikeOverTheFinish) {
  const RunResult run = Play("--level 933 --seconds 30", kRide);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(Events("level_built").empty());
  EXPECT_EQ(Events("level_built")[0]["level"], 933);
  EXPECT_EQ(Count("player_die"), 0);
  EXPECT_EQ(Count("head_hit"), 0);

  const auto axes = Events("axe_starts");
  ASSERT_EQ(axes.size(), 3u);
  for (size_t i = 0; i < axes.size(); ++i) EXPECT_EQ(axes[i]["index"], static_cast<int>(i));
  EXPECT_NEAR(axes[1]["t"].get<double>() - axes[0]["t"].get<double>(), 0.4, 0.02);
  EXPECT_NEAR(axes[2]["t"].get<double>() - axes[1]["t"].get<double>(), 0.4, 0.02);

  EXPECT_EQ(Count("road_move"), 2) << "both pieces, once";
  EXPECT_EQ(Count("semicircle_turns"), 1);
  EXPECT_GE(Count("hide_objs"), 1);

  // In the order they stand along the road.
  const std::vector<std::string> order = {"road_move", "semicircle_turns", "collision_trigger", "hide_objs",
                                          "level_finished"};
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_GT(FirstT(order[i]), FirstT(order[i - 1])) << order[i] << " after " << order[i - 1];
  }

  const auto truck = Events("truck");
  ASSERT_GE(truck.size(), 2u);
  EXPECT_EQ(truck[0]["state"], "carrying");
  EXPECT_EQ(truck[1]["state"], "arrived");
  EXPECT_LT(truck[0]["t"].get<double>(), FirstT("level_finished")) << "the bike crossed the line on the truck";
  EXPECT_EQ(Count("level_finished"), 1);
}

}  // namespace
