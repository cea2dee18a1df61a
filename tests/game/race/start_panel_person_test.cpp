// The solo start countdown and the race invitation some levels open with.
#include "../hud/hud_fixture.h"

#include "game/race/battle_jump_panel.h"

#include <array>

namespace {

const std::string kCountdown = kCanvas + "/StartPanelPerson";
// The order carries meaning: the position in this list is what Showing returns and what indexes
// the times in Timeline.
const std::array<std::string, 4> kBadges = {"Count3", "Count2", "Count1", "CountGo"};

class CountdownTest : public LevelUiTest {
 protected:
  // Which badge shows now: 0–3 for 3, 2, 1, GO; -1 for none.
  int Showing() {
    for (int i = 0; i < 4; ++i) {
      if (Shown(kCountdown + "/" + kBadges[static_cast<size_t>(i)])) return i;
    }
    return -1;
  }
  // Seconds from now to each badge's first frame and to the timer's start.
  struct Timeline {
    // A time of -1 means not seen yet. Zero cannot serve for that, because the first badge may
    // already show at second zero.
    std::array<double, 4> shown{-1, -1, -1, -1};
    double timing = -1;
  };
  // Steps the game frame by frame and notes when each badge and the timer first appear. The
  // default limit of 6 seconds leaves room after the whole 3.5 second count.
  Timeline Record(double limit = 6.0) {
    Timeline t;
    const double from = engine::Time::time();
    auto mark = [&] {
      const int s = Showing();
      // Only the first sighting is stored; without the check for a negative time, each later frame
      // of the same badge would overwrite it.
      if (s >= 0 && t.shown[static_cast<size_t>(s)] < 0) t.shown[static_cast<size_t>(s)] = engine::Time::time() - from;
      if (hud->startTiming && t.timing < 0) t.timing = engine::Time::time() - from;
    };
    // Called once before any frame runs, so that a badge already on screen is recorded at 0 and
    // not one frame late.
    mark();
    while (engine::Time::time() - from < limit) {
      Frames(1);
      mark();
    }
    return t;
  }
};

TEST_F(CountdownTest, CountsThreeTwoOneGoASecondEachThenStartsTheTimer) {
  Level(1);  // the count began in the level's first frame: "now" is its second zero
  EXPECT_FALSE(Shown(kCountdown + "/Mask")) << "the mask goes when the count begins";
  EXPECT_EQ(SoundsStarted("UI_Start_CountDown"), 1);
  EXPECT_FALSE(countdown->isStart);
  EXPECT_FALSE(hud->startTiming);
  const Timeline t = Record();
  // The badges are due at 0, 1, 2 and 3 seconds. GO lasts only half a second, which puts the
  // timer's start at 3.5.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(t.shown[i], static_cast<double>(i), 1e-3) << kBadges[i];
  EXPECT_NEAR(t.timing, 3.5, 1e-3);
  EXPECT_TRUE(countdown->isStart);
  EXPECT_EQ(Showing(), -1);
  EXPECT_EQ(SoundsStarted("UI_Start_CountDown"), 1);
}

TEST_F(CountdownTest, EachBadgePulsesToAFifthLargerAndEndsAtItsOwnScale) {
  Level(1);
  engine::GameObject* three = Find(kCountdown + "/Count3");
  engine::GameObject* go = Find(kCountdown + "/CountGo");
  go->transform().SetLocalScale({0.5f, 0.5f, 1.0f});  // a smaller GO shows the pulse is relative
  Frames(15);  // a quarter second into "3"
  EXPECT_NEAR(three->transform().localScale().x, 1.1f, 0.01f);
  Frames(15);
  // The pulse peaks half way through the badge's second and comes down as it went up: 1.1 at a
  // quarter, 1.2 at a half, 1.1 again at three quarters.
  EXPECT_NEAR(three->transform().localScale().x, 1.2f, 0.01f);
  Frames(15);
  EXPECT_NEAR(three->transform().localScale().x, 1.1f, 0.01f);
  FramesUntil([&] { return !three->activeSelf(); });
  // An exact comparison, because the badge must end on its own scale and not merely close to it.
  EXPECT_EQ(three->transform().localScale(), glm::vec3(1.0f));
  FramesUntil([&] { return go->activeSelf(); });
  Frames(15);  // half of GO's half second
  // GO's own scale is 0.5, so its peak is 0.5 × 1.2 = 0.6; a pulse to a fixed size would give 1.2.
  EXPECT_NEAR(go->transform().localScale().x, 0.6f, 0.01f);
  EXPECT_NEAR(go->transform().localScale().y, 0.6f, 0.01f);
  FramesUntil([&] { return !go->activeSelf(); });
  EXPECT_EQ(go->transform().localScale(), glm::vec3(0.5f, 0.5f, 1.0f));
}

TEST_F(CountdownTest, AThrottleHeldThroughTheCountDrivesATenthToThreeTenthsAfterGo) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    // Each seed gets a fresh level, and the seed is set before the level is built so that the
    // random delay is repeatable.
    TearDown();
    SetUp();
    engine::Random::InitState(seed);
    Level(1);
    Seconds(1.0);
    // The finger goes down during the count and is not lifted, so the throttle is still held when
    // GO comes.
    Touch(1, kHud + "/SpeedUp");
    Frames(1);
    EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "not before GO";
    FramesUntil([&] { return hud->startTiming; });
    EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "not at GO either";
    const double go = engine::Time::time();
    FramesUntil([] { return GlobalValuesManager::isSpeedUp; }, 60);
    const double after = engine::Time::time() - go;
    EXPECT_GE(after, 0.1 - 1e-6) << seed;
    // The delay can run out between two frames and is then noticed on the next one, hence the
    // extra sixtieth of a second.
    EXPECT_LE(after, 0.3 + 1.0 / 60.0) << seed;
  }
}

TEST_F(CountdownTest, AThrottleLetGoBeforeGoIsNotPassedOn) {
  Level(1);
  Seconds(1.0);
  Touch(1, kHud + "/SpeedUp");
  Frames(1);
  Lift(1);
  // This reaches about 5 seconds in all, past the timer's start at 3.5 and the longest delay of
  // 0.3, so a throttle passed on late would show.
  Seconds(4.0);
  EXPECT_TRUE(hud->startTiming);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);
}

TEST_F(CountdownTest, PausingDuringTheCountHoldsIt) {
  Level(1);
  Seconds(1.5);
  ASSERT_EQ(Showing(), 1);
  engine::Time::SetTimeScale(0.0f);
  // Without the pause these two seconds would carry the count from 1.5 to 3.5 and start the timer.
  Seconds(2.0);
  EXPECT_EQ(Showing(), 1);
  engine::Time::SetTimeScale(1.0f);
  // Counted time is now 1.5 + 1.9 = 3.4, just short of the start at 3.5; the next 0.2 takes it to
  // 3.6.
  Seconds(1.9);
  EXPECT_FALSE(hud->startTiming);
  Seconds(0.2);
  EXPECT_TRUE(hud->startTiming);
}

TEST(BattleInvitationRule, EveryChanceThLevelWithTheOddPeriodsHandled) {
  struct Case {
    int level, chance;
    bool shows;
  };
  // The invitation shows when the level divides evenly by the period: 6 by 3 does, 4 by 3 leaves
  // 1. A period of 0 cannot be used as a divisor, so there only level 0 shows it. With -3, level 9
  // leaves 0 and level 8 does not.
  const Case cases[] = {
      {3, 3, true},  {6, 3, true},  {9, 3, true},  {4, 3, false}, {5, 3, false}, {1, 3, false},
      {2, 2, true},  {3, 2, false}, {7, 1, true},
      {5, 0, false},  // a period of 0 tests the level itself
      {0, 0, true},  {5, -1, true}, {7, -1, true},  // -1 divides everything
      {8, -3, false}, {9, -3, true},
  };
  for (const Case& c : cases) EXPECT_EQ(StartPanelPerson::ShowsInvitation(c.level, c.chance), c.shows) << c.level << " " << c.chance;
}

TEST_F(CountdownTest, LevelSixOpensWithTheInvitationAndDecliningStartsTheCount) {
  Level(6);
  // Level 6 opens with the invitation only because it is a multiple of 3, so another default would
  // make the rest of the test meaningless.
  ASSERT_EQ(GlobalValuesManager::battleJumpChance, 3) << "the default period";
  const std::string page = kCountdown + "/BattlePage";
  EXPECT_TRUE(Shown(page));
  EXPECT_TRUE(Shown(kCountdown + "/Mask"));
  // Longer than the whole count, so a count running behind the page would have started the timer
  // by now.
  Seconds(5.0);
  EXPECT_FALSE(hud->startTiming) << "the count waits";
  EXPECT_EQ(SoundsStarted("UI_Start_CountDown"), 0);
  EXPECT_EQ(Showing(), -1);

  Tap(page + "/Card/PlayBtn");
  EXPECT_FALSE(Shown(page));
  EXPECT_FALSE(Shown(kCountdown + "/Mask"));
  EXPECT_EQ(Showing(), 0);
  // Declining twice (or the button again) does not start a second count.
  countdown->StartGame();
  Seconds(3.6);
  EXPECT_TRUE(hud->startTiming);
  EXPECT_EQ(SoundsStarted("UI_Start_CountDown"), 1);
}

TEST_F(CountdownTest, TakingUpTheInvitationOpensTheMatchScreenAndTheLevelNeverStarts) {
  Level(3);
  const std::string page = kCountdown + "/BattlePage";
  ASSERT_TRUE(Shown(page));
  ASSERT_FALSE(Shown(kCanvas + "/MatchPanel"));
  Tap(page + "/Card/RaceBtn");
  EXPECT_FALSE(Shown(page));
  EXPECT_TRUE(Shown(kCanvas + "/MatchPanel"));
  // The match screen needs between 4.0 and 5.2 seconds to set the race going, so the flag is
  // checked on both sides of that moment.
  Seconds(4.0);
  EXPECT_FALSE(hud->startTiming) << "the level's count never begins";
  EXPECT_EQ(SoundsStarted("UI_Start_CountDown"), 0);
  EXPECT_FALSE(GlobalValuesManager::isBattle) << "the race is set going once the four are found";
  Seconds(1.2);
  EXPECT_TRUE(GlobalValuesManager::isBattle);
}

TEST_F(CountdownTest, AnInvitationWithoutAMatchScreenPlaysTheLevel) {
  Level(3);
  auto* invitation = Get<BattleJumpPanel>(kCountdown + "/BattlePage");
  ASSERT_NE(invitation, nullptr);
  // Takes the match screen away and then calls the jump directly, so the accepted invitation has
  // nowhere to lead and has to fall back to the normal count.
  invitation->matchPanel.Reset();
  invitation->BattleJump();
  Frames(1);
  EXPECT_FALSE(Shown(kCountdown + "/BattlePage"));
  EXPECT_TRUE(log->Contains("no match screen to go to"));
  Seconds(3.6);
  EXPECT_TRUE(hud->startTiming) << "the player is never left at a dead page";
}

TEST_F(CountdownTest, TheInvitationNeverInterruptsARaceOrOtherLevels) {
  struct Case {
    int level;
    bool battle;
  };
  // Levels 5 and 7 are not multiples of 3. Level 6 is, but it is played as a race, and that alone
  // must keep the page closed.
  for (const Case& c : {Case{5, false}, Case{6, true}, Case{7, false}}) {
    TearDown();
    SetUp();
    Level(c.level, c.battle);
    EXPECT_FALSE(Shown(kCountdown + "/BattlePage")) << c.level;
    EXPECT_EQ(Showing(), 0) << c.level;
  }
}

TEST_F(CountdownTest, WithoutAPageTheCountStartsOnEveryLevel) {
  BootServices();
  GlobalValuesManager::currentLevel = 6;
  // The level is built by hand here because the page has to be taken away before the first frame,
  // in which the choice between invitation and count is made.
  engine::GameObject* root = Instantiate(LevelConfig::LEVEL_ROOT_PATH);
  ASSERT_NE(root, nullptr);
  auto* cd = Get<StartPanelPerson>(kCountdown);
  cd->battlePage = nullptr;
  Frames(1);
  EXPECT_EQ(Showing(), 0);
}

}  // namespace
