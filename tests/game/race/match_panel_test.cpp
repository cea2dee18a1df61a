// Match making and the race start: the opponents the match screen finds, its timing, the
// AI names, the other match screen's draw, the race lock, and the race countdown's release
// of the AI riders.
#include "race_fixture.h"

#include "engine/ui/slider.h"
#include "game/race/ai_unlock_panel.h"
#include "game/race/game_match_panel.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"
#include "content/race/race_templates.h"
#include "content/ui/ui_build.h"

#include <set>

namespace {

using GVM = GlobalValuesManager;

// The result keeps rising order and skips the player's number: 2 gives 1, 3, 4, 5. That order
// decides the colours, since the match screen hands the numbers out as blue, purple, yellow,
// white.
TEST(MatchOpponents, TheFourRidersThePlayerIsNotRidingInOrder) {
  struct Case {
    int player;
    std::array<int, 4> opponents;
  };
  const Case cases[] = {{5, {1, 2, 3, 4}}, {1, {2, 3, 4, 5}}, {2, {1, 3, 4, 5}}, {3, {1, 2, 4, 5}}};
  for (const Case& c : cases) EXPECT_EQ(MatchPanel::OpponentRiders(c.player), c.opponents) << c.player;
}

TEST(MatchOpponents, TheOtherMatchScreenDrawsFromThirteenWithoutThePlayersNumber) {
  // Always the first entry left: 1, 2, 3 and then 5 with the player's 4 taken out.
  EXPECT_EQ(GameMatchPanel::DrawOpponents(4, [](int) { return 0; }), (std::array<int, 4>{1, 2, 3, 5}));
  // Always the last entry of the size asked for: the pool shrinks as riders are taken.
  std::vector<int> sizes;
  // With 13 taken out, 1 to 12 remain, yet the first size asked for is 11, so index 10 picks 11.
  // That leaves 1 to 10 and 12. Size 10 then gives index 9, which is 10, and sizes 9 and 8 give 9
  // and 8, so 12 stays just out of reach throughout.
  const auto last = GameMatchPanel::DrawOpponents(13, [&sizes](int n) {
    sizes.push_back(n);
    return n - 1;
  });
  EXPECT_EQ(sizes, (std::vector<int>{11, 10, 9, 8}));
  // Index 10 of the twelve left is 11: the last of the pool is out of the first draw's reach.
  EXPECT_EQ(last, (std::array<int, 4>{11, 10, 9, 8}));
  // A draw outside the pool is kept inside it.
  const auto wild = GameMatchPanel::DrawOpponents(0, [](int) { return 99; });
  // This checks the range alone; which riders come out of such a draw is left open.
  for (int n : wild) EXPECT_TRUE(n >= 1 && n <= 13);
}

class MatchTest : public RaceTest {
 protected:
  // The race root's match screen, switched on (the start-up objects running).
  MatchPanel* OpenMatch() {
    // Lets a test boot first and set the chosen character, bike or level before the screen opens,
    // without a second boot over those values.
    if (!GVM::instance) BootServices();
    raceRoot = Instantiate(LevelConfig::PVE_ROOT_PATH);
    auto* match = Get<MatchPanel>(kRace + "/MatchPanel");
    EXPECT_NE(match, nullptr);
    // EXPECT_NE reports a missing screen but carries on, so the pointer still needs its own check
    // here. Callers stop on null with ASSERT_NE.
    if (match) match->gameObject().SetActive(true);
    return match;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
};

TEST_F(MatchTest, TheMatchScreenShowsTheRidersThenTheFourOpponentsASecondApartAndStartsTheRace) {
  BootServices();
  GVM::choseCharacter = 1;
  GVM::choseBike = 2;
  // Past the ladder's end on purpose: opening the screen has to bring it back to 5. The flips and
  // the two input flags below likewise start dirty, so that finding them cleared later proves the
  // race start did it.
  GVM::currentPVELevel = 125;
  GVM::flips = 7;
  GVM::isSpeedUp = GVM::IsGas = true;
  MatchPanel* match = OpenMatch();
  ASSERT_NE(match, nullptr);
  Frames(1);
  // Indices count from zero while the pictures count from one: character 1 shows R2 and bike 2
  // shows M3.
  EXPECT_EQ(match->playerHead->sprite->name, "R2(Clone)");
  EXPECT_EQ(match->playerCar->sprite->name, "M3(Clone)");
  // Stored skins are rider numbers less one: character index 1 is rider 2, so riders 1, 3, 4, 5
  // are stored as 0, 2, 3, 4. Note the listing order: yellow comes before white here but after it
  // for the bikes below, where white gets 3 and yellow 4.
  EXPECT_EQ((std::array<int, 4>{GVM::enemyBlueSkinIndex, GVM::enemyPurpleSkinIndex, GVM::enemyYellowSkinIndex,
                                GVM::enemyWhiteSkinIndex}),
            (std::array<int, 4>{0, 2, 3, 4}));
  // The bikes the player is not on.
  EXPECT_EQ((std::array<int, 4>{GVM::enemyBlueBikeIndex, GVM::enemyPurpleBikeIndex, GVM::enemyWhiteBikeIndex,
                                GVM::enemyYellowBikeIndex}),
            (std::array<int, 4>{0, 1, 3, 4}));
  EXPECT_EQ(match->EnemyBuleNameTxt->text, RandomNameManager::ShownName(RandomNameManager::EnemyBlueName));
  EXPECT_EQ(match->EnemyWhiteNameTxt->text, RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName));
  EXPECT_EQ(GVM::currentPVELevel, 5) << "the race count wraps at the ladder's length";
  EXPECT_EQ(StoredInt("CurrentPVELevel"), 5);

  // Listed in the order they appear, from slot four down to slot one.
  const engine::Ref<engine::GameObject> slots[] = {match->EnemyFourGo, match->EnemyThreeGo, match->EnemyTwoGo,
                                                   match->EnemyOneGo};
  for (const auto& slot : slots) EXPECT_FALSE(slot->activeSelf());
  // Stops just short of the first second. In the loop, 0.1 s steps over a mark and 0.9 s stops
  // short of the next, so the checks fall at about 0.95, 1.05, 1.95, 2.05 and so on up to 4.05 s.
  Seconds(0.95);
  EXPECT_FALSE(slots[0]->activeSelf());
  for (int i = 0; i < 4; ++i) {
    Seconds(0.1);
    EXPECT_TRUE(slots[i]->activeSelf()) << "slot " << i << " at " << 1 + i << " s";
    if (i < 3) {
      EXPECT_FALSE(slots[i + 1]->activeSelf());
      Seconds(0.9);
    }
  }
  EXPECT_EQ(Get<EnemyIcon>(kRace + "/MatchPanel/PurpleRival/EnemyIcon")->GetComponent<engine::Image>()->sprite->name,
            "R3(Clone)");
  // At about 4.05 s all four opponents are up but the race must still wait; the next second
  // crosses the five-second mark.
  EXPECT_FALSE(GVM::isBattle);
  Seconds(1.0);
  EXPECT_TRUE(GVM::isBattle) << "five seconds from opening";
  EXPECT_FALSE(GVM::isSpeedUp);
  EXPECT_FALSE(GVM::IsGas);
  EXPECT_EQ(GVM::flips, 0) << "each race pays only its own flips";
  EXPECT_TRUE(log->Contains("Scene 'Game'"));
}

TEST_F(MatchTest, TheNamesAreRedrawnWithEachMatchScreenAndMinusOneKeepsTheLastRacesNames) {
  BootServices();
  RandomNameManager* names = RandomNameManager::instance.Get();
  ASSERT_NE(names, nullptr) << "made with the start-up objects";
  // One index picks a name from the list of each of the four colours, so the names change together
  // as a set.
  names->SetNames(3);
  EXPECT_EQ(RandomNameManager::EnemyBlueName, "Lydia");
  EXPECT_EQ(RandomNameManager::EnemyPurpleName, "Liz");
  EXPECT_EQ(RandomNameManager::EnemyYellowName, "Ira");
  EXPECT_EQ(RandomNameManager::EnemyWhiteName, "Isabel");
  names->SetNames(-1);
  EXPECT_EQ(RandomNameManager::EnemyBlueName, "Lydia");
  std::set<int> drawn;
  // Nine outcomes over 400 draws: if they are evenly likely, missing one has a chance of about 3
  // in 10^20, so the count below does not depend on the seed.
  for (int i = 0; i < 400; ++i) {
    const std::string before = RandomNameManager::EnemyBlueName;
    names->ReSetName();
    drawn.insert(RandomNameManager::randomNameIndex);
    // Minus one has to be handled before the cast below, where it would turn into a huge index.
    if (RandomNameManager::randomNameIndex < 0) {
      EXPECT_EQ(RandomNameManager::EnemyBlueName, before);
    } else {
      EXPECT_EQ(RandomNameManager::EnemyWhiteName,
                names->EnemyWhiteNames[static_cast<std::size_t>(RandomNameManager::randomNameIndex)]);
    }
  }
  EXPECT_EQ(drawn.size(), 9u) << "-1 to 7";
}

// The level being worked on is not yet passed, so the count is unlockLevel - 1: level 25 shows
// 24/25 and stays shut, level 26 shows 25/25 and opens.
TEST_F(MatchTest, TheRaceLockCountsTheLevelsPassedAndOpensAtTwentyFive) {
  struct Case {
    int unlockLevel;
    const char* shown;
    bool opens;
  };
  for (const Case& c : {Case{10, "9/25", false}, Case{25, "24/25", false}, Case{26, "25/25", true},
                        Case{40, "39/25", true}}) {
    SCOPED_TRACE(c.unlockLevel);
    // The framework has already run SetUp once, so each case tears that down before building its
    // own.
    TearDown();
    SetUp();
    BootServices();
    GVM::unlockLevel = c.unlockLevel;
    engine::GameObject* canvas = content::ui::MakeCanvas("Canvas", nullptr);
    MatchPanel* match = content::race::BuildMatchPanel(*canvas);
    AIUnlockPanel* lock = content::race::BuildAIUnlockPanel(*canvas, &match->gameObject());
    lock->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(lock->unlockLevelTxt->text, c.shown);
    // The text may run past the goal but the bar may not: level 40 reads 39/25 while the slider
    // stops at 25.
    EXPECT_FLOAT_EQ(lock->unlockLevelSlider->value(), static_cast<float>(std::min(c.unlockLevel - 1, 25)));
    EXPECT_EQ(lock->unlockAnim->activeSelf(), c.opens);
    EXPECT_EQ(lock->lockedAnim->activeSelf(), !c.opens);
    EXPECT_EQ(lock->Mask->activeSelf(), c.opens);
    // The unlock is stored as soon as the panel comes up, before the two-second wait for the match
    // screen.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockAiMatch", 0), c.opens ? 1 : 0);
    // Checks on both sides of the two-second mark, at about 1.9 and 2.1 s; a closed lock leaves
    // the match screen off at both.
    Seconds(1.9);
    EXPECT_FALSE(match->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_EQ(match->gameObject().activeSelf(), c.opens) << "the match screen two seconds after the unlock";
  }
}

TEST_F(MatchTest, TheLockScreensVideoShowsItsMessageAndLeavesTheProgressAlone) {
  BootServices();
  GVM::unlockLevel = 10;
  engine::GameObject* canvas = content::ui::MakeCanvas("Canvas", nullptr);
  AIUnlockPanel* lock = content::race::BuildAIUnlockPanel(*canvas, nullptr);
  lock->gameObject().SetActive(true);
  Frames(1);
  lock->WatchVideoToUnlockAiMatch();  // services off: granted
  Frames(1);
  EXPECT_TRUE(lock->watchVideoSuccessMsg->activeSelf());
  EXPECT_EQ(GVM::rewardStr, Texts::Get(text_keys::kUnlockVideoSuccess));
  EXPECT_TRUE(log->Contains("激励视频播放成功"));
  EXPECT_EQ(GVM::unlockLevel, 10);
  auto ads = std::make_shared<FakeAds>();
  ads->answer = FakeAds::Answer::Fail;
  // Swapped in after the granted call, so the same button now takes the failure path.
  KxUtils::adManager = ads;
  lock->WatchVideoToUnlockAiMatch();
  EXPECT_TRUE(lock->watchVideoFailMsg->activeSelf());
  EXPECT_TRUE(log->Contains("激励视频播放失败"));
  lock->Close();
  EXPECT_FALSE(lock->gameObject().activeSelf());
}

TEST_F(MatchTest, TheRaceCountdownBringsTheHudInAndReleasesTheAiRidersInColourOrder) {
  // Fixes the random gaps between releases, so the run repeats exactly.
  engine::Random::InitState(11);
  Race();
  EXPECT_TRUE(Find(kRaceHud)->activeSelf()) << "the HUD is up through the count";
  // Minus one means not seen yet, so the polling below keeps the first frame in which a rider is
  // enabled. Race() adds the controllers switched off, which makes being enabled the sign of
  // release.
  std::array<double, 4> released{-1, -1, -1, -1};
  double go = -1;
  auto* countdown = Get<StartPanel>(kRace + "/StartPanel");
  ASSERT_NE(countdown, nullptr);
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    if (go < 0 && countdown->isStart) go = engine::Time::time();
    for (std::size_t i = 0; i < 4; ++i) {
      if (released[i] < 0 && Find(kAis[i])->GetComponent<EnemyControl>()->enabled()) released[i] = engine::Time::time();
    }
  }
  ASSERT_GT(go, 0);
  EXPECT_NEAR(go, 3.5, 0.05) << "GO three and a half seconds in (the count began in the first frames)";
  // Each rider waits 0.1 to 0.3 s after the one before, the first after GO. The 0.02 s allows for
  // times being read once a frame.
  EXPECT_GE(released[0] - go, 0.1 - 0.02);
  EXPECT_LE(released[0] - go, 0.3 + 0.02);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_GE(released[i] - released[i - 1], 0.1 - 0.02) << kAis[i];
    EXPECT_LE(released[i] - released[i - 1], 0.3 + 0.02) << kAis[i];
  }
  // Four gaps in a row add up to 0.4 to 1.2 s. The allowance does not grow with them, because this
  // too is the difference of just two readings.
  EXPECT_GE(released[3] - go, 0.4 - 0.02);
  EXPECT_LE(released[3] - go, 1.2 + 0.02);
}

}  // namespace

namespace {

TEST_F(MatchTest, TheOtherMatchScreenStoresItsNumbersAsDrawnAndShowsNoBikes) {
  BootServices();
  GVM::choseBike = 6;
  GVM::AiLevelCount = 3;
  engine::GameObject* canvas = content::ui::MakeCanvas("Canvas", nullptr);
  auto* match = dynamic_cast<GameMatchPanel*>(content::race::BuildMatchPanel(*canvas, /*alternative=*/true));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(Find("Canvas/MatchPanel/BlueRival/CarIcon"), nullptr) << "no bike pictures";
  // Set beforehand so that the check at the end shows the race start clearing it.
  GVM::isGameOver = true;
  match->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(match->playerHead->sprite->name, "6(Clone)") << "the portrait by the player's bike number";
  const std::array<int, 4> stored{GVM::enemyBlueSkinIndex, GVM::enemyPurpleSkinIndex, GVM::enemyYellowSkinIndex,
                                  GVM::enemyWhiteSkinIndex};
  std::set<int> distinct(stored.begin(), stored.end());
  EXPECT_EQ(distinct.size(), 4u);
  for (int n : stored) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 13);
    EXPECT_NE(n, 6) << "never the player's own number";
  }
  // Here the stored value is the rider's number itself, 1 to 13, whereas the first match screen
  // stores the number less one. Code reading these fields has to know which screen filled them.
  EXPECT_EQ(match->enemyIcons[0]->skinIndex, stored[0]) << "shown as stored, not minus one";
  Seconds(5.1);
  EXPECT_TRUE(GVM::isBattle);
  EXPECT_FALSE(GVM::isGameOver);
}

}  // namespace
