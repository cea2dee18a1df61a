// The progress screen between the finish line and the results.
#include "results_fixture.h"

#include "engine/ui/button.h"

namespace {

TEST(EndLoadingRules, ProgressOfTheGroupOfTen) {
  struct Case {
    int level;
    int image, startPercent;
    float fill;
  };
  constexpr int kImages = 13;
  // The percentage counts the levels of the group already done, and the fill is what remains after
  // this one. Level 3 has two done, so it starts at 20 and leaves 1 - 0.3 = 0.7; level 20 starts
  // at 90 and leaves 0.
  const Case cases[] = {
      {3, 0, 20, 0.7f},   {10, 0, 90, 0.0f},  {15, 12, 40, 0.5f}, {20, 12, 90, 0.0f},
      {21, 2, 0, 0.9f},   {25, 2, 40, 0.5f},  {120, 12, 90, 0.0f}, {1, 0, 0, 0.9f},
  };
  for (const Case& c : cases) {
    const auto p = EndLoadingPanel::ProgressFor(c.level, kImages);
    EXPECT_EQ(p.image, c.image) << c.level;
    EXPECT_EQ(p.startPercent, c.startPercent) << c.level;
    EXPECT_FLOAT_EQ(p.fill, c.fill) << c.level;
  }
  // Too few pictures: the last one there is, never past the end.
  EXPECT_EQ(EndLoadingPanel::ProgressFor(95, 3).image, 2);
  // With no pictures at all the index is 0, not -1, so it does not point at a usable picture in
  // that case.
  EXPECT_EQ(EndLoadingPanel::ProgressFor(95, 0).image, 0);
}

TEST_F(ResultsTest, TheCountRunsThenTheResultsOpenAndATenthLevelShowsTheUnlockTip) {
  struct Case {
    int level;
    const char* finalText;
    float fill;
    bool tip;
    double resultsAfter;
  };
  // Level 21 opens a group and ends at 10%. Level 20 closes one, and its unlock tip puts the
  // results off by one second, from 3.5 to 4.5.
  for (const Case& c : {Case{21, "10%", 0.9f, false, 3.5}, Case{20, "100%", 0.0f, true, 4.5}}) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    SoloLevel(c.level);
    auto* panel = Get<EndLoadingPanel>(kProgress);
    ASSERT_NE(panel, nullptr);
    // The sprite check below reads picture 12, so a shorter list has to stop the test here.
    ASSERT_GE(panel->images.size(), 13u);
    panel->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(panel->loadImg->sprite, panel->images[c.level == 20 ? 12 : 2]);
    EXPECT_EQ(SoundsStarted("SFX_Count"), 1);
    EXPECT_FALSE(panel->skip->interactable);
    Seconds(2.05);
    EXPECT_EQ(panel->counttxt->text, c.finalText);
    EXPECT_NEAR(panel->loadingbar->fillAmount, c.fill, 1e-4);
    EXPECT_TRUE(panel->skip->interactable);
    // The tip takes the place of the percentage, so the text is hidden exactly when the tip is
    // shown.
    EXPECT_EQ(panel->counttxt->gameObject().activeSelf(), !c.tip);
    EXPECT_EQ(SoundsStarted("SFX_Unlock"), c.tip ? 1 : 0);
    if (c.tip) {
      Seconds(0.5);
      EXPECT_TRUE(panel->unlockSucce->activeSelf()) << "rising";
      Seconds(0.6);
      EXPECT_FALSE(panel->unlockSucce->activeSelf()) << "gone once it has risen";
      EXPECT_EQ(panel->unlockSucce->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(-450.0f, 500.0f));
    }
    EXPECT_FALSE(Shown(kResults));
    // Waits for the rest of the time plus a tenth. With the tip, 2.05 + 0.5 + 0.6 = 3.15 seconds
    // have gone already, without it 2.05, which leaves 1.45 or 1.55.
    Seconds(c.resultsAfter - (c.tip ? 3.15 : 2.05) + 0.1);
    EXPECT_TRUE(Shown(kResults));
  }
}

TEST_F(ResultsTest, SkipOpensTheResultsOnceTheCountHasRun) {
  SoloLevel(3);
  auto* panel = Get<EndLoadingPanel>(kProgress);
  panel->gameObject().SetActive(true);
  Seconds(0.5);
  Tap(kProgress + "/Skip");
  EXPECT_FALSE(Shown(kResults)) << "not while counting";
  // That makes 2.2 seconds: the count is over, but the results would not open by themselves until
  // 3.5, so it is the tap that opens them.
  Seconds(1.7);
  Tap(kProgress + "/Skip");
  EXPECT_TRUE(Shown(kResults));
  const int coins = GlobalValuesManager::coin;
  // Runs past the 3.5 second mark, where the panel would have opened the results itself; the coin
  // total serves as the sign of a second opening.
  Seconds(2.0);
  EXPECT_EQ(GlobalValuesManager::coin, coins) << "the end of the count opens nothing a second time";
}

}  // namespace
