// The controls as a player meets them in the built binary: a pad riding level 1 from the
// menu to the next level, a rebound key kept in the store across runs, a crash rumbling
// the pad, and Space confirming the pause panel without throwing the rider off.
#include "binary_fixture.h"
#include "engine/platform/prefs_store.h"

namespace {

class ControlsAppTest : public BinaryTest {
 protected:
  // Like Play, but on a store the test has filled in before the run.
  RunResult PlayOnStore(const std::string& args, const std::string& script) {
    Write("input.txt", script);
    return Run("--headless " + args + " --trace " + Path("trace.jsonl") + " --log " + Path("run.log") + " --prefs " +
               Path("prefs") + " --input " + Path("input.txt"));
  }
  double LastRideX() {
    const auto rides = Events("ride");
    return rides.empty() ? -1e9 : rides.back()["x"].get<double>();
  }
};

TEST_F(ControlsAppTest, AScriptedPadPlaysFromTheMenuThroughLevelOneIntoLevelTwo) {
  // A on the menu's Play, the right trigger held from before GO to the line, A again on
  // the results (Next has the focus) about 35 s after launch.
  const std::string script =
      "at 2.0 pad down A\n"
      "at 2.1 pad up A\n"
      "at 6.0 pad down RightTrigger\n"
      "at 48.0 pad down A\n"
      "at 48.1 pad up A\n";
  const RunResult run = Play("--seconds 52 --print-prefs", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto finished = Events("level_finished");
  ASSERT_EQ(finished.size(), 1u) << RunLog();
  EXPECT_EQ(finished[0]["level"], 1);
  EXPECT_TRUE(Events("player_die").empty());
  ASSERT_EQ(Events("level_results").size(), 1u);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("UnlockLevel"), "2");
  bool levelTwo = false;
  for (const auto& e : Events("level_built")) levelTwo = levelTwo || e["level"] == 2;
  EXPECT_TRUE(levelTwo) << "A pressed Next";
}

TEST_F(ControlsAppTest, AThrottleReboundInTheStoreDrivesTheBikeAndTheOldKeyNoLongerDoes) {
  {
    auto store = engine::PrefsStore::Open(Path("prefs"));
    store->SetString("Controls.throttle", "Key:K,Key:Right,Pad:RightTrigger");
  }
  ASSERT_EQ(PlayOnStore("--level 1 --seconds 6", "at 1.5 down D\n").exitCode, 0) << RunLog();
  EXPECT_LT(LastRideX(), 1.0) << "D drives nothing now";
  ASSERT_EQ(PlayOnStore("--level 1 --seconds 6", "at 1.5 down K\n").exitCode, 0) << RunLog();
  EXPECT_GT(LastRideX(), 3.0) << "K is the throttle, from the store, in a new run";
}

TEST_F(ControlsAppTest, ACrashRumblesTheScriptedPadForTheDeathsSecond) {
  // Throttle and lean back from rest go over backwards onto the helmet.
  const RunResult run = Play("--level 1 --seconds 6", "at 1.0 pad down RightTrigger\nat 1.0 pad down LeftShoulder\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto hits = Events("head_hit");
  ASSERT_EQ(hits.size(), 1u) << RunLog();
  const auto rumbles = Events("pad_rumble");
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(rumbles[0]["ms"], 1000);
  EXPECT_EQ(rumbles[0]["low"], 1.0);
  EXPECT_EQ(rumbles[0]["high"], 1.0);
  EXPECT_GE(rumbles[0]["t"].get<double>(), hits[0]["t"].get<double>());
}

TEST_F(ControlsAppTest, SpaceResumesFromThePausePanelWithoutThrowingTheRiderOff) {
  const RunResult run = Play("--level 1 --seconds 4",
                             "at 1.5 down Escape\nat 1.6 up Escape\n"
                             "at 2.5 down Space\nat 2.6 up Space\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Events("throw_off").empty()) << "Space was confirm there";
  // Resumed: game time runs on after the press (a paused run would stand near 1.5 s).
  const auto rides = Events("ride");
  ASSERT_FALSE(rides.empty());
  EXPECT_GT(rides.back()["t"].get<double>(), 2.2);
}

}  // namespace
