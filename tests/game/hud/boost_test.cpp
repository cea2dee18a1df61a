// The boost button: the free boost of each mode, boosts bought with videos, and the gauge.
#include "hud_fixture.h"

namespace {

const std::string kGas = kHud + "/Gas";

// Presses the boost button as a finger would. A press through PressBoost takes two frames, which
// matters wherever the gauge is read afterwards.
class BoostTest : public LevelUiTest {
 protected:
  // A press and release of the boost button, one frame each.
  void PressBoost() {
    Touch(1, kGas);
    Frames(1);
    Lift(1);
    Frames(1);
  }
  // Runs until the boost is over; the frames it took.
  int RunOutBoost() { return FramesUntil([] { return !GlobalValuesManager::IsGas; }, 400); }
};

TEST_F(BoostTest, StoredFreeBoostFlagsAreReadWhenTheHudIsCreated) {
  struct Case {
    std::optional<int> solo, battle;
    bool battleMode;
    bool soloFree, battleFree, adBadge;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, true, true, false},  // fresh install
      {1, std::nullopt, false, false, true, true},
      {0, 1, false, true, false, false},  // the race boost does not show in solo
      {0, 1, true, true, false, true},
      {7, 2, true, true, true, false},  // only 1 means used
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once, so each case closes that round before opening its
    // own. The framework's own TearDown closes the last one.
    TearDown();
    SetUp();
    // The values must be stored before Level() builds the HUD, because that is when the flags are
    // read.
    if (c.solo) store->SetInt("canUseGas", *c.solo);
    if (c.battle) store->SetInt("canBatttleUseGas", *c.battle);
    Level(1, c.battleMode);
    Frames(1);
    EXPECT_EQ(GlobalValuesManager::canUseGas, c.soloFree);
    EXPECT_EQ(GlobalValuesManager::canBatttleUseGas, c.battleFree);
    // The two badges are opposites and follow the mode being played: a used race boost with a free
    // solo boost shows no video badge in solo.
    EXPECT_EQ(Shown(kGas + "/AD"), c.adBadge);
    EXPECT_EQ(Shown(kGas + "/XOne"), !c.adBadge);
  }
}

TEST_F(BoostTest, EachModeHasOneFreeBoostThenAVideoGrantedAtOnceRenewsIt) {
  for (const bool battle : {false, true}) {
    TearDown();
    SetUp();
    Level(1, battle);
    Go();
    const char* key = battle ? "canBatttleUseGas" : "canUseGas";
    const char* other = battle ? "canUseGas" : "canBatttleUseGas";

    // Fresh install: free.
    PressBoost();
    EXPECT_TRUE(GlobalValuesManager::IsGas);
    // The default of -1 tells a key that was never written from a stored 0, which means free
    // again.
    EXPECT_EQ(store->GetInt(key, -1), 1);
    EXPECT_FALSE(store->HasKey(other)) << "the other mode's boost is its own";
    EXPECT_FLOAT_EQ(GlobalValuesManager::instance->boostTimer, 0.08f);
    // Two frames at 0.01 each have gone by since the press: 1 - 0.02 = 0.98.
    EXPECT_NEAR(Gauge(), 0.98f, 1e-4f);
    EXPECT_TRUE(Shown(kGas + "/AD"));
    EXPECT_FALSE(Shown(kGas + "/XOne"));
    EXPECT_TRUE(Shown(kHud + "/Wind"));
    RunOutBoost();
    EXPECT_FALSE(Shown(kHud + "/Wind"));

    // Used up: the press asks for a video, which the switched-off services grant at once,
    // so the boost runs now and the next one is free again.
    GlobalValuesManager::instance->boostTimer = 0.0f;
    PressBoost();
    EXPECT_TRUE(GlobalValuesManager::IsGas);
    // The timer was zeroed before this press, so 0.08 can only have been set by it.
    EXPECT_FLOAT_EQ(GlobalValuesManager::instance->boostTimer, 0.08f);
    // The boost that comes with the video does not spend the renewed free one. The stored value
    // stays 0 until the next press.
    EXPECT_EQ(store->GetInt(key, -1), 0);
    EXPECT_TRUE(battle ? GlobalValuesManager::canBatttleUseGas : GlobalValuesManager::canUseGas);
    EXPECT_TRUE(PlayingClip("ClickSound", "UI_Click_Button"));
    RunOutBoost();

    PressBoost();
    EXPECT_TRUE(GlobalValuesManager::IsGas);
    EXPECT_EQ(store->GetInt(key, -1), 1) << "the renewed free boost is used";
    EXPECT_FALSE(store->HasKey(other));
  }
}

TEST_F(BoostTest, UsingTheSoloBoostLeavesTheRaceBoostFree) {
  Level(1);
  Go();
  PressBoost();
  RunOutBoost();
  // The solo UI has to go first, because the race level's UI is looked up under the same object
  // paths.
  engine::DestroyImmediate(root);
  Level(2, /*battle=*/true);
  Go();
  // With videos that fail, a boost after this press can only be the free one.
  auto ads = InstallAds(FakeAds::Answer::Fail);
  PressBoost();
  EXPECT_TRUE(GlobalValuesManager::IsGas);
  EXPECT_EQ(ads->requests, 0) << "free in races although used in solo";
  EXPECT_EQ(store->GetInt("canUseGas", -1), 1);
  EXPECT_EQ(store->GetInt("canBatttleUseGas", -1), 1);
}

TEST_F(BoostTest, AFailedVideoGivesNoBoostAndKeepsTheBoostUsedUp) {
  store->SetInt("canUseGas", 1);
  Level(4);
  Go();
  auto ads = InstallAds(FakeAds::Answer::Fail);
  PressBoost();
  EXPECT_EQ(ads->requests, 1);
  EXPECT_FALSE(GlobalValuesManager::IsGas);
  // The gauge was never filled, so a refused video leaves no trace of a boost.
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
  EXPECT_FALSE(Button("Gas")->isGas);
  EXPECT_EQ(store->GetInt("canUseGas", -1), 1);
  EXPECT_FALSE(GlobalValuesManager::canUseGas);
  EXPECT_TRUE(Shown(kGas + "/AD"));
  EXPECT_FALSE(Shown(kGas + "/XOne"));
}

TEST_F(BoostTest, AVideoThatAnswersLaterRenewsTheFreeBoostForTheNextPress) {
  store->SetInt("canUseGas", 1);
  Level(4);
  Go();
  // The fake keeps the callback in pending, so the test decides when the video is answered.
  auto ads = InstallAds(FakeAds::Answer::Wait);
  PressBoost();
  EXPECT_FALSE(GlobalValuesManager::IsGas) << "nothing granted yet in this level";
  ASSERT_TRUE(ads->pending);
  ads->pending->onSuccess();
  EXPECT_EQ(store->GetInt("canUseGas", -1), 0);
  EXPECT_TRUE(GlobalValuesManager::canUseGas);
  EXPECT_FALSE(GlobalValuesManager::IsGas) << "the answer alone starts no boost";
  PressBoost();
  EXPECT_TRUE(GlobalValuesManager::IsGas);
  // Still one request: the second press spent the renewed boost and asked for no video.
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(store->GetInt("canUseGas", -1), 1);
}

TEST_F(BoostTest, AfterABoostInThisLevelAPressThatAsksForAVideoStartsABoostAtOnce) {
  Level(1);
  Go();
  PressBoost();  // the free one
  RunOutBoost();
  // Installed only after the free boost is over, so the request count belongs to the second press
  // alone.
  auto ads = InstallAds(FakeAds::Answer::Wait);
  PressBoost();
  EXPECT_EQ(ads->requests, 1);
  EXPECT_TRUE(GlobalValuesManager::IsGas) << "the button still holds its earlier grant";
  // The video is still unanswered, so the free boost has not been renewed although a boost is
  // running.
  EXPECT_EQ(store->GetInt("canUseGas", -1), 1);
}

TEST_F(BoostTest, ABoostPressBeforeGoOrDuringABoostDoesNothing) {
  Level(1);
  auto ads = InstallAds(FakeAds::Answer::Fail);
  // Touch and Lift are called separately here, because the button's state has to be read while the
  // finger is down.
  Touch(1, kGas);
  Frames(1);
  EXPECT_TRUE(Button("Gas")->isButtonPressed);
  EXPECT_EQ(Button("Gas")->transform().localScale(), glm::vec3(1.0f)) << "not even pressed in";
  Lift(1);
  Frames(1);
  EXPECT_FALSE(GlobalValuesManager::IsGas);
  EXPECT_FALSE(store->HasKey("canUseGas"));

  Go();
  PressBoost();
  ASSERT_TRUE(GlobalValuesManager::IsGas);
  Frames(40);
  const float before = Gauge();
  PressBoost();
  // The gauge only lost the two frames of the press itself. A refill would have put it back near
  // 0.98.
  EXPECT_NEAR(Gauge(), before - 0.02f, 1e-4f) << "not refilled";
  EXPECT_EQ(ads->requests, 0);
}

TEST_F(BoostTest, TheGaugeEndsTheBoostAfterTheSameNumberOfFramesAtAnyFrameRate) {
  // The gauge drops by a fixed step per frame and not per second, so the boost's length in time
  // depends on the frame rate: 101 frames are about 3.4 s at 30 frames a second and 0.7 s at 144.
  for (const double dt : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
    TearDown();
    SetUp();
    Level(1);
    Go();
    Touch(1, kGas);
    int frames = 0;
    bool windAllAlong = true;
    // The cap ends the loop if the boost never stops, and the frame count below then fails. The
    // finger stays down throughout, so holding the button must not refill the gauge.
    while (frames < 400) {
      rt->Tick(dt);
      ++frames;
      if (!GlobalValuesManager::IsGas) break;
      // Reached only while the boost is on. The frame that ends it has left the loop already,
      // since the wind is hidden by then.
      windAllAlong = windAllAlong && Shown(kHud + "/Wind");
    }
    // 1 - 0.01 a frame in 32-bit floats reaches 0 on the 101st step.
    EXPECT_EQ(frames, 101) << dt;
    EXPECT_TRUE(windAllAlong);
    EXPECT_FALSE(Shown(kHud + "/Wind"));
    EXPECT_FLOAT_EQ(Gauge(), 0.0f);
    Lift(1);
    Frames(1, dt);
  }
}

}  // namespace
