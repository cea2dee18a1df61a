// The settings panel's own rows (volumes, screen shake, UI size, fullscreen, high-contrast
// HUD) and the controls page it opens: reached by touch and by the key/pad focus, stored,
// and applied to the sound, the canvases and the bindings.
#include <set>

#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_navigation.h"
#include "game/controls/binding_store.h"
#include "game/menus/controls_panel.h"
#include "game/menus/set_panel.h"
#include "game/settings/player_settings.h"
#include "game/texts/texts.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

// Covers the settings rows and the controls page from the tap, key or pad input down to what it
// changes: the current settings or bindings, the stored value, the text on screen, and the live
// volume or canvas factor. The fixture builds one canvas with the settings panel and takes the
// controls page from the panel's own reference. Open must come before any tap on a row, and
// OpenControls goes through Open because the page is reached by a button on the panel. Tests that
// prove persistence drop the bindings held in memory and load them again.
class SettingsRowsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BootServices();
    canvas = content::ui::MakeCanvas("Canvas", nullptr, 0);
    panel = content::ui::BuildSetPanel(*canvas);
    controls = panel->controlsPanel.Get();
  }
  void Open() {
    panel->gameObject().SetActive(true);
    Frames(15);
  }
  // Waits twice, once for the panel's slide inside Open and once for the page's, so that rows are
  // tapped only when they have stopped moving.
  void OpenControls() {
    Open();
    Tap(kCard + "ControlsBtn");
    Frames(15);
  }
  // Looks at the whole parent chain, so an icon that is active itself still counts as hidden when
  // its panel is switched off.
  static bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
  float CanvasFactor() const { return canvas->GetComponent<engine::Canvas>()->scaleFactor(); }
  // Press and release each get a frame of their own, so the key is seen going down before it is
  // seen going up.
  void PressKey(KeyCode k) {
    rt->input().QueueKey(k, true);
    Frames(1);
    rt->input().QueueKey(k, false);
    Frames(1);
  }
  std::string Message() const { return Get<engine::Text>(kPage + "Message/Text")->text; }
  std::string InputsOf(const char* id) const { return Get<engine::Text>(kPage + "Row_" + id + "/Inputs/Text")->text; }

  inline static const std::string kCard = "Canvas/SetPanel/Card/";
  // Both prefixes end in a slash so that child names can be appended; looking up the card itself
  // means cutting that last character off.
  inline static const std::string kPage = "Canvas/ControlsPanel/Card/";
  GameObject* canvas = nullptr;
  SetPanel* panel = nullptr;
  ControlsPanel* controls = nullptr;
};

TEST_F(SettingsRowsTest, EveryRowIsThereAndEveryControlIsReachedByMovingTheFocus) {
  Open();
  const std::vector<std::string> controlsOnPanel = {
      "CloseBtn",       "SoundOn",           "VibrationOn",      "LanguageEn",          "LanguageZh",
      "ControlsBtn",    "MusicVolume/Minus", "MusicVolume/Plus", "EffectsVolume/Minus", "EffectsVolume/Plus",
      "ScreenShake/On", "UiScale/Minus",     "UiScale/Plus",     "Fullscreen/Off",      "HighContrastHud/Off",
  };
  engine::UiNavigation* nav = engine::UiNavigation::current();
  ASSERT_NE(nav, nullptr);
  nav->SetRingVisible(true);
  ASSERT_NE(nav->focused(), nullptr);
  // Walk the panel with the four directions from wherever the focus starts.
  std::set<engine::Selectable*> seen;
  std::vector<engine::Selectable*> todo = {nav->focused()};
  // A flood fill over the focus graph: each control taken from the stack is tried in all four
  // directions, and wherever the focus lands is pushed for a later turn.
  while (!todo.empty()) {
    engine::Selectable* from = todo.back();
    todo.pop_back();
    // insert reports false for a control already visited, which is what ends the walk when moves
    // lead round in circles or leave the focus where it was.
    if (!seen.insert(from).second) continue;
    for (auto dir : {engine::MoveDirection::Left, engine::MoveDirection::Right, engine::MoveDirection::Up,
                     engine::MoveDirection::Down}) {
      // The previous Move may have shifted the focus, so it is put back on the starting control
      // before each direction is tried.
      ASSERT_TRUE(nav->Select(from));
      nav->Move(dir);
      if (engine::Selectable* to = nav->focused()) todo.push_back(to);
    }
  }
  for (const std::string& c : controlsOnPanel) {
    auto* s = Get<engine::Button>(kCard + c);
    ASSERT_NE(s, nullptr) << c;
    EXPECT_TRUE(seen.count(s)) << c << " cannot be reached with keys or a pad";
  }
  // The sliders are for fingers; their buttons are the pad's way in.
  EXPECT_FALSE(nav->IsReachable(*Get<engine::Slider>(kCard + "MusicVolume/Slider")));
  // Thumb-sized.
  for (const std::string& c : controlsOnPanel) {
    const glm::vec2 size = Get<engine::RectTransform>(kCard + c)->rect().size();
    // The shorter side is what counts: a wide but flat button would fail.
    EXPECT_GE(std::min(size.x, size.y), 88.0f) << c;
  }
}

TEST_F(SettingsRowsTest, VolumeButtonsAndTheSliderReachWhatIsPlayingAndAreStored) {
  Open();
  MusicManager& music = *MusicManager::instance;
  music.PlayBkMusic();
  ASSERT_FLOAT_EQ(music.bkMusic->volume(), 0.2f) << "the menu tune's own level at full music volume";

  for (int i = 0; i < 3; ++i) Tap(kCard + "MusicVolume/Minus");
  // Three steps of 0.1 down from 1.0. The tune's own level of 0.2 is multiplied by this, so it
  // should now play at 0.14.
  EXPECT_FLOAT_EQ(settings::Current().musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(store->GetFloat(PlayerSettings::kMusicVolumeKey, -1.0f), 0.7f);
  EXPECT_NEAR(music.bkMusic->volume(), 0.2f * 0.7f, 1e-5f) << "the playing tune follows at once";
  EXPECT_NEAR(Get<engine::Slider>(kCard + "MusicVolume/Slider")->value(), 0.7f, 1e-5f);
  EXPECT_TRUE(music.bkMusic->isPlaying());

  // A finger on the middle of the track, then a drag.
  Tap(kCard + "MusicVolume/Slider");
  EXPECT_NEAR(settings::Current().musicVolume, 0.5f, 0.02f);
  // The tap lands only roughly on 0.5, so the expected loudness is worked out from the value
  // actually set.
  EXPECT_NEAR(music.bkMusic->volume(), 0.2f * settings::Current().musicVolume, 1e-5f);
  Get<engine::Slider>(kCard + "MusicVolume/Slider")->SetValue(0.25f);
  // 0.2 × 0.25 = 0.05.
  EXPECT_NEAR(music.bkMusic->volume(), 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(store->GetFloat(PlayerSettings::kMusicVolumeKey, -1.0f), 0.25f);
  // In steps of 0.1 from 0.25, the third tap already reaches the bottom; the other two press
  // against the limit and must not take the volume below zero.
  for (int i = 0; i < 5; ++i) Tap(kCard + "MusicVolume/Minus");
  EXPECT_FLOAT_EQ(settings::Current().musicVolume, 0.0f) << "stops at silence";

  // Effects: the click and every effect started afterwards, not the music.
  Tap(kCard + "EffectsVolume/Minus");
  Tap(kCard + "EffectsVolume/Minus");
  EXPECT_NEAR(settings::Current().effectsVolume, 0.8f, 1e-5f);
  EXPECT_NEAR(Find("ClickSound")->GetComponent<engine::AudioSource>()->volume(), 0.8f, 1e-5f);
  music.PlaySound("UI_Coin");
  std::vector<engine::AudioSource*> sounds = Find("Sound")->GetComponents<engine::AudioSource>();
  ASSERT_FALSE(sounds.empty());
  EXPECT_NEAR(sounds.back()->volume(), 0.8f, 1e-5f);
  // The music volume was left at zero above, and two changes to the effects volume must not have
  // moved it.
  EXPECT_FLOAT_EQ(music.bkMusic->volume(), 0.0f);

  // Sound off still silences everything, whatever the volumes say.
  Tap(kCard + "SoundOn");
  EXPECT_FALSE(music.bkMusic->isPlaying());
  // Asking for the tune again shows that the switch also blocks a new start, besides stopping what
  // was playing.
  music.PlayBkMusic();
  EXPECT_FALSE(music.bkMusic->isPlaying());
}

TEST_F(SettingsRowsTest, TheUiSizeStepperChangesTheCanvasFactorOfEveryCanvas) {
  Open();
  ASSERT_FLOAT_EQ(CanvasFactor(), 1.0f) << "1920×1080 is the reference screen";
  Tap(kCard + "UiScale/Plus");
  EXPECT_FLOAT_EQ(CanvasFactor(), 1.1f);
  EXPECT_EQ(Get<engine::Text>(kCard + "UiScale/Value/Text")->text, "110%");
  // Starting from 110, four more steps of 10 would give 150, so the last two taps run into the
  // upper limit.
  for (int i = 0; i < 4; ++i) Tap(kCard + "UiScale/Plus");
  EXPECT_FLOAT_EQ(CanvasFactor(), 1.3f) << "130 % is the largest";
  EXPECT_EQ(store->GetInt(PlayerSettings::kUiScaleKey), 130);
  ExpectTextsFit("Canvas/SetPanel");
  // From 130, four taps reach 90 and the remaining two must change nothing, which makes 90 % the
  // smallest size.
  for (int i = 0; i < 6; ++i) Tap(kCard + "UiScale/Minus");
  EXPECT_FLOAT_EQ(CanvasFactor(), 0.9f);
  EXPECT_EQ(Get<engine::Text>(kCard + "UiScale/Value/Text")->text, "90%");
  // A canvas made later (the next scene's) starts at the chosen size.
  GameObject* later = content::ui::MakeCanvas("Later", nullptr, 0);
  // Nothing is applied to this canvas by the test, so the factor must come from MakeCanvas reading
  // the current setting.
  EXPECT_FLOAT_EQ(later->GetComponent<engine::Canvas>()->scaleFactor(), 0.9f);
}

TEST_F(SettingsRowsTest, OnOffRowsFlipStoreAndShowTheirState) {
  struct Case {
    const char* row;
    std::string_view key;
    // A pointer to member lets one loop read a different flag of the settings for each row.
    bool PlayerSettings::*field;
    bool initially;
  };
  const Case cases[] = {
      {"ScreenShake", PlayerSettings::kScreenShakeKey, &PlayerSettings::screenShake, true},
      {"Fullscreen", PlayerSettings::kFullscreenKey, &PlayerSettings::fullscreen, false},
      {"HighContrastHud", PlayerSettings::kHighContrastHudKey, &PlayerSettings::highContrastHud, false},
  };
  Open();
  for (const Case& c : cases) {
    const std::string row = kCard + c.row;
    EXPECT_EQ(Shown(row + "/On"), c.initially) << c.row;
    EXPECT_EQ(Shown(row + "/Off"), !c.initially) << c.row;
    // Two flips cover both directions and leave the setting as it began. For ScreenShake the first
    // taps On and stores 0, the second taps Off and stores 1.
    for (int flip = 0; flip < 2; ++flip) {
      const bool before = settings::Current().*c.field;
      Seconds(0.3);
      // The button showing the current state is the one that is visible, so it is the one to tap.
      Tap(row + (before ? "/On" : "/Off"));
      EXPECT_EQ(settings::Current().*c.field, !before) << c.row;
      EXPECT_EQ(store->GetInt(c.key, -1), before ? 0 : 1) << c.row;
      EXPECT_EQ(Shown(row + "/On"), !before) << c.row;
      EXPECT_EQ(Shown(row + "/Off"), before) << c.row;
      EXPECT_TRUE(PlayingClip("ClickSound", "UI_Click_Button")) << c.row;
    }
  }
}

TEST_F(SettingsRowsTest, ThePanelAndThePageFitTheirTextsInBothLanguagesAtEverySize) {
  for (const int size : {100, 130}) {
    // Set before the panel opens, so both the panel and the page are laid out at this size from
    // the start.
    settings::SetUiScale(size);
    for (const bool english : {false, true}) {
      GlobalValuesManager::isEnglish = english;
      OpenControls();
      ExpectTextsFit("Canvas/ControlsPanel");
      // The card stays on the screen.
      const glm::vec2 card = Get<engine::RectTransform>(kPage.substr(0, kPage.size() - 1))->rect().size();
      // The canvas size is in canvas units and shrinks as the UI grows: on a 1920×1080 screen a
      // factor of 1.3 leaves about 1477×831 units for the card.
      const glm::vec2 screen = canvas->GetComponent<engine::Canvas>()->size();
      EXPECT_LE(card.x, screen.x) << size;
      EXPECT_LE(card.y, screen.y) << size;
      // The page goes first so that the panel is measured on its own. Hiding both also makes the
      // next pass open them afresh, in the other language.
      controls->gameObject().SetActive(false);
      ExpectTextsFit("Canvas/SetPanel");
      panel->gameObject().SetActive(false);
    }
  }
}

TEST_F(SettingsRowsTest, TheControlsPageListsEveryActionWithItsInputsInWords) {
  GlobalValuesManager::isEnglish = true;
  OpenControls();
  EXPECT_TRUE(controls->gameObject().activeSelf());
  EXPECT_EQ(controls->rows.size(), kActionCount);
  for (const ActionInfo& a : AllActions()) {
    EXPECT_EQ(Get<engine::Text>(kPage + "Row_" + std::string(a.id) + "/Action/Text")->text, Texts::Get(a.textKey))
        << a.id;
  }
  // A row joins all the inputs of its action in binding order, keys before pad inputs, and names
  // them in the current language.
  EXPECT_EQ(InputsOf("brake"), "A  ·  Left  ·  LT");
  EXPECT_EQ(InputsOf("boost"), "Left Shift  ·  Pad A");
  EXPECT_EQ(InputsOf("lean_forward"), "W  ·  Up  ·  Left Stick Right  ·  RB");
  EXPECT_EQ(InputsOf("menu_up"), "Up  ·  D-pad Up  ·  Left Stick Up");

  // Back leaves the page first, then the settings.
  engine::UiNavigation::current()->Cancel();
  Frames(15);
  EXPECT_FALSE(controls->gameObject().activeSelf());
  // One Cancel closes one layer only: the settings panel underneath must still be open.
  EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(SettingsRowsTest, ARebindFromThePageIsStoredReadBackAndDrivesTheAction) {
  OpenControls();
  Tap(kPage + "Row_brake");
  EXPECT_EQ(controls->listeningFor(), Action::Brake);
  // While the page listens, the row's own input text is replaced by the prompt; it shows the
  // inputs again once one has been captured.
  EXPECT_EQ(InputsOf("brake"), "请为刹车按下按键或手柄键...");
  PressKey(KeyCode::F);
  EXPECT_FALSE(controls->listeningFor().has_value());
  EXPECT_EQ(BindingName(Controls::bindings().Of(Action::Brake).front()), "Key:F") << "the first key made way";
  // The new key takes the place of the first key and the rest keep their order: A, Left, LT
  // becomes F, Left, LT.
  EXPECT_EQ(store->GetString("Controls.brake"), "Key:F,Key:Left,Pad:LeftTrigger");
  EXPECT_EQ(Message(), "刹车现在使用F。");
  EXPECT_EQ(InputsOf("brake"), "F  ·  左方向键  ·  LT");

  // A pad input replaces the pad's, not a key.
  Tap(kPage + "Row_boost");
  rt->input().QueuePadConnected(true);
  rt->input().QueuePadButton(engine::GamepadButton::X, true);
  Frames(1);
  rt->input().QueuePadButton(engine::GamepadButton::X, false);
  Frames(1);
  // X replaces the pad's A, while Left Shift stays because the input captured came from the pad.
  EXPECT_EQ(store->GetString("Controls.boost"), "Key:LeftShift,Pad:X");

  // Read back as a restart would, then ridden: F brakes, A no longer does.
  Controls::ResetStaticState();
  // The bindings in memory were just dropped, so finding F again proves that it came from the
  // store.
  Controls::Load();
  EXPECT_EQ(BindingName(Controls::bindings().Of(Action::Brake).front()), "Key:F");
  controls->gameObject().SetActive(false);
  panel->gameObject().SetActive(false);
  Frames(2);
  // The riding checks below presuppose that no menu holds the focus, which is why both panels were
  // hidden and two frames run.
  ASSERT_FALSE(Controls::MenuHasFocus());
  rt->input().QueueKey(KeyCode::F, true);
  Frames(1);
  EXPECT_TRUE(Controls::Held(Action::Brake));
  rt->input().QueueKey(KeyCode::F, false);
  // F is let go in the same frame as A goes down, so if the brake were still held, only A could be
  // the cause.
  rt->input().QueueKey(KeyCode::A, true);
  Frames(1);
  EXPECT_FALSE(Controls::Held(Action::Brake));
}

TEST_F(SettingsRowsTest, OnAPadTheRowsAreReachedConfirmedAndRebound) {
  OpenControls();
  engine::UiNavigation* nav = engine::UiNavigation::current();
  nav->SetRingVisible(true);
  EXPECT_EQ(nav->focused(), Get<engine::Button>(kPage + "Row_brake")) << "the first action takes the focus";
  std::set<engine::Selectable*> reachable;
  for (engine::Selectable* s : nav->Reachable()) reachable.insert(s);
  for (const ActionInfo& a : AllActions()) {
    EXPECT_TRUE(reachable.count(Get<engine::Button>(kPage + "Row_" + std::string(a.id)))) << a.id;
  }
  EXPECT_TRUE(reachable.count(Get<engine::Button>(kPage + "ResetBtn")));
  EXPECT_FALSE(reachable.count(Get<engine::Button>(kCard + "ControlsBtn"))) << "the page covers the settings";

  // Down to throttle, confirm with the pad's A, then pull the left trigger... which brake has.
  rt->input().QueuePadConnected(true);
  ASSERT_TRUE(nav->Move(engine::MoveDirection::Down));
  EXPECT_EQ(nav->focused(), Get<engine::Button>(kPage + "Row_throttle"));
  rt->input().QueuePadButton(engine::GamepadButton::A, true);
  Frames(1);
  rt->input().QueuePadButton(engine::GamepadButton::A, false);
  Frames(1);
  // Still listening after A has gone down and up: the press that confirmed the row was not
  // captured as its new input.
  ASSERT_EQ(controls->listeningFor(), Action::Throttle) << "confirm starts listening";
  rt->input().QueuePadAxis(engine::GamepadAxis::LeftTrigger, 1.0f);
  Frames(1);
  // The trigger returns to rest in a frame of its own, so it is no longer pulled when the row
  // listens again.
  rt->input().QueuePadAxis(engine::GamepadAxis::LeftTrigger, 0.0f);
  Frames(1);
  EXPECT_EQ(Message(), "刹车已在使用这个按键。");
  // The right stick pushed up is free.
  Tap(kPage + "Row_throttle");
  // Negative on the vertical axis means the stick is pushed up.
  rt->input().QueuePadAxis(engine::GamepadAxis::RightY, -1.0f);
  Frames(1);
  rt->input().QueuePadAxis(engine::GamepadAxis::RightY, 0.0f);
  Frames(1);
  // An axis is stored with its direction, so RightY at -1 becomes "Pad:RightY-". It replaces only
  // the throttle's pad input; D and Right stay.
  EXPECT_EQ(store->GetString("Controls.throttle"), "Key:D,Key:Right,Pad:RightY-");
  EXPECT_EQ(InputsOf("throttle"), "D  ·  右方向键  ·  右摇杆上");
}

TEST_F(SettingsRowsTest, AClashIsRefusedWithItsMessageAndResetBringsTheDefaultsBack) {
  OpenControls();
  Tap(kPage + "Row_brake");
  PressKey(KeyCode::Escape);  // pause's, live while riding too
  EXPECT_EQ(Message(), "暂停已在使用这个按键。");
  // The whole list is compared, since a refusal must not leave a half-made change such as a
  // removed first key.
  EXPECT_EQ(Controls::bindings().Of(Action::Brake), ControlBindings::Defaults().Of(Action::Brake));
  EXPECT_FALSE(store->HasKey("Controls.brake")) << "a refusal stores nothing";
  EXPECT_TRUE(controls->gameObject().activeSelf()) << "the captured Escape did not close the page";

  Tap(kPage + "Row_brake");
  PressKey(KeyCode::F11);
  // A reserved key gets a different message from a clash, because no action can be named as its
  // owner.
  EXPECT_EQ(Message(), Texts::Get("controls.refused.reserved"));

  Tap(kPage + "Row_throttle");
  PressKey(KeyCode::K);
  // Makes sure there is a change to undo; without it the reset would pass on bindings that were
  // still the defaults.
  ASSERT_EQ(BindingName(Controls::bindings().Of(Action::Throttle).front()), "Key:K");
  Tap(kPage + "ResetBtn");
  EXPECT_EQ(Controls::bindings(), ControlBindings::Defaults());
  EXPECT_EQ(Message(), Texts::Get("controls.hint"));
  Controls::ResetStaticState();
  Controls::Load();
  EXPECT_EQ(Controls::bindings(), ControlBindings::Defaults()) << "the reset is stored";
}

}  // namespace
