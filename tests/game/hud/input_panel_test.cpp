// The HUD panel: its timer, level number and entrance.
#include "hud_fixture.h"

#include "engine/ui/text.h"

namespace {

// Minutes are not carried into hours and may grow past two digits: 6000 s is 100 minutes and reads
// "100:00:00". Just below a full minute nothing carries either, so 59.99 stays "00:59:99" while
// 60.0 becomes "01:00:00".
TEST(InputPanelFormat, TimeReadsMinutesSecondsAndHundredths) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "00:00:00"},   {75.43f, "01:15:43"},  {59.99f, "00:59:99"},  {60.0f, "01:00:00"},
      {0.5f, "00:00:50"},   {600.25f, "10:00:25"}, {3599.5f, "59:59:50"}, {6000.0f, "100:00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(InputPanel::FormatTime(seconds), text) << seconds;
}

class InputPanelTest : public LevelUiTest {
 protected:
  std::string TimeText() { return Get<engine::Text>(kHud + "/Timer/TimeTxt")->text; }
};

TEST_F(InputPanelTest, ShowsTheLevelClearsGameOverAndSlidesInAfterAShortPause) {
  GlobalValuesManager::isGameOver = true;
  Level(7);
  EXPECT_EQ(Get<engine::Text>(kHud + "/Level/LevelTxt")->text, "第7关");
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  EXPECT_TRUE(log->Contains("开始计时"));
  const glm::vec2 start = hud->GetStartPos();
  EXPECT_LT(start.y, -1000.0f) << "waits below the screen";
  Frames(16);  // 0.28 s
  EXPECT_EQ(AnchoredPos(kHud), start);
  Frames(16);
  EXPECT_EQ(AnchoredPos(kHud), glm::vec2(0.0f));
}

TEST_F(InputPanelTest, NamesTheIgnitionSourceWhenTheBikeHasMadeIt) {
  BootServices();
  // The source is made before Level(1), so it is already there when the panel starts and takes its
  // reference.
  engine::GameObject::Create("ignitionObj")->AddComponent<engine::AudioSource>();
  Level(1);
  EXPECT_EQ(hud->ignitionObj->name, "ignitionObj");
  EXPECT_TRUE(log->Contains("ignitionObj"));
}

TEST_F(InputPanelTest, TheTimerRunsFromGoOnGameTimeAndStopsWhilePausedOrHidden) {
  Level(1);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(hud->totalTime, 0.0f) << "not before the countdown says so";
  EXPECT_EQ(TimeText(), "00:00:00");
  Go();
  Seconds(2.0);
  EXPECT_NEAR(hud->totalTime, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hud->totalTime_second, hud->totalTime);
  EXPECT_EQ(TimeText(), InputPanel::FormatTime(hud->totalTime));
  EXPECT_EQ(hud->minute, 0);

  // Frames go on passing at time scale 0, so a timer fed by unscaled time would read about 3 s
  // here.
  engine::Time::SetTimeScale(0.0f);
  Seconds(1.0);
  EXPECT_NEAR(hud->totalTime, 2.0f, 1e-3f) << "paused";
  engine::Time::SetTimeScale(1.0f);

  // A hidden panel must not catch up later on the time it missed: after one hidden second and one
  // shown second the total is 3 s, not 4 s.
  hud->gameObject().SetActive(false);  // a crash, until the revive
  Seconds(1.0);
  EXPECT_NEAR(hud->totalTime, 2.0f, 1e-3f);
  hud->gameObject().SetActive(true);
  Seconds(1.0);
  EXPECT_NEAR(hud->totalTime, 3.0f, 1e-3f);

  // Both totals are set together because they have to stay equal. After another half second the
  // total is 75.5 s, which is minute 1 and second 15; the hundredths are left out of the
  // comparison because they depend on the exact frame steps.
  hud->totalTime = hud->totalTime_second = 75.0f;
  Seconds(0.5);
  EXPECT_EQ(hud->minute, 1);
  EXPECT_EQ(TimeText().substr(0, 6), "01:15:");
}

}  // namespace
