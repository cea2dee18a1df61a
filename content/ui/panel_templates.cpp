// The pause panel and the settings panel: a card with the sound and vibration switches.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/checkpoints/revive_panel.h"
#include "game/hud/stop_panel.h"
#include "game/menus/language_localization.h"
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
Switch SwitchPair(GameObject& card, LanguageLocalization& lang, const char* onName, const char* offName,
                  const char* captionName, glm::vec2 pos,
                  const std::shared_ptr<engine::Sprite>& onIcon, const std::shared_ptr<engine::Sprite>& offIcon,
                  const char* en, const char* cn, std::function<void()> turnOff, std::function<void()> turnOn) {
  Switch s;
  s.on = &MakeButton(card, onName, kCentre, pos, kSwitchSize,
                     IconStyle(palette::kGreen, onIcon, 120.0f, true), std::move(turnOff))
              ->gameObject();
  s.off = &MakeButton(card, offName, kCentre, pos, kSwitchSize,
                      IconStyle(kOffGrey, offIcon, 120.0f, true), std::move(turnOn))
               ->gameObject();
  engine::RectTransform* caption = At(captionName, card, kCentre,
                                      pos + glm::vec2(0.0f, -140.0f), {320.0f, 60.0f});
  BilingualLabel(caption->gameObject(), lang, "Text", en, cn, 40, palette::kInk, false);
  return s;
}

template <class Panel>
void Switches(GameObject& card, LanguageLocalization& lang, Panel& panel, float y) {
  const engine::Ref<Panel> p(&panel);
  const Switch sound = SwitchPair(
      card, lang, "SoundOn", "SoundOff", "SoundCaption", {-190.0f, y}, art::SoundOnIcon(), art::SoundOffIcon(), "SOUND", "声音",
      [p] {
        if (Panel* q = p.Get()) q->VolumeOffBtnClick();
      },
      [p] {
        if (Panel* q = p.Get()) q->VolumeOnBtnClick();
      });
  const Switch vibration = SwitchPair(
      card, lang, "VibrationOn", "VibrationOff", "VibrationCaption", {190.0f, y}, art::VibrationOnIcon(), art::VibrationOffIcon(),
      "VIBRATION", "震动",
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


}  // namespace

StopPanel* BuildStopPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "StopPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<StopPanel>();
  auto* lang = go.AddComponent<LanguageLocalization>();
  GameObject& card = Card(go, *lang, {1040.0f, 780.0f}, "PAUSED", "暂停");
  Switches(card, *lang, *panel, 90.0f);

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
  BilingualLabel(caption->gameObject(), *lang, "Text", "RESUME", "继续", 50, palette::kWhite);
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
  auto* lang = go.AddComponent<LanguageLocalization>();
  GameObject& card = Card(go, *lang, {900.0f, 540.0f}, "SETTINGS", "设置");
  Switches(card, *lang, *panel, -10.0f);
  const engine::Ref<SetPanel> p(panel);
  MakeButton(card, "CloseBtn", {1.0f, 1.0f}, {-10.0f, -10.0f}, {110.0f, 110.0f},
             CaptionStyle(palette::kRed, "X", 60, true), [p] {
               if (SetPanel* q = p.Get()) q->Close();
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
  auto* lang = go.AddComponent<LanguageLocalization>();
  GameObject& card = Card(go, *lang, {1040.0f, 760.0f}, "CRASHED!", "翻车了!");

  // The animated badge: the intro lasts the idle delay at its play speed, then it idles.
  engine::RectTransform* badge = At("Skeleton", card, kCentre, {0.0f, 110.0f}, {260.0f, 260.0f});
  auto* skeleton = badge->gameObject().AddComponent<engine::SkeletonGraphic>();
  skeleton->AddAnimation(RevivePanel::kIntroAnimation, RevivePanel::kIdleDelay * RevivePanel::kIntroSpeed);
  skeleton->AddAnimation(RevivePanel::kIdleAnimation, 2.0f);
  skeleton->AddSkin("default", art::VideoIcon());
  skeleton->SetSkin("default");
  skeleton->color = palette::kCardHeader;
  panel->skeletonGraphic = skeleton;

  engine::RectTransform* hint = At("Hint", card, kCentre, {0.0f, -70.0f}, {900.0f, 70.0f});
  BilingualLabel(hint->gameObject(), *lang, "Text", "WATCH A VIDEO TO GO ON FROM THE LAST CHECKPOINT",
                 "观看视频从最近的检查点继续", 36, palette::kInk, false);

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
  BilingualLabel(caption->gameObject(), *lang, "Text", "REVIVE", "复活", 50, palette::kWhite);
  MakeButton(card, "ReplayBtn", kCentre, {330.0f, -250.0f}, {220.0f, 150.0f},
             IconStyle(palette::kOrange, art::RestartIcon(), 96.0f), [p] {
               if (RevivePanel* q = p.Get()) q->ReplayBtn();
             });
  go.SetActive(false);
  return panel;
}

}  // namespace content::ui
