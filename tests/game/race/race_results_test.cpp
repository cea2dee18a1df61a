// The race result screens: the place read from the finishing order, the pay by place and
// flips, what leaving pays, the doubling video, the win streak, and the podium.
#include "race_fixture.h"

#include "engine/render/mesh_renderer.h"
#include "game/race/prize_platform_msg.h"
#include "game/race/race_results.h"
#include "game/texts/language.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

namespace {

using GVM = GlobalValuesManager;
const std::string kWin = kRace + "/WinPanel";
const std::string kFail = kRace + "/FailPanel";

TEST(RacePay, PlaceCoinsAndFlips) {
  struct Case {
    int place, flips, pay;
  };
  const Case cases[] = {
      {1, 3, 2300},  // 2000 for the place, 300 for the flips
      {1, 0, 2000}, {2, 0, 1500}, {3, 0, 1000}, {3, 2, 1200},
      {4, 2, 200},   // no prize below third: the flips only
      {5, 0, 0},     {0, 1, 100},  // not placed at all
      {2, -3, 1500},  // a counter that went wrong never takes coins away
  };
  for (const Case& c : cases) {
    EXPECT_EQ(race_results::SumCoin(c.place, c.flips), c.pay) << "place " << c.place << ", flips " << c.flips;
  }
}

TEST(RacePay, PlaceOfThePlayerInTheFinishingOrder) {
  using List = std::vector<std::string>;
  EXPECT_EQ(race_results::PlayerPlace(List{"Player"}), 1);
  EXPECT_EQ(race_results::PlayerPlace(List{"EnemyBlue", "EnemyWhite", "Player"}), 3);
  EXPECT_EQ(race_results::PlayerPlace(List{"EnemyBlue", "EnemyWhite", "EnemyYellow", "EnemyPurple", "Player"}), 5);
  EXPECT_EQ(race_results::PlayerPlace(List{"EnemyBlue"}), 0);
}

class RaceResultsTest : public RaceTest {
 protected:
  // The race run to the line: `ahead` AIs cross first, then the player with `flips` flips;
  // the result screen comes up two seconds later and has slid in after a little more.
  void Finish(int ahead, int flips) {
    Race();
    Go();
    GVM::flips = flips;
    for (int i = 0; i < ahead; ++i) {
      MoveTo(kAis[static_cast<std::size_t>(i)], 100.0f - static_cast<float>(i));
      Seconds(0.1);
      Cross(kAis[static_cast<std::size_t>(i)]);
    }
    MoveTo("BikeAndCharacter", 100.0f - static_cast<float>(ahead));
    Seconds(0.1);
    Cross("BikeAndCharacter");
    Seconds(2.4);
  }
  bool Open(const std::string& panel) { return Shown(panel); }
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
};

TEST_F(RaceResultsTest, CrossingFirstOpensTheWinScreenWithTheFirstPlacePay) {
  Finish(0, 3);
  ASSERT_TRUE(Open(kWin));
  EXPECT_FALSE(Open(kFail));
  auto* win = Get<WinPanel>(kWin);
  EXPECT_EQ(win->ranking, 1);
  EXPECT_EQ(win->sumCoin, 2300);
  EXPECT_EQ(Get<engine::Image>(kWin + "/Bg/RankGlod/Image")->sprite, win->rankGlodImgs[0]);
  EXPECT_TRUE(win->Arrors[0]->activeSelf());
  EXPECT_FALSE(win->Arrors[1]->activeSelf());
  EXPECT_EQ(Text(kWin + "/Bg/DoubleBtn/Amount/Text"), "+4600金币");
  EXPECT_EQ(Texts::FormatArgs(text_keys::kDoubleAmount, {"4600"}, Language::English), "+4600 Coins");
  // Counted up after a second: the place, then the flips, then the total.
  Seconds(0.8);
  EXPECT_EQ(Text(kWin + "/Bg/FlipCoin/Number/Text"), "0");
  Seconds(1.4);
  EXPECT_EQ(Text(kWin + "/Bg/RankCoin/Number/Text"), "2000");
  EXPECT_EQ(Text(kWin + "/Bg/FlipCoin/Number/Text"), "300");
  EXPECT_EQ(Text(kWin + "/Bg/TotalCoin/Number/Text"), "2300");
  // Nothing is paid before the player leaves; Home pays once, however often it is pressed.
  const int before = GVM::coin;
  const int race = GVM::currentPVELevel;
  EXPECT_EQ(StoredInt("Coin"), before);
  Tap(kWin + "/Bg/HomeBtn");
  Tap(kWin + "/Bg/HomeBtn");
  EXPECT_EQ(GVM::coin, before + 2300);
  EXPECT_EQ(StoredInt("Coin"), before + 2300);
  EXPECT_EQ(GVM::currentPVELevel, race + 1);
  EXPECT_EQ(StoredInt("CurrentPVELevel"), race + 1);
  EXPECT_FALSE(GVM::isBattle);
}

TEST_F(RaceResultsTest, SecondAndThirdWinTooAndLineTheRidersUpByPlace) {
  struct Case {
    int ahead, place, pay;
  };
  for (const Case& c : {Case{1, 2, 1500}, Case{2, 3, 1000}}) {
    SCOPED_TRACE(c.place);
    TearDown();
    SetUp();
    Finish(c.ahead, 0);
    ASSERT_TRUE(Open(kWin));
    auto* win = Get<WinPanel>(kWin);
    EXPECT_EQ(win->ranking, c.place);
    EXPECT_EQ(win->sumCoin, c.pay);
    EXPECT_TRUE(win->Arrors[static_cast<std::size_t>(c.place - 1)]->activeSelf());
    // Place j shows the rider of standings row j, cheering for that place.
    const std::vector<int> riders = line->GetRankList();
    ASSERT_EQ(riders.size(), 5u);
    EXPECT_EQ(riders[static_cast<std::size_t>(c.place - 1)], GVM::choseCharacter);
    EXPECT_EQ(riders[0], GVM::enemyBlueSkinIndex);
    for (std::size_t place = 0; place < 5; ++place) {
      engine::Transform& slot = win->rankPerson[place]->transform();
      for (int k = 0; k < slot.childCount(); ++k) {
        engine::GameObject& rider = slot.GetChild(k)->gameObject();
        EXPECT_EQ(rider.activeSelf(), k == riders[place]) << "place " << place << " rider " << k;
        if (k == riders[place]) {
          EXPECT_EQ(rider.GetComponent<engine::Animator>()->currentState(), "A_C_Cheer_" + std::to_string(place + 1));
        }
      }
    }
  }
}

TEST_F(RaceResultsTest, FourthAndFifthGetTheLowerPlaceScreenPayingTheFlipsOnLeaving) {
  struct Case {
    int ahead, flips, place;
  };
  for (const Case& c : {Case{3, 2, 4}, Case{4, 0, 5}}) {
    SCOPED_TRACE(c.place);
    TearDown();
    SetUp();
    Finish(c.ahead, c.flips);
    ASSERT_TRUE(Open(kFail));
    EXPECT_FALSE(Open(kWin));
    auto* fail = Get<FailPanel>(kFail);
    EXPECT_EQ(fail->ranking, c.place);
    EXPECT_EQ(Get<engine::Image>(kFail + "/Bg/RankGlod/Image")->sprite,
              fail->rankGlodImgs[static_cast<std::size_t>(c.place - 1)]);
    Seconds(1.8);
    EXPECT_EQ(Text(kFail + "/Bg/FlipCoin/Number/Text"), std::to_string(c.flips * 100));
    EXPECT_EQ(Text(kFail + "/Bg/TotalCoin/Number/Text"), std::to_string(c.flips * 100));
    const int before = GVM::coin;
    EXPECT_EQ(StoredInt("Coin"), before) << "granted on leaving";
    Tap(kFail + "/Bg/HomeBtn");
    Tap(kFail + "/Bg/HomeBtn");
    EXPECT_EQ(GVM::coin, before + c.flips * 100);
    EXPECT_FALSE(GVM::isBattle);
  }
}

TEST_F(RaceResultsTest, TheDoublingVideoPaysOnceAtOnceAndAFailureOnlySaysSo) {
  Finish(0, 3);
  const int before = GVM::coin;
  Tap(kWin + "/Bg/DoubleBtn");  // services off: granted at once
  EXPECT_EQ(GVM::coin, before + 2300);
  EXPECT_FALSE(Get<engine::Button>(kWin + "/Bg/DoubleBtn")->interactable) << "doubling is offered once";
  EXPECT_TRUE(Shown(kWin + "/MsgPanel"));
  Tap(kWin + "/Bg/HomeBtn");
  EXPECT_EQ(GVM::coin, before + 4600) << "twice the reward in all";

  TearDown();
  SetUp();
  Finish(0, 0);
  auto ads = InstallAds(FakeAds::Answer::Fail);
  const int start = GVM::coin;
  Tap(kWin + "/Bg/DoubleBtn");
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(GVM::coin, start);
  EXPECT_TRUE(Get<engine::Button>(kWin + "/Bg/DoubleBtn")->interactable);
  Tap(kWin + "/Bg/HomeBtn");
  EXPECT_EQ(GVM::coin, start + 2000) << "the base reward is still paid";
}

TEST_F(RaceResultsTest, RematchesKeepTheWinStreakOrBreakIt) {
  Finish(0, 0);
  Tap(kWin + "/Bg/RePlayBtn");
  EXPECT_TRUE(GVM::FirstWin);
  EXPECT_FALSE(GVM::SecondWin);
  EXPECT_TRUE(Shown(kRace + "/MatchPanel")) << "a rematch goes through the match screen";
  for (auto& arrow : Get<WinPanel>(kWin)->Arrors) EXPECT_FALSE(arrow->activeSelf());

  TearDown();
  SetUp();
  GVM::FirstWin = true;
  Finish(1, 0);
  const int before = GVM::coin;
  Tap(kWin + "/Bg/RePlayBtn");
  Tap(kWin + "/Bg/RePlayBtn");
  EXPECT_TRUE(GVM::FirstWin);
  EXPECT_TRUE(GVM::SecondWin) << "two wins in a row";
  EXPECT_EQ(GVM::coin, before + 1500) << "a rematch pays too, once";

  TearDown();
  SetUp();
  GVM::FirstWin = GVM::SecondWin = true;
  Finish(3, 1);
  const int race = GVM::currentPVELevel;
  Tap(kFail + "/Bg/RePlayBtn");
  EXPECT_FALSE(GVM::FirstWin);
  EXPECT_FALSE(GVM::SecondWin);
  EXPECT_EQ(GVM::currentPVELevel, race) << "a lower place does not advance the race count";
  EXPECT_TRUE(Shown(kRace + "/MatchPanel"));
}

TEST_F(RaceResultsTest, TheLowerPlaceScreenSilencesTheAiEngines) {
  GVM::soundOn = true;
  Race(/*engines=*/true);
  Go();
  for (const char* ai : kAis) ASSERT_TRUE(Get<engine::AudioSource>(std::string(ai) + "/Bike")->enabled());
  for (int i = 0; i < 3; ++i) Cross(kAis[static_cast<std::size_t>(i)]);
  Cross("BikeAndCharacter");
  Seconds(2.1);
  ASSERT_TRUE(Shown(kFail));
  for (const char* ai : kAis) EXPECT_FALSE(Get<engine::AudioSource>(std::string(ai) + "/Bike")->enabled()) << ai;
}

// The podium dressed from the finishing order; skin numbers are rider index + 1.
TEST_F(RaceResultsTest, ThePodiumDressesTheFirstThreeAcross) {
  Race();
  auto* podium = engine::FindObjectOfType<PrizePlatformMsg>(true);
  ASSERT_NE(podium, nullptr);
  GVM::choseCharacter = 2;
  MatchPanel::AssignOpponents();  // blue 1, purple 2, yellow 4, white 5
  struct Case {
    std::vector<std::string> order;
    std::array<int, 3> shown;
  };
  const Case cases[] = {
      {{"Player", "EnemyPurple", "EnemyYellow"}, {3, 2, 4}},
      // Only two across: third is the second's partner colour (purple with yellow).
      {{"Player", "EnemyPurple"}, {3, 2, 4}},
      {{"Player", "EnemyBlue"}, {3, 1, 5}},
      // The player second: third is the colour after the winner's (yellow after purple).
      {{"EnemyPurple", "Player"}, {2, 3, 4}},
      {{"EnemyWhite", "Player"}, {5, 3, 1}},
      {{"EnemyYellow", "EnemyWhite", "Player"}, {4, 5, 3}},
  };
  for (const Case& c : cases) {
    podium->gameObject().SetActive(false);
    podium->gameObject().SetActive(true);  // places 2 and 3 show blue and purple at first
    EXPECT_EQ(podium->ShownNumber(2), 1);
    EXPECT_EQ(podium->ShownNumber(3), 2);
    line->finalRankList = c.order;
    podium->ChangeSkin();
    for (int place = 1; place <= 3; ++place) {
      EXPECT_EQ(podium->ShownNumber(place), c.shown[static_cast<std::size_t>(place - 1)])
          << c.order[0] << " … place " << place;
    }
    // The standing figure wears that rider's look.
    EXPECT_EQ(podium->headMesh[0]->mesh, podium->characterHead[static_cast<std::size_t>(c.shown[0] - 1)]);
  }
  // A skin without a look keeps the figure and says so.
  podium->Dress(1, 0);
  EXPECT_TRUE(log->Contains("PrizePlatformMsg: no look for skin number 0 at place 1"));
}

}  // namespace
