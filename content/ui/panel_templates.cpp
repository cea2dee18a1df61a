// The pause panel and the settings panel: a card with the sound and vibration switches.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/checkpoints/revive_panel.h"
#include "game/hud/stop_panel.h"
#include "game/menus/set_panel.h"

#include <functional>

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kSwitchSize{190.0f, 190.0f};
constexpr engine::Color kOffGrey = engine::ColorFromHex(0x9AA3B5);

struct Switch {
  engine::Ref<GameObject> on;
  engine::Ref<GameObject> off;
};

// One switch: an on and an off button in the same place, and its caption underneath.
Switch SwitchPair(GameObject& card, const char* onName, const char* offName, const char* captionName, glm::vec2 pos,
                  const std::shared_ptr<engine::Sprite>& onIcon, const std::shared_ptr<engine::Sprite>& offIcon,
                  const char* captionKey, std::function<void()> turnOff, std::function<void()> turnOn) {
  Switch s;
  s.on = &MakeButton(card, onName, kCentre, pos, kSwitchSize,
                     IconStyle(palette::kGreen, onIcon, 120.0f, true), std::move(turnOff))
              ->gameObject();
  s.off = &MakeButton(card, offName, kCentre, pos, kSwitchSize,
                      IconStyle(kOffGrey, offIcon, 120.0f, true), std::move(turnOn))
               ->gameObject();
  engine::RectTransform* caption = At(captionName, card, kCentre,
                                      pos + glm::vec2(0.0f, -140.0f), {320.0f, 60.0f});
  Caption(caption->gameObject(), "Text", captionKey, 40, palette::kInk, false);
  return s;
}

template <class Panel>
void Switches(GameObject& card, Panel& panel, float y) {
  const engine::Ref<Panel> p(&panel);
  const Switch sound = SwitchPair(
      card, "SoundOn", "SoundOff", "SoundCaption", {-190.0f, y}, art::SoundOnIcon(), art::SoundOffIcon(), "settings.sound",
      [p] {
        if (Panel* q = p.Get()) q->VolumeOffBtnClick();
      },
      [p] {
        if (Panel* q = p.Get()) q->VolumeOnBtnClick();
      });
  const Switch vibration = SwitchPair(
      card, "VibrationOn", "VibrationOff", "VibrationCaption", {190.0f, y}, art::VibrationOnIcon(),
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
GameObject* LanguageChoice(GameObject& card, const char* name, glm::vec2 pos, const char* captionKey,
                           std::function<void()> choose) {
  engine::Button* b = MakeButton(card, name, kCentre, pos, {300.0f, 110.0f}, PlainStyle(kOffGrey), std::move(choose));
  // A green button laid over the grey one: its darker base, its face and the light band.
  engine::RectTransform* selected = Fill("Selected", b->gameObject());
  engine::RectTransform* base = Fill("Base", selected->gameObject());
  base->anchoredPosition = {0.0f, -9.0f};
  const engine::Color green = palette::kGreen;
  RoundedImg(base->gameObject(), engine::Color(green.r * 0.72f, green.g * 0.72f, green.b * 0.72f, 1.0f));
  RoundedImg(Fill("Face", selected->gameObject())->gameObject(), green);
  engine::RectTransform* shine =
      Rect("Shine", selected->gameObject(), {0, 0.52f}, {1, 1}, {0.5f, 1}, {0, -8}, {-26, -12});
  RoundedImg(shine->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.18f), 0.8f);
  engine::RectTransform* caption = Fill("Caption", b->gameObject(), 16.0f);
  Caption(caption->gameObject(), "Text", captionKey, 48, palette::kWhite);
  return &selected->gameObject();
}


}  // namespace

StopPanel* BuildStopPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "StopPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<StopPanel>();
  GameObject& card = Card(go, {1040.0f, 780.0f}, "pause.title");
  Switches(card, *panel, 90.0f);

  const engine::Ref<StopPanel> p(panel);
  MakeButton(card, "HomeBtn", kCentre, {-330.0f, -260.0f}, {220.0f, 150.0f},
             IconStyle(palette::kBlue, art::HomeIcon(), 96.0f), [p] {
               if (StopPanel* q = p.Get()) q->HomeBtn();
             });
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
  go.SetActive(false);
  return panel;
}

SetPanel* BuildSetPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "SetPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<SetPanel>();
  panel->enter = AniDir::Up;
  panel->exit = AniDir::Up;
  GameObject& card = Card(go, {960.0f, 780.0f}, "settings.title");
  Switches(card, *panel, 100.0f);
  const engine::Ref<SetPanel> p(panel);
  MakeButton(card, "CloseBtn", {1.0f, 1.0f}, {-10.0f, -10.0f}, {110.0f, 110.0f},
             IconStyle(palette::kRed, art::CloseIcon(), 56.0f, true), [p] {
               if (SetPanel* q = p.Get()) q->Close();
             });

  engine::RectTransform* language = At("LanguageCaption", card, kCentre, {0.0f, -130.0f}, {600.0f, 60.0f});
  Caption(language->gameObject(), "Text", "settings.language", 40, palette::kInk, false);
  panel->languageEnglish = LanguageChoice(card, "LanguageEn", {-170.0f, -250.0f}, "settings.language.english", [p] {
    if (SetPanel* q = p.Get()) q->EnglishBtnClick();
  });
  panel->languageChinese = LanguageChoice(card, "LanguageZh", {170.0f, -250.0f}, "settings.language.chinese", [p] {
    if (SetPanel* q = p.Get()) q->ChineseBtnClick();
  });
  go.SetActive(false);
  return panel;
}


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
  skeleton->AddAnimation(RevivePanel::kIntroAnimation, RevivePanel::kIdleDelay * RevivePanel::kIntroSpeed);
  skeleton->AddAnimation(RevivePanel::kIdleAnimation, 2.0f);
  skeleton->AddSkin("default", art::VideoIcon());
  skeleton->SetSkin("default");
  skeleton->color = palette::kCardHeader;
  panel->skeletonGraphic = skeleton;

  engine::RectTransform* hint = At("Hint", card, kCentre, {0.0f, -80.0f}, {900.0f, 110.0f});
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
