// The live standings of a race: ranked by world x, frozen row by row as riders finish,
// the player's row marked, and the AI engines' volume near the player.
#include "race_fixture.h"

#include "game/race/motor_schedule.h"
#include "game/race/rank_txt.h"

#include <functional>
#include <set>

namespace {

using GVM = GlobalValuesManager;

// What the row of `key` reads: the player's mark or the rider's name as the text tables give it.
std::string NameOf(const std::string& key) {
  // The mark is the Chinese one, so this helper fits only races shown in Chinese. A key that
  // matches none of the tests here falls through to the white rider's name.
  if (key == "Player") return "我";
  if (key == "EnemyBlue") return RandomNameManager::ShownName(RandomNameManager::EnemyBlueName);
  if (key == "EnemyPurple") return RandomNameManager::ShownName(RandomNameManager::EnemyPurpleName);
  if (key == "EnemyYellow") return RandomNameManager::ShownName(RandomNameManager::EnemyYellowName);
  return RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName);
}

std::string RootOf(const std::string& key) { return key == "Player" ? "BikeAndCharacter" : key; }

TEST_F(RaceTest, StandingsFollowTheRidersWorldXWithTiesInInsertionOrder) {
  // The order lists riders by key, first place first, and place is the player's position counted
  // from 1. With x of 30, 50, 10, 40 and 5 the order is blue 50, yellow 40, player 30, purple 10,
  // white 5, so the player is third.
  struct Case {
    const char* name;
    std::array<float, 5> x;  // player, blue, purple, yellow, white
    std::array<const char*, 5> order;
    int place;
  };
  const Case cases[] = {
      {"all on the line: insertion order", {0, 0, 0, 0, 0},
       {"Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"}, 1},
      {"player third", {30, 50, 10, 40, 5}, {"EnemyBlue", "EnemyYellow", "Player", "EnemyPurple", "EnemyWhite"}, 3},
      {"player last", {-1, 3, 2, 1, 0}, {"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite", "Player"}, 5},
      {"a tie behind the leader keeps purple before white", {60, 10, 20, 5, 20},
       {"Player", "EnemyPurple", "EnemyWhite", "EnemyBlue", "EnemyYellow"}, 1},
  };
  // One race serves all the cases. That works because each case moves all five riders, so no
  // position is left over from the case before.
  Race();
  Go();
  for (const Case& c : cases) {
    // These names must stay in the same order as the x columns of the cases, since both are read
    // with the same index.
    const char* roots[] = {"BikeAndCharacter", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
    for (int i = 0; i < 5; ++i) MoveTo(roots[i], c.x[static_cast<std::size_t>(i)]);
    // After GO the rows refresh every twentieth of a second, so a tenth is long enough for the new
    // positions to reach them.
    Seconds(0.1);
    std::vector<std::string> want;
    for (const char* key : c.order) want.push_back(NameOf(key));
    EXPECT_EQ(Rows(), want) << c.name;
    EXPECT_EQ(Place(), std::to_string(c.place)) << c.name;
    // Each row's portrait is its rider's: the rider index + 1, a fresh copy of the picture.
    for (int r = 0; r < 5; ++r) {
      const std::string key = c.order[static_cast<std::size_t>(r)];
      // Starts with the player's own character and is replaced for an AI rider. An index of 2, for
      // example, must show the picture R3(Clone).
      int index = GVM::choseCharacter;
      if (key == "EnemyBlue") index = GVM::enemyBlueSkinIndex;
      if (key == "EnemyPurple") index = GVM::enemyPurpleSkinIndex;
      if (key == "EnemyYellow") index = GVM::enemyYellowSkinIndex;
      if (key == "EnemyWhite") index = GVM::enemyWhiteSkinIndex;
      EXPECT_EQ(RowPortrait(r), "R" + std::to_string(index + 1) + "(Clone)") << c.name << " row " << r;
    }
  }
}

TEST_F(RaceTest, BeforeGoTheRowsRefreshOnceASecondThenTwentyTimesASecond) {
  Race();
  MoveTo("EnemyBlue", 5.0f);
  Seconds(0.5);
  EXPECT_EQ(RowName(0), "我") << "no refresh yet";
  // Brings the total to 1.1 seconds, just past the first one-second refresh.
  Seconds(0.6);
  EXPECT_EQ(RowName(0), RandomNameManager::ShownName(RandomNameManager::EnemyBlueName));
  Go();
  MoveTo("BikeAndCharacter", 9.0f);
  // Longer than the 0.05 second step after GO but far short of a second, so a table still on the
  // slow rate would fail here.
  Seconds(0.07);
  EXPECT_EQ(RowName(0), "我") << "a twentieth of a second after GO";
}

TEST_F(RaceTest, FinishersFreezeTheirRowsAndThePlayersPlaceKeepsCounting) {
  Race();
  Go();
  MoveTo("EnemyBlue", 100.0f);
  MoveTo("BikeAndCharacter", 90.0f);
  // The wait lets a refresh write blue first and the player second before either of them crosses
  // the line.
  Seconds(0.1);
  Cross("EnemyBlue");
  Cross("BikeAndCharacter");
  // The three left keep racing; the two finished ones are not overtaken in the table.
  MoveTo("EnemyWhite", 200.0f);
  MoveTo("EnemyPurple", 150.0f);
  MoveTo("EnemyYellow", 120.0f);
  Seconds(0.1);
  // By x alone the three riders still racing, at 200, 150 and 120, would stand above blue at 100
  // and the player at 90. They fill rows 2 to 4 instead, sorted among themselves.
  EXPECT_EQ(Rows(), (std::vector<std::string>{RandomNameManager::ShownName(RandomNameManager::EnemyBlueName), "我", RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName),
                                              RandomNameManager::ShownName(RandomNameManager::EnemyPurpleName),
                                              RandomNameManager::ShownName(RandomNameManager::EnemyYellowName)}));
  EXPECT_EQ(Place(), "2");
  // Yellow now leads by x, but the best it can reach is row 2, the first row that is not frozen.
  MoveTo("EnemyYellow", 300.0f);
  Seconds(0.1);
  EXPECT_EQ(RowName(2), RandomNameManager::ShownName(RandomNameManager::EnemyYellowName));
  EXPECT_EQ(RowName(1), "我");
}

TEST_F(RaceTest, AfterTheFourthFinisherTheLastRowIsNotUpdatedAnyMore) {
  Race();
  Go();
  // Each rider is moved, given time for a refresh and then sent over the line, so the three finish
  // one after another and take rows 0 to 2.
  for (const char* root : {"EnemyBlue", "EnemyPurple", "EnemyYellow"}) {
    MoveTo(root, 100.0f);
    Seconds(0.1);
    Cross(root);
  }
  MoveTo("EnemyWhite", 50.0f);
  Seconds(0.1);
  EXPECT_EQ(RowName(3), RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName));
  EXPECT_EQ(RowName(4), "我");
  Cross("EnemyWhite");
  Seconds(0.1);
  // By x the player at 99 would now pass white at -10. Rows that stay as they were therefore show
  // that the refresh has stopped, not that the order happens to agree.
  MoveTo("EnemyWhite", -10.0f);
  MoveTo("BikeAndCharacter", 99.0f);
  Seconds(0.5);
  EXPECT_EQ(RowName(3), RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName)) << "frozen for good";
  EXPECT_EQ(RowName(4), "我");
  EXPECT_FALSE(ranks->IsInvoking("UpdateRankUI"));
  // The key of a rider already out goes quietly.
  ranks->RemoverankDicKey("EnemyWhite");
  EXPECT_EQ(ranks->rankDic.size(), 1u);
}

TEST_F(RaceTest, ThePlayersRowIsMarkedInEitherLanguage) {
  for (const char* language : {"zh", "en"}) {
    SCOPED_TRACE(language);
    // The fixture sets itself up once per test, so the second language needs a fresh world built
    // by hand. The language goes into the new store before the race is created.
    TearDown();
    SetUp();
    store->SetString("Language", language);
    Race();
    // With purple ahead the player stands in row 1, so a mark fixed to the first row would be
    // caught.
    MoveTo("EnemyPurple", 10.0f);
    // The race has not been started with GO, so the rows need more than a full second to refresh.
    Seconds(1.1);
    const std::string me = std::string(language) == "zh" ? "我" : "Me";
    EXPECT_EQ(RowName(1), me);
    for (int r = 0; r < 5; ++r) {
      const std::string row = RowPath(r);
      auto* label = Get<engine::Text>(row + "/Text/Label");
      auto* number = Get<engine::Image>(row + "/Number");
      const bool mine = r == 1;
      EXPECT_EQ(Find(row + "/LeftPointtriangle")->activeSelf(), mine) << r;
      // White has a green part of 1 and red one near 0, so the green channel alone tells the two
      // label colours apart.
      EXPECT_EQ(label->color.g < 0.5f, mine) << r << ": the player's name is red, the others white";
      // Both halves are needed: white also has a high green part, and only its high red part rules
      // it out.
      EXPECT_EQ(number->color.g > 0.7f && number->color.r < 0.3f, mine) << r << ": green only for the player";
    }
  }
  // The last race ran in English, yet the Chinese mark is still recognised: the check accepts both
  // marks whatever the language.
  EXPECT_TRUE(RankTxt::IsPlayerLabel("我"));
  EXPECT_TRUE(RankTxt::IsPlayerLabel("Me"));
  EXPECT_FALSE(RankTxt::IsPlayerLabel("Eric"));
}

TEST_F(RaceTest, AiEnginesStartAtGoAndGoToHalfVolumeWhenSeveralRideNearThePlayer) {
  GVM::soundOn = true;
  Race(/*engines=*/true);
  auto source = [](const char* ai) { return Get<engine::AudioSource>(std::string(ai) + "/Bike"); };
  EXPECT_FALSE(source("EnemyBlue")->enabled()) << "silent through the count";
  Go();
  for (const char* ai : kAis) EXPECT_TRUE(source(ai)->enabled()) << ai;
  // The x values follow the order of kAis, while the player stays at the start, x 0. Riders at 5,
  // 10 and 14 count as near and 16 does not; one near rider leaves full volume, two are enough for
  // half. Riders at -14 and 14 both count, so distance matters and not side.
  struct Case {
    std::array<float, 4> x;
    float volume;
  };
  for (const Case& c : {Case{{5, 10, 14, 40}, 0.5f}, Case{{5, 40, 60, 80}, 1.0f}, Case{{16, 20, 30, 40}, 1.0f},
                        Case{{-14, 14, 99, 99}, 0.5f}}) {
    for (std::size_t i = 0; i < 4; ++i) MoveTo(kAis[i], c.x[i]);
    Frames(2);
    // The volume is shared by all four engines, including those of riders far from the player.
    for (const char* ai : kAis) EXPECT_FLOAT_EQ(source(ai)->volume(), c.volume) << ai << " " << c.x[0];
  }
  // Muting switches the audio sources off; it does not just turn their volume down.
  ranks->MuteEngineSounds();
  for (const char* ai : kAis) EXPECT_FALSE(source(ai)->enabled()) << ai;
}

TEST_F(RaceTest, ProgressMarkersShowEachRidersShareOfTheWayToTheLine) {
  Race();
  // Any rider other than the player is given the white marker, so this helper is right only for
  // those two.
  auto marker = [](const char* rider) {
    const std::string name = std::string(rider) == "BikeAndCharacter" ? "PlayerMarker" : "WhiteMarker";
    return Get<engine::RectTransform>(kRaceHud + "/Schedule/Markers/" + name)->anchoredPosition.x;
  };
  EXPECT_FLOAT_EQ(marker("BikeAndCharacter"), MotorSchedule::kBarOffset);
  MoveTo("BikeAndCharacter", 50.0f);
  MoveTo("EnemyWhite", 25.0f);
  Seconds(0.25);
  // Half of the 100 units to the line is half of the 900 wide bar, less the offset of 20: 450 - 20
  // = 430. White at 25 gives 225 - 20 = 205.
  EXPECT_FLOAT_EQ(marker("BikeAndCharacter"), 50.0f / 100.0f * 900.0f - 20.0f);
  EXPECT_FLOAT_EQ(marker("EnemyWhite"), 25.0f / 100.0f * 900.0f - 20.0f);
  // Past the line the marker stays where it last was.
  MoveTo("BikeAndCharacter", 140.0f);
  Seconds(0.25);
  // An unclamped marker would stand at 1240 for x 140; it keeps the 430 of the last position
  // before the line.
  EXPECT_FLOAT_EQ(marker("BikeAndCharacter"), 430.0f);
  EXPECT_FLOAT_EQ(MotorSchedule::MarkerX(10.0f, 0.0f), MotorSchedule::kBarOffset) << "a line on the start";
}

}  // namespace

namespace {

// Riders are found by name all over the game (the engine sound, the standings, the race
// start, the finish line): nothing of the race's UI may answer to a rider's name.
TEST_F(RaceTest, NothingInTheRaceUiAnswersToARidersName) {
  Race();
  const std::set<std::string> riders{"BikeAndCharacter", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
  int looked = 0;
  // The walk calls itself for each child, so it needs a named std::function captured by reference;
  // a plain auto lambda cannot refer to itself.
  std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    ++looked;
    EXPECT_EQ(riders.count(t.gameObject().name), 0u) << t.gameObject().Path();
    for (int k = 0; k < t.childCount(); ++k) walk(*t.GetChild(k));
  };
  walk(raceRoot->transform());
  // Guards against an empty pass: a walk over a nearly bare tree would find no clash and prove
  // nothing.
  EXPECT_GT(looked, 100);
  // So the engine sound finds the player's bike, not a picture of it.
  EXPECT_EQ(Find("BikeAndCharacter/Bike"), &player->transform().parent()->gameObject());
}

}  // namespace
