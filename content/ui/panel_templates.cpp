// The pause panel, the settings panel and its controls page: cards with the sound and
// vibration switches, the player's settings and the bindings of every action.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/checkpoints/revive_panel.h"
#include "game/controls/controls.h"
#include "game/hud/stop_panel.h"
#include "game/menus/controls_panel.h"
#include "game/menus/set_panel.h"
#include "game/texts/localized_text.h"

#include <functional>

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

// Used as the anchor, so positions given with it are offsets from the parent's centre.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kSwitchSize{190.0f, 190.0f};
// Marks the off state, and also colours the unchosen language and the slider's track.
constexpr engine::Color kOffGrey = engine::ColorFromHex(0x9AA3B5);

// The two faces of one setting. Both are left active here; the refs are handed to the panel, which
// needs them to show one and hide the other.
struct Switch {
  engine::Ref<GameObject> on;
  engine::Ref<GameObject> off;
};

// One switch: an on and an off button in the same place, and its caption underneath.
struct SwitchLayout {
  // Height of the buttons, measured from the card's centre like centreX.
  float y = 0.0f;
  float centreX = 0.0f;
  float spread = 190.0f;  // from the centre to each switch
  // Side of the square buttons; the icon inside scales with it.
  float side = kSwitchSize.x;
  // How far the caption sits below the buttons' position. It does not follow side, so a layout
  // with smaller buttons has to set it too.
  float captionDrop = 140.0f;
};

// Builds both faces at one position and size, so swapping them looks like a single button
// changing. The callbacks are named after what they do to the setting, not after the button they
// belong to.
Switch SwitchPair(GameObject& card, const char* onName, const char* offName, const char* captionName, glm::vec2 pos,
                  const SwitchLayout& l, const std::shared_ptr<engine::Sprite>& onIcon,
                  const std::shared_ptr<engine::Sprite>& offIcon, const char* captionKey,
                  std::function<void()> turnOff, std::function<void()> turnOn) {
  Switch s;
  const glm::vec2 size{l.side, l.side};
  // Keeps the icon at 120 to a 190 button: a side of 150 gives an icon of about 95.
  const float icon = l.side * 120.0f / kSwitchSize.x;
  // The on face is what the player sees while the setting is on, so tapping it turns the setting
  // off; the off face does the reverse.
  s.on = &MakeButton(card, onName, kCentre, pos, size, IconStyle(palette::kGreen, onIcon, icon, true),
                     std::move(turnOff))
              ->gameObject();
  s.off = &MakeButton(card, offName, kCentre, pos, size, IconStyle(kOffGrey, offIcon, icon, true),
                      std::move(turnOn))
               ->gameObject();
  // The caption is a child of the card, not of a button, so it stays visible whichever face is
  // hidden.
  engine::RectTransform* caption = At(captionName, card, kCentre,
                                      pos + glm::vec2(0.0f, -l.captionDrop), {320.0f, 60.0f});
  Caption(caption->gameObject(), "Text", captionKey, 40, palette::kInk, false);
  return s;
}

// Adds the sound and vibration pairs to a card and stores their faces in the panel. It is a
// template because the pause and settings panels share no base used here: a Panel must have the
// four click methods and the four fields named below.
template <class Panel>
void Switches(GameObject& card, Panel& panel, const SwitchLayout& l) {
  // The handlers capture this Ref rather than the raw pointer and test Get() on each click, so a
  // click does nothing once it yields null. The builders below follow the same pattern.
  const engine::Ref<Panel> p(&panel);
  const float y = l.y;
  // The pairs sit at centreX ± spread: the pause panel's defaults give -190 and 190, the settings'
  // values -530 and -190.
  const Switch sound = SwitchPair(
      card, "SoundOn", "SoundOff", "SoundCaption", {l.centreX - l.spread, y}, l, art::SoundOnIcon(),
      art::SoundOffIcon(), "settings.sound",
      [p] {
        if (Panel* q = p.Get()) q->VolumeOffBtnClick();
      },
      [p] {
        if (Panel* q = p.Get()) q->VolumeOnBtnClick();
      });
  const Switch vibration = SwitchPair(
      card, "VibrationOn", "VibrationOff", "VibrationCaption", {l.centreX + l.spread, y}, l, art::VibrationOnIcon(),
      art::VibrationOffIcon(), "settings.vibration",
      [p] {
        if (Panel* q = p.Get()) q->VibrationOffBtnClick();
      },
      [p] {
        if (Panel* q = p.Get()) q->VibrationOnBtnClick();
      });
  panel.soundOn = sound.on;
  panel.soundOff = sound.off;
  panel.vibrationOn = vibration.on;
  panel.vibrationOff = vibration.off;
}

// One choice of language: a grey button whose green "Selected" face shows while it is the
// game's language. Each language names itself, so a player who cannot read the other
// language still finds their own.
GameObject* LanguageChoice(GameObject& card, const char* name, glm::vec2 pos, glm::vec2 size, const char* captionKey,
                           std::function<void()> choose) {
  // The grey button stays underneath and takes the click; choosing a language does not replace the
  // button.
  engine::Button* b = MakeButton(card, name, kCentre, pos, size, PlainStyle(kOffGrey), std::move(choose));
  // A green button laid over the grey one: its darker base, its face and the light band.
  engine::RectTransform* selected = Fill("Selected", b->gameObject());
  engine::RectTransform* base = Fill("Base", selected->gameObject());
  // Shifted down by 9, so a darker strip shows below the face and gives the button its thickness.
  base->anchoredPosition = {0.0f, -9.0f};
  const engine::Color green = palette::kGreen;
  RoundedImg(base->gameObject(), engine::Color(green.r * 0.72f, green.g * 0.72f, green.b * 0.72f, 1.0f));
  RoundedImg(Fill("Face", selected->gameObject())->gameObject(), green);
  // Covers the upper part of the face, inset 13 at each side. On a button 100 high it runs from 56
  // to 92.
  engine::RectTransform* shine =
      Rect("Shine", selected->gameObject(), {0, 0.52f}, {1, 1}, {0.5f, 1}, {0, -8}, {-26, -12});
  RoundedImg(shine->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.18f), 0.8f);
  // Added after the green layers so that it draws over them; one caption then serves both the grey
  // and the green look.
  engine::RectTransform* caption = Fill("Caption", b->gameObject(), 16.0f);
  Caption(caption->gameObject(), "Text", captionKey, 48, palette::kWhite);
  // Returns the green overlay, not the button, because the overlay is the part to show or hide
  // when the language changes.
  return &selected->gameObject();
}

// --- The settings' rows -----------------------------------------------------------------------
// Every row of the right column: its name on the left, its control on the right. Rows and
// buttons are thumb-sized, and every control is a button the key/pad focus can reach.
constexpr float kRowsLeft = 20.0f;      // the column's left edge, from the card's centre
// The card is 1440 wide, so 700 leaves 20 to its edge. The column's centre is 360, mirroring the
// left column's -360.
constexpr float kRowsRight = 700.0f;    // its right edge
constexpr float kRowLabelWidth = 290.0f;
constexpr float kRowHeight = 96.0f;
// Smaller than the 92 between the settings' rows, so buttons in neighbouring rows stay 4 units
// apart.
constexpr float kStepSide = 88.0f;      // the minus and plus buttons
// 20 + 290 + 10 = 320, which leaves 380 for the controls.
constexpr float kControlsLeft = kRowsLeft + kRowLabelWidth + 10.0f;
// (320 + 700) / 2 = 510, still measured from the card's centre; pass it through RowX before
// placing something inside a row.
constexpr float kControlsCentre = (kControlsLeft + kRowsRight) / 2.0f;

// Makes the row's box and its name, and returns the box for the caller to add a control to.
// Children anchored at its centre are measured from x = 360 on the card, not from the card's own
// centre.
GameObject& Row(GameObject& card, const char* name, float y, const char* labelKey) {
  engine::RectTransform* row =
      At(name, card, kCentre, {(kRowsLeft + kRowsRight) / 2.0f, y}, {kRowsRight - kRowsLeft, kRowHeight});
  engine::RectTransform* label = Rect("Label", row->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kRowLabelWidth, 0});
  // A long name takes two lines rather than shrinking away.
  WrapLines(TextLabel(label->gameObject(), "Text", labelKey, 38, TextAnchor::MiddleLeft, palette::kInk, true, false));
  return row->gameObject();
}

// Positions inside a row, from the row's centre.
float RowX(float cardX) { return cardX - (kRowsLeft + kRowsRight) / 2.0f; }

// Takes cardX in card units and converts it, so callers can work with the column constants
// directly. The minus button at 364 lands at 4 in its row, the plus button at 656 lands at 296.
engine::Button* StepButton(GameObject& row, const char* name, float cardX, const char* sign,
                           std::function<void()> onClick) {
  engine::Button* b = MakeButton(row, name, kCentre, {RowX(cardX), 0.0f}, {kStepSide, kStepSide},
                                 PlainStyle(palette::kBlue), std::move(onClick));
  // A sign, not a word: it reads the same in every language.
  Label(Fill("Sign", b->gameObject())->gameObject(), "Text", sign, 56, TextAnchor::MiddleCenter, palette::kWhite);
  return b;
}

// A minus button, a slider a finger can drag, and a plus button.
engine::Slider* VolumeRow(GameObject& card, const char* name, float y, const char* labelKey,
                          std::function<void(int)> step, std::function<void(float)> dragged) {
  GameObject& row = Row(card, name, y, labelKey);
  // Both lambdas hold their own copy of step, so it must not be moved into the first one. The
  // buttons pass a direction of -1 or +1, while the slider reports its value as a float.
  StepButton(row, "Minus", kControlsLeft + kStepSide / 2.0f, "-", [step] { step(-1); });
  StepButton(row, "Plus", kRowsRight - kStepSide / 2.0f, "+", [step] { step(+1); });
  // 700 - 320 - 176 - 36 = 168. Centred at 510, the track runs from 426 to 594, which is 18 clear
  // of each button.
  const float trackWidth = kRowsRight - kControlsLeft - 2.0f * kStepSide - 36.0f;
  engine::RectTransform* track = At("Slider", row, kCentre, {RowX(kControlsCentre), 0.0f}, {trackWidth, 36.0f});
  auto* slider = track->gameObject().AddComponent<engine::Slider>();
  // The buttons beside it are the pad's way in; the slider itself is for fingers.
  slider->navigation.mode = engine::Navigation::Mode::None;
  RoundedImg(track->gameObject(), kOffGrey, 0.8f, true);
  engine::RectTransform* fillArea = Fill("FillArea", track->gameObject());
  engine::RectTransform* fill = Fill("Fill", fillArea->gameObject());
  // Does not take pointer hits, so a touch on the filled part still counts as one on the slider.
  RoundedImg(fill->gameObject(), palette::kGreen, 0.8f)->raycastTarget = false;
  // 36 narrower than the track, which keeps the handle's centre 18 away from either end.
  engine::RectTransform* handleArea =
      Rect("HandleArea", track->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-36.0f, 0});
  // The height is the track's 36 plus 24, which makes the handle 60 by 60, larger than the track
  // is thick and easier to grab.
  engine::RectTransform* handle = Rect("Handle", handleArea->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0},
                                       {60.0f, 24.0f});
  engine::Image* knob = Img(handle->gameObject(), art::Disc(), palette::kWhite);
  knob->preserveAspect = true;
  // The slider works on these rects, so both must exist before they are assigned; the knob is the
  // graphic that reacts to its state.
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = knob;
  slider->onValueChanged.AddListener(std::move(dragged));
  return slider;
}

// An on and an off button in the same place, one of which shows (like the sound switch).
Switch OnOffRow(GameObject& card, const char* name, float y, const char* labelKey, std::function<void(bool)> set) {
  // The callback receives the state the player wants, not the current one, so one function serves
  // both buttons.
  GameObject& row = Row(card, name, y, labelKey);
  const glm::vec2 at{RowX(kControlsCentre), 0.0f};
  // 380 - 40 = 340 wide, which leaves 20 free at each end of the control area.
  const glm::vec2 size{kRowsRight - kControlsLeft - 40.0f, kStepSide};
  Switch s;
  // This face shows while the setting is on, hence set(false). Each lambda copies set, so neither
  // depends on the other button.
  s.on = &MakeButton(row, "On", kCentre, at, size, CaptionStyle(palette::kGreen, "settings.on", 44),
                     [set] { set(false); })
              ->gameObject();
  s.off = &MakeButton(row, "Off", kCentre, at, size, CaptionStyle(kOffGrey, "settings.off", 44),
                      [set] { set(true); })
               ->gameObject();
  return s;
}

// --- The controls page's rows ------------------------------------------------------------------
constexpr glm::vec2 kControlsCard{1440.0f, 810.0f};
// At x = ±355 two rows leave 30 between the columns and end 25 inside the card's edge; with 92
// between rows, 8 is left between them.
constexpr glm::vec2 kActionRow{680.0f, 84.0f};

}  // namespace

// Builds the pause panel on the canvas and returns it hidden; the caller shows it when needed.
StopPanel* BuildStopPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "StopPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<StopPanel>();
  GameObject& card = Card(go, {1040.0f, 780.0f}, "pause.title");
  // Sets y alone; the other fields keep their defaults, so the captions land at 90 - 140 = -50,
  // above the row of buttons.
  Switches(card, *panel, SwitchLayout{90.0f});

  const engine::Ref<StopPanel> p(panel);
  MakeButton(card, "HomeBtn", kCentre, {-330.0f, -260.0f}, {220.0f, 150.0f},
             IconStyle(palette::kBlue, art::HomeIcon(), 96.0f), [p] {
               if (StopPanel* q = p.Get()) q->HomeBtn();
             });
  // Widths of 220, 360 and 220 at -330, 0 and 330 leave gaps of 40, with the resume button the
  // largest.
  engine::Button* resume = MakeButton(card, "CloseBtn", kCentre, {0.0f, -260.0f}, {360.0f, 150.0f},
                                      IconStyle(palette::kGreen, art::PlayIcon(), 84.0f), [p] {
                                        if (StopPanel* q = p.Get()) q->Close();
                                      });
  resume->navigation.focusPriority = 1;  // keys and pads land on resume
  // The play icon makes room for the caption, in the player's language.
  engine::RectTransform* caption = CaptionBesideIcon(*resume, -112.0f, 44.0f, 100.0f);
  Caption(caption->gameObject(), "Text", "pause.resume", 50, palette::kWhite);
  MakeButton(card, "RestartBtn", kCentre, {330.0f, -260.0f}, {220.0f, 150.0f},
             IconStyle(palette::kOrange, art::RestartIcon(), 96.0f), [p] {
               if (StopPanel* q = p.Get()) q->RestartBtn();
             });
  // Hidden last, once all children and callbacks are in place.
  go.SetActive(false);
  return panel;
}

// Builds one clickable row for each entry of AllActions() and records it in the panel, then adds
// the message line and the reset button. The panel is returned hidden.
ControlsPanel* BuildControlsPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "ControlsPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<ControlsPanel>();
  panel->enter = AniDir::Right;
  panel->exit = AniDir::Right;
  panel->Init();
  GameObject& card = Card(go, kControlsCard, "controls.title");
  const engine::Ref<ControlsPanel> p(panel);
  CardCloseButton(card, [p] { if (ControlsPanel* q = p.Get()) q->Close(); });

  // Two columns of six, in the order the actions are listed; riding first, the menus after.
  const auto& actions = AllActions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Copied so that the click handler carries its own value and does not depend on the loop or
    // the list.
    const Action action = actions[i].action;
    // There is room for twelve rows. For example i = 7 goes to the right column at y = 192 - 92 =
    // 100, but a thirteenth action (i = 12) would land on top of i = 6, so a longer list needs a
    // new layout.
    const float x = i < 6 ? -355.0f : 355.0f;
    const float y = 192.0f - static_cast<float>(i % 6) * 92.0f;
    const std::string name = std::string("Row_") + std::string(actions[i].id);
    engine::Button* row = MakeButton(card, name.c_str(), kCentre, {x, y}, kActionRow,
                                     PlainStyle(engine::ColorFromHex(0xE6E0D2)), [p, action] {
                                       if (ControlsPanel* q = p.Get()) q->RowClick(action);
                                     });
    // Key and pad focus starts on the first action.
    if (i == 0) row->navigation.focusPriority = 1;
    // Runs from 20 to 220 inside the row; the inputs take 230 to 664, so the two texts do not
    // meet.
    engine::RectTransform* label = Rect("Action", row->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {200, -12});
    TextLabel(label->gameObject(), "Text", actions[i].textKey, 32, TextAnchor::MiddleLeft, palette::kInk, true, false);
    engine::RectTransform* inputs =
        Rect("Inputs", row->gameObject(), {0, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {-246, -12});
    engine::Text* t = TextLabel(inputs->gameObject(), "Text", "controls.input_list", 30, TextAnchor::MiddleRight,
                                palette::kInk, false, false, {""});
    // Keeps the LocalizedText rather than the plain Text, so the list of inputs can be changed
    // through the localized text. Rows are stored in the same order as the actions.
    panel->rows.push_back({action, row, t->GetComponent<LocalizedText>()});
  }

  // Ends at x = 320, and the reset button starts at 340, so a long message has to fit within its
  // 1000 units.
  engine::RectTransform* message = At("Message", card, kCentre, {-180.0f, -345.0f}, {1000.0f, 70.0f});
  engine::Text* m = TextLabel(message->gameObject(), "Text", "controls.hint", 34, TextAnchor::MiddleCenter,
                              palette::kInk, false, false);
  // The hint is the starting message; the panel holds the component so that it can put other text
  // in the same line.
  panel->message = m->GetComponent<LocalizedText>();
  MakeButton(card, "ResetBtn", kCentre, {515.0f, -345.0f}, {350.0f, 90.0f},
             CaptionStyle(palette::kOrange, "controls.reset", 38), [p] {
               if (ControlsPanel* q = p.Get()) q->ResetClick();
             });
  go.SetActive(false);
  return panel;
}

// Fills the left column, then the right, hides the panel and finally builds the controls page.
// Only the settings panel is returned; the controls page is reached through its controlsPanel
// field.
SetPanel* BuildSetPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "SetPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<SetPanel>();
  panel->enter = AniDir::Up;
  panel->exit = AniDir::Up;
  // Sized to fit a 1080p-reference screen at the largest UI size too (130 %: 1477 × 831).
  GameObject& card = Card(go, {1440.0f, 810.0f}, "settings.title");

  // --- Left: sound, vibration, language, controls -------------------------------------------
  SwitchLayout left;
  left.y = 135.0f;
  left.centreX = -360.0f;
  // The buttons are 340 apart, which leaves 20 between their captions, each 320 wide.
  left.spread = 170.0f;
  left.side = 150.0f;
  left.captionDrop = 112.0f;
  Switches(card, *panel, left);
  const engine::Ref<SetPanel> p(panel);
  CardCloseButton(card, [p] { if (SetPanel* q = p.Get()) q->Close(); });

  engine::RectTransform* language = At("LanguageCaption", card, kCentre, {-360.0f, -55.0f}, {600.0f, 56.0f});
  Caption(language->gameObject(), "Text", "settings.language", 40, palette::kInk, false);
  // Uses the same x positions as the switches above, -530 and -190, so the column lines up.
  panel->languageEnglish = LanguageChoice(card, "LanguageEn", {-530.0f, -150.0f}, {300.0f, 100.0f},
                                          "settings.language.english", [p] {
                                            if (SetPanel* q = p.Get()) q->EnglishBtnClick();
                                          });
  panel->languageChinese = LanguageChoice(card, "LanguageZh", {-190.0f, -150.0f}, {300.0f, 100.0f},
                                          "settings.language.chinese", [p] {
                                            if (SetPanel* q = p.Get()) q->ChineseBtnClick();
                                          });
  // 640 wide around -360 spans -680 to -40, exactly the outer edges of the two language buttons.
  MakeButton(card, "ControlsBtn", kCentre, {-360.0f, -300.0f}, {640.0f, 110.0f},
             CaptionStyle(palette::kBlue, "settings.controls", 46), [p] {
               if (SetPanel* q = p.Get()) q->ControlsBtnClick();
             });

  // --- Right: the player's settings ------------------------------------------------------------
  const float rowY[] = {205.0f, 113.0f, 21.0f, -71.0f, -163.0f, -255.0f, -347.0f};
  // The panel keeps the slider because the minus and plus buttons change the volume without moving
  // it themselves.
  panel->musicSlider = VolumeRow(
      card, "MusicVolume", rowY[0], "settings.music",
      [p](int steps) {
        if (SetPanel* q = p.Get()) q->MusicVolumeStep(steps);
      },
      [p](float v) {
        if (SetPanel* q = p.Get()) q->MusicVolumeChanged(v);
      });
  panel->effectsSlider = VolumeRow(
      card, "EffectsVolume", rowY[1], "settings.effects",
      [p](int steps) {
        if (SetPanel* q = p.Get()) q->EffectsVolumeStep(steps);
      },
      [p](float v) {
        if (SetPanel* q = p.Get()) q->EffectsVolumeChanged(v);
      });
  const Switch shake = OnOffRow(card, "ScreenShake", rowY[2], "settings.shake", [p](bool on) {
    if (SetPanel* q = p.Get()) q->ScreenShakeClick(on);
  });
  panel->shakeOn = shake.on;
  panel->shakeOff = shake.off;

  // Put together by hand rather than with VolumeRow: the scale changes in steps and shows a number
  // where the volumes have a slider.
  GameObject& scale = Row(card, "UiScale", rowY[3], "settings.ui_scale");
  StepButton(scale, "Minus", kControlsLeft + kStepSide / 2.0f, "-", [p] {
    if (SetPanel* q = p.Get()) q->UiScaleStep(-1);
  });
  StepButton(scale, "Plus", kRowsRight - kStepSide / 2.0f, "+", [p] {
    if (SetPanel* q = p.Get()) q->UiScaleStep(+1);
  });
  // Runs from 430 to 590, between the inner edges of the two buttons at 408 and 612.
  engine::RectTransform* value = At("Value", scale, kCentre, {RowX(kControlsCentre), 0.0f}, {160.0f, kStepSide});
  // A literal, not a text key, since a percentage needs no translation. The panel keeps the label
  // so that it can write the current size over this starting text.
  panel->uiScaleValue = Label(value->gameObject(), "Text", "100%", 44, TextAnchor::MiddleCenter, palette::kInk, true,
                              false);

  const Switch fullscreen = OnOffRow(card, "Fullscreen", rowY[4], "settings.fullscreen", [p](bool on) {
    if (SetPanel* q = p.Get()) q->FullscreenClick(on);
  });
  panel->fullscreenOn = fullscreen.on;
  panel->fullscreenOff = fullscreen.off;
  const Switch contrast = OnOffRow(card, "HighContrastHud", rowY[5], "settings.high_contrast", [p](bool on) {
    if (SetPanel* q = p.Get()) q->HighContrastClick(on);
  });
  panel->contrastOn = contrast.on;
  panel->contrastOff = contrast.off;
  const Switch ghosts = OnOffRow(card, "Ghosts", rowY[6], "ghost.setting", [p](bool on) {
    if (SetPanel* q = p.Get()) q->GhostsClick(on);
  });
  panel->ghostsOn = ghosts.on;
  panel->ghostsOff = ghosts.off;

  // Hides the settings alone; the controls page below hides itself in its own builder.
  go.SetActive(false);
  // The controls page opens over the settings, so it comes after them on the canvas.
  panel->controlsPanel = BuildControlsPanel(canvas);
  return panel;
}


// Builds the offer to revive and returns it hidden. hud is not touched here, just stored as the
// panel's inputPanel.
RevivePanel* BuildRevivePanel(GameObject& canvas, engine::GameObject* hud) {
  engine::RectTransform* root = DimmedPanel(canvas, "RevivePanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<RevivePanel>();
  panel->enter = AniDir::Up;
  panel->exit = AniDir::Down;
  panel->Init();
  panel->inputPanel = hud;
  GameObject& card = Card(go, {1040.0f, 760.0f}, "revive.title");

  // The animated badge: the intro lasts the idle delay at its play speed, then it idles.
  engine::RectTransform* badge = At("Skeleton", card, kCentre, {0.0f, 110.0f}, {260.0f, 260.0f});
  auto* skeleton = badge->gameObject().AddComponent<engine::SkeletonGraphic>();
  // The length is multiplied by the speed so that the two cancel out: with a delay of 2 and a
  // speed of 1.5, a length of 3 plays in 2 seconds. Change the constants, not this product, or the
  // idle will no longer start as the intro ends.
  skeleton->AddAnimation(RevivePanel::kIntroAnimation, RevivePanel::kIdleDelay * RevivePanel::kIntroSpeed);
  skeleton->AddAnimation(RevivePanel::kIdleAnimation, 2.0f);
  // The skin has to be added under its name before SetSkin can select it.
  skeleton->AddSkin("default", art::VideoIcon());
  skeleton->SetSkin("default");
  skeleton->color = palette::kCardHeader;
  panel->skeletonGraphic = skeleton;

  engine::RectTransform* hint = At("Hint", card, kCentre, {0.0f, -80.0f}, {900.0f, 110.0f});
  // Wraps within the 110 high box, as the hint is a sentence and not a short caption.
  WrapLines(Caption(hint->gameObject(), "Text", "revive.hint", 40, palette::kInk, false));

  const engine::Ref<RevivePanel> p(panel);
  MakeButton(card, "HomeBtn", kCentre, {-330.0f, -250.0f}, {220.0f, 150.0f},
             IconStyle(palette::kBlue, art::HomeIcon(), 96.0f), [p] {
               if (RevivePanel* q = p.Get()) q->HomeBtn();
             });
  engine::Button* revive = MakeButton(card, "ReviveBtn", kCentre, {0.0f, -250.0f}, {360.0f, 150.0f},
                                      IconStyle(palette::kGreen, art::VideoIcon(), 84.0f), [p] {
                                        if (RevivePanel* q = p.Get()) q->ReviveBtn();
                                      });
  // Key and pad focus starts on reviving, the middle and widest button.
  revive->navigation.focusPriority = 1;
  engine::RectTransform* caption = CaptionBesideIcon(*revive, -112.0f, 44.0f, 100.0f);
  Caption(caption->gameObject(), "Text", "revive.revive", 50, palette::kWhite);
  MakeButton(card, "ReplayBtn", kCentre, {330.0f, -250.0f}, {220.0f, 150.0f},
             IconStyle(palette::kOrange, art::RestartIcon(), 96.0f), [p] {
               if (RevivePanel* q = p.Get()) q->ReplayBtn();
             });
  go.SetActive(false);
  return panel;
}

}  // namespace content::ui
