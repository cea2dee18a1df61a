// The main menu's settings panel: its switches, their stored values and their sounds.
#include "ui_fixture.h"

#include "content/ui/ui_templates.h"
#include "engine/ui/canvas.h"
#include "game/menus/set_panel.h"

namespace {

using engine::GameObject;

// Runs the settings panel through taps and checks the same four effects after them: the static
// flag in GlobalValuesManager, the value in the store, which icon of an On/Off pair is active, and
// whether the click clip is sounding. SetUp builds the panel on a bare canvas once the services
// are up. A test then sets the flags it depends on, activates the panel so that it reads them, and
// lets the slide finish before tapping.
class SetPanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BootServices();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    panel = content::ui::BuildSetPanel(*canvas);
  }
  bool Shown(const char* icon) { return Find(std::string("SetPanel/Card/") + icon)->activeSelf(); }
  // Fifteen frames outlast the slide, which the first test finds complete after 13, so the taps
  // that follow meet a panel at rest.
  void Open() {
    panel->gameObject().SetActive(true);
    Frames(15);
  }
  bool Clicked() { return PlayingClip("ClickSound", "UI_Click_Button"); }

  SetPanel* panel = nullptr;
};

TEST_F(SetPanelTest, OpeningShowsEachSwitchAsStoredAndSlidesIn) {
  for (const bool sound : {false, true}) {
    for (const bool vibration : {false, true}) {
      GlobalValuesManager::soundOn = sound;
      GlobalValuesManager::vibrationOn = vibration;
      panel->gameObject().SetActive(true);
      // No frame has run since SetActive, so the icons must be refreshed by the activation itself.
      EXPECT_EQ(Shown("SoundOn"), sound);
      EXPECT_EQ(Shown("SoundOff"), !sound);
      EXPECT_EQ(Shown("VibrationOn"), vibration);
      EXPECT_EQ(Shown("VibrationOff"), !vibration);
      Frames(13);
      EXPECT_EQ(AnchoredPos("SetPanel"), glm::vec2(0.0f));
      panel->gameObject().SetActive(false);
    }
  }
}

TEST_F(SetPanelTest, TurningSoundOffClicksFirstAndTurningItOnIsSilent) {
  GlobalValuesManager::soundOn = true;
  Open();
  MusicManager::instance->PlayBkMusic();
  ASSERT_TRUE(MusicManager::instance->bkMusic->isPlaying());

  Tap("SetPanel/Card/SoundOn");
  EXPECT_TRUE(Clicked()) << "the click goes out before the sound goes off";
  EXPECT_FALSE(GlobalValuesManager::soundOn);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(store->GetInt("SoundOn", -1), 0);
  EXPECT_TRUE(log->Contains("关闭声音"));
  EXPECT_FALSE(Shown("SoundOn"));
  EXPECT_TRUE(Shown("SoundOff"));
  EXPECT_FALSE(MusicManager::instance->bkMusic->isPlaying());

  Seconds(0.5);  // the click is over
  // Guards the next check: a click left over from the first tap would be mistaken for one made by
  // switching the sound on.
  ASSERT_FALSE(Clicked());
  Tap("SetPanel/Card/SoundOff");
  EXPECT_FALSE(Clicked());
  EXPECT_TRUE(GlobalValuesManager::soundOn);
  EXPECT_EQ(store->GetInt("SoundOn", -1), 1);
  EXPECT_TRUE(log->Contains("开启声音"));
  EXPECT_TRUE(Shown("SoundOn"));
  EXPECT_FALSE(Shown("SoundOff"));
  EXPECT_TRUE(MusicManager::instance->bkMusic->isPlaying());
}

TEST_F(SetPanelTest, VibrationSwitchStoresItsValueLogsAndClicksBothWays) {
  struct Case {
    bool from;
    const char* press;
    int stored;
    const char* line;
  };
  // The icon tapped is the one for the current state: with vibration on, "VibrationOn" is pressed,
  // 0 is stored and "VibrationOff" takes its place.
  for (const Case& c : {Case{true, "VibrationOn", 0, "关闭震动"}, Case{false, "VibrationOff", 1, "开启震动"}}) {
    GlobalValuesManager::vibrationOn = c.from;
    Open();
    Seconds(0.5);
    // Clearing the log ensures that the line found below was written by this tap.
    log->Clear();
    Tap(std::string("SetPanel/Card/") + c.press);
    EXPECT_EQ(GlobalValuesManager::vibrationOn, !c.from);
    EXPECT_EQ(store->GetInt("VibrationOn", -1), c.stored);
    EXPECT_TRUE(log->Contains(c.line));
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(Shown("VibrationOn"), !c.from);
    EXPECT_EQ(Shown("VibrationOff"), c.from);
    panel->gameObject().SetActive(false);
  }
}

TEST_F(SetPanelTest, CloseSlidesOutAndThenSwitchesThePanelOff) {
  Open();
  Tap("SetPanel/Card/CloseBtn");
  EXPECT_TRUE(Clicked());
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "still sliding";
  Frames(12);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  // Being exactly at endPos shows that the panel was switched off after the slide finished, not
  // part-way through it.
  EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->anchoredPosition, panel->endPos);
}

}  // namespace

// This test stands outside the unnamed namespace but can still name its fixture, because those
// names stay visible for the rest of the translation unit.
TEST_F(SetPanelTest, LanguageButtonsSwitchAtOnceStoreTheChoiceAndMarkTheChosenOne) {
  struct Case {
    bool fromEnglish;
    const char* press;
    const char* stored;
    const char* title;  // the panel's title in the new language
  };
  for (const Case& c : {Case{false, "LanguageEn", "en", "SETTINGS"}, Case{true, "LanguageZh", "zh", "设置"}}) {
    GlobalValuesManager::isEnglish = c.fromEnglish;
    Open();
    EXPECT_EQ(Shown("LanguageEn/Selected"), c.fromEnglish) << c.press;
    EXPECT_EQ(Shown("LanguageZh/Selected"), !c.fromEnglish) << c.press;
    Seconds(0.5);
    Tap(std::string("SetPanel/Card/") + c.press);
    EXPECT_EQ(GlobalValuesManager::isEnglish, !c.fromEnglish) << c.press;
    EXPECT_EQ(store->GetString("Language"), c.stored) << c.press;
    EXPECT_TRUE(Clicked()) << c.press;
    EXPECT_EQ(Get<engine::Text>("SetPanel/Card/Header/Title/Text")->text, c.title) << "redrawn in the frame of the tap";
    EXPECT_EQ(Shown("LanguageEn/Selected"), !c.fromEnglish) << c.press;
    EXPECT_EQ(Shown("LanguageZh/Selected"), c.fromEnglish) << c.press;
    panel->gameObject().SetActive(false);
  }
}
