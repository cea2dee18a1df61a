// What a solo level shows after its finish line: the ribbon banner, the progress screen
// toward the next group of ten levels, the results card, and the video messages.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/button.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/menus/language_localization.h"
#include "game/menus/ui_spin_rotate.h"
#include "game/menus/video_msg.h"
#include "game/results/end_loading_panel.h"
#include "game/results/finish_panel.h"
#include "game/flow/caidai.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/texts/localized_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// How far above its resting place the finish ribbon starts, in canvas units.
constexpr float kRibbonDrop = 20.0f;

// One palette per background theme, in the catalogue's order: snow, sand, grass,
// volcanic, beach, race.
const std::array<art::AreaPalette, 6> kAreaPalettes{{
    {engine::ColorFromHex(0xBFE3FF), engine::ColorFromHex(0xFFF6D8), engine::ColorFromHex(0x9CB8D6),
     engine::ColorFromHex(0xF4F8FF), engine::ColorFromHex(0x5B6B82)},
    {engine::ColorFromHex(0xFFD79A), engine::ColorFromHex(0xFFF1B0), engine::ColorFromHex(0xE0A05A),
     engine::ColorFromHex(0xF2C27A), engine::ColorFromHex(0x8A5A2E)},
    {engine::ColorFromHex(0x9AD8FF), engine::ColorFromHex(0xFFF3A0), engine::ColorFromHex(0x5FAF6A),
     engine::ColorFromHex(0x86CF5A), engine::ColorFromHex(0x6B4A2E)},
    {engine::ColorFromHex(0x4A2A3A), engine::ColorFromHex(0xFF8A3A), engine::ColorFromHex(0x6A3A3A),
     engine::ColorFromHex(0x3A2630), engine::ColorFromHex(0xD2452A)},
    {engine::ColorFromHex(0x7FD4F5), engine::ColorFromHex(0xFFF7C2), engine::ColorFromHex(0x2FA3C8),
     engine::ColorFromHex(0xF6DFA4), engine::ColorFromHex(0xB98A55)},
    {engine::ColorFromHex(0x9BB6E0), engine::ColorFromHex(0xFFFFFF), engine::ColorFromHex(0x6C7E9E),
     engine::ColorFromHex(0x8FA0B8), engine::ColorFromHex(0x2D3440)},
}};

// Picture k shows the area of levels 10k+1 to 10k+10. The progress screen shows the last
// picture for the second group, so the last one is painted for it.
std::vector<std::shared_ptr<engine::Sprite>> AreaPictures() {
  const auto& config = GlobalValuesManager::levelConfig;
  const int count = std::max(1, GlobalValuesManager::maxLevel) / 10 + 1;
  // Painted once per theme for the whole run; every level's progress screen shares them.
  static std::array<std::shared_ptr<engine::Sprite>, kAreaPalettes.size()> painted;
  auto themeOf = [&config](int level) {
    const auto index = static_cast<std::size_t>(std::clamp(config ? config->GetBgIndexOfLevel(level) : 2, 0, 5));
    if (!painted[index]) painted[index] = art::AreaPicture(kAreaPalettes[index]);
    return painted[index];
  };
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  pictures.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int firstLevel = (k == count - 1) ? 11 : 10 * k + 1;
    pictures.push_back(themeOf(firstLevel));
  }
  return pictures;
}

const std::shared_ptr<engine::Sprite>& DarkRounded() {
  static const auto s = [] {
    engine::Bitmap b = engine::art::RoundedRect(96, 30.0f);
    const engine::Color ink = palette::kInk;
    for (std::size_t i = 0; i + 3 < b.rgba.size(); i += 4) {
      b.rgba[i + 0] = static_cast<std::uint8_t>(b.rgba[i + 0] * ink.r);
      b.rgba[i + 1] = static_cast<std::uint8_t>(b.rgba[i + 1] * ink.g);
      b.rgba[i + 2] = static_cast<std::uint8_t>(b.rgba[i + 2] * ink.b);
    }
    return engine::Sprite::FromBitmap(b, 100.0f, glm::vec2(0.5f), glm::vec4(32.0f));
  }();
  return s;
}

// The ribbon that glides down over the top of the screen once the line is crossed.
void BuildCaidai(GameObject& canvas) {
  engine::RectTransform* root = Fill("CaidaiPanel", canvas);
  GameObject& go = root->gameObject();
  auto* banner = go.AddComponent<Caidai>();
  // The ribbon starts just above its resting place: it settles over the five seconds and
  // its title is whole by the time the progress screen comes up.
  engine::RectTransform* ribbon = Rect("Ribbon", go, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kRibbonDrop},
                                       {1180.0f, 170.0f});
  GameObject& r = ribbon->gameObject();
  // Swallow-tail ends behind the band.
  for (float side : {-1.0f, 1.0f}) {
    engine::RectTransform* tail = At(side < 0 ? "TailL" : "TailR", r, kCentre, {side * 560.0f, -30.0f}, {220.0f, 116.0f});
    RoundedImg(tail->gameObject(), engine::ColorFromHex(0xB3261E), 0.6f);
  }
  DropShadow(r, 0.35f, 12.0f, 40.0f);
  RoundedImg(Fill("Band", r)->gameObject(), engine::ColorFromHex(0xE8392E), 0.8f);
  engine::RectTransform* top = Rect("Gold", r, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10.0f}, {-60.0f, 10.0f});
  Img(top->gameObject(), nullptr, palette::kGold);
  engine::RectTransform* bottom = Rect("Gold2", r, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10.0f}, {-60.0f, 10.0f});
  Img(bottom->gameObject(), nullptr, palette::kGold);
  Caption(Fill("Title", r, 20.0f)->gameObject(), "Text", "finish.banner", 100, palette::kWhite);
  banner->caidai = ribbon;
  go.SetActive(false);
}

// A message that floats up from the middle of the screen.
void BuildVideoMsg(GameObject& canvas, const char* name, engine::Color colour) {
  engine::RectTransform* r = At(name, canvas, kCentre, {0.0f, 0.0f}, {980.0f, 130.0f});
  GameObject& go = r->gameObject();
  RoundedImg(go, colour, 1.0f);
  auto* msg = go.AddComponent<VideoMsg>();
  auto* lang = go.AddComponent<LanguageLocalization>();
  engine::Text* en = Label(go, "EN", "", 52, TextAnchor::MiddleCenter, palette::kWhite);
  engine::Text* cn = Label(go, "CN", "", 52, TextAnchor::MiddleCenter, palette::kWhite);
  lang->ENobjs.emplace_back(&en->gameObject());
  lang->CNobjs.emplace_back(&cn->gameObject());
  msg->msg_en = en;
  msg->msg_cn = cn;
  go.SetActive(false);
}

// A row of the results: icon, caption, and the number that counts up.
engine::Text* CoinRow(GameObject& card, const char* name, float y, const std::shared_ptr<engine::Sprite>& icon,
                      engine::Color iconColour, const char* captionKey) {
  engine::RectTransform* row = At(name, card, kCentre, {0.0f, y}, {760.0f, 84.0f});
  GameObject& go = row->gameObject();
  RoundedImg(go, engine::WithAlpha(palette::kInk, 0.07f), 0.8f);
  Img(At("Icon", go, {0.0f, 0.5f}, {58.0f, 0.0f}, {64.0f, 64.0f})->gameObject(), icon, iconColour);
  engine::RectTransform* caption = Rect("Caption", go, {0, 0}, {0.6f, 1}, {0, 0.5f}, {128.0f, 0.0f}, {-128.0f, 0.0f});
  TextLabel(caption->gameObject(), "Text", captionKey, 42, TextAnchor::MiddleLeft, palette::kInk, true, false);
  engine::RectTransform* value = Rect("Value", go, {0.5f, 0}, {1, 1}, {1, 0.5f}, {-34.0f, 0.0f}, {0.0f, 0.0f});
  Img(At("Coin", value->gameObject(), {1.0f, 0.5f}, {-26.0f, 0.0f}, {52.0f, 52.0f})->gameObject(), art::Coin(),
      palette::kWhite);
  engine::RectTransform* number = Rect("Number", value->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-46.0f, 0.0f},
                                       {-92.0f, 0.0f});
  return Label(number->gameObject(), "Text", "0", 50, TextAnchor::MiddleRight, palette::kInk, true, false);
}

FinishPanel* BuildFinishPanel(GameObject& canvas) {
  engine::RectTransform* root = DimmedPanel(canvas, "FinishPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<FinishPanel>();
  panel->Init();
  GameObject& card = Card(go, {1100.0f, 840.0f}, "results.title");
  // Clear of the finish banner along the top of the screen.
  card.GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -60.0f};

  // The stars: rays and glow behind (the animated part), empty slots, and the gold stars
  // the reward sounds pop in one by one.
  engine::RectTransform* starsRow = At("Stars", card, kCentre, {0.0f, 200.0f}, {620.0f, 200.0f});
  engine::RectTransform* rays = Fill("Skeleton", starsRow->gameObject(), -120.0f);
  auto* skeleton = rays->gameObject().AddComponent<engine::SkeletonGraphic>();
  for (int n = 0; n <= 3; ++n) {
    skeleton->AddAnimation(fmt::format("x{}-c", n), 1.2f);
    skeleton->AddAnimation(fmt::format("x{}-daiji", n), 2.0f);
  }
  skeleton->AddSkin("default", art::Starburst());
  skeleton->SetSkin("default");
  skeleton->color = engine::WithAlpha(palette::kGold, 0.35f);
  rays->gameObject().AddComponent<UISpinRotate>();
  panel->skeletonGraphic = skeleton;
  const std::array<glm::vec2, 3> starAt{{{-200.0f, -10.0f}, {0.0f, 20.0f}, {200.0f, -10.0f}}};
  for (int i = 0; i < 3; ++i) {
    const float side = i == 1 ? 190.0f : 150.0f;
    const std::string slotName = "Slot" + std::to_string(i + 1);
    engine::RectTransform* slot = At(slotName.c_str(), starsRow->gameObject(), kCentre, starAt[i], {side, side});
    Img(slot->gameObject(), art::StarSlot(), engine::WithAlpha(palette::kInk, 0.18f));
    engine::RectTransform* star = Fill("Star", slot->gameObject());
    Img(star->gameObject(), art::StarIcon(), palette::kWhite);
    star->gameObject().SetActive(false);
    panel->stars.emplace_back(&star->gameObject());
  }

  engine::RectTransform* time = At("Time", card, kCentre, {0.0f, 62.0f}, {600.0f, 60.0f});
  Img(At("Clock", time->gameObject(), {0.5f, 0.5f}, {-150.0f, 0.0f}, {52.0f, 52.0f})->gameObject(), art::ClockIcon(),
      palette::kInk);
  engine::RectTransform* timeText = Rect("Text", time->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {40.0f, 0.0f}, {0, 0});
  panel->timeTxt = Label(timeText->gameObject(), "Value", "00:00:00", 48, TextAnchor::MiddleCenter, palette::kInk,
                         true, false);
  // Under the time: a new best and by how much (filled by the panel from the ghost's run).
  panel->bestTxt = Label(At("Best", card, kCentre, {0.0f, 18.0f}, {600.0f, 36.0f})->gameObject(), "BestTxt", "", 30,
                         TextAnchor::MiddleCenter, palette::kGreen, true, false);
  panel->bestTxt.Get()->gameObject().SetActive(false);

  panel->startxt = CoinRow(card, "StarCoins", -30.0f, art::StarIcon(), palette::kWhite, "results.stars");
  panel->flipsTxt = CoinRow(card, "FlipCoins", -124.0f, art::FlipIcon(), palette::kBlue, "results.flips");
  panel->totalTxt = CoinRow(card, "TotalCoins", -218.0f, art::Coin(), palette::kWhite, "results.total");

  const engine::Ref<FinishPanel> p(panel);
  MakeButton(card, "HomeBtn", kCentre, {-370.0f, -322.0f}, {220.0f, 140.0f},
             IconStyle(palette::kBlue, art::HomeIcon(), 90.0f), [p] {
               if (FinishPanel* q = p.Get()) q->HomeBtn();
             });
  engine::Button* doubleBtn = MakeButton(card, "DoubleBtn", kCentre, {0.0f, -322.0f}, {420.0f, 140.0f},
                                         IconStyle(palette::kOrange, art::VideoIcon(), 80.0f), [p] {
                                           if (FinishPanel* q = p.Get()) q->WatchVideoToGetDouble();
                                         });
  panel->doubleBtn = doubleBtn;
  engine::RectTransform* twice = CaptionBesideIcon(*doubleBtn, -140.0f, 50.0f, 110.0f);
  panel->twoTotalTxt = Label(twice->gameObject(), "Text", "+0", 54, TextAnchor::MiddleCenter, palette::kWhite);
  engine::Button* next = MakeButton(card, "NextBtn", kCentre, {370.0f, -322.0f}, {220.0f, 140.0f},
                                    IconStyle(palette::kGreen, art::PlayIcon(), 80.0f), [p] {
                                      if (FinishPanel* q = p.Get()) q->NextBtn();
                                    });
  next->navigation.focusPriority = 1;
  go.SetActive(false);
  return panel;
}

EndLoadingPanel* BuildEndLoadingPanel(GameObject& canvas, FinishPanel& results) {
  engine::RectTransform* root = DimmedPanel(canvas, "EndLoadingPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<EndLoadingPanel>();
  panel->Init();
  panel->WinPanel = &results.gameObject();

  engine::RectTransform* title = At("Title", go, kCentre, {0.0f, 285.0f}, {1400.0f, 110.0f});
  Caption(title->gameObject(), "Text", "progress.title", 84, palette::kWhite);

  // The area's picture, covered by a dark veil that draws back as the group fills up.
  engine::RectTransform* frame = At("Frame", go, kCentre, {0.0f, -40.0f}, {960.0f, 540.0f});
  DropShadow(frame->gameObject(), 0.5f, 18.0f, 70.0f);
  RoundedImg(Fill("Body", frame->gameObject())->gameObject(), palette::kCard, 1.2f);
  engine::RectTransform* picture = Fill("Picture", frame->gameObject(), 18.0f);
  panel->loadImg = Img(picture->gameObject(), nullptr, palette::kWhite);
  panel->images = AreaPictures();
  engine::RectTransform* veil = Fill("Veil", picture->gameObject());
  engine::Image* bar = Img(veil->gameObject(), nullptr, engine::Color(0.05f, 0.07f, 0.14f, 0.78f));
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->fillOrigin = engine::Image::Right;
  panel->loadingbar = bar;

  engine::RectTransform* count = At("Count", go, kCentre, {0.0f, -400.0f}, {600.0f, 130.0f});
  panel->counttxt = Label(count->gameObject(), "Text", "0", 110, TextAnchor::MiddleCenter, palette::kGold);

  // The unlock tip: the image first, its text as the first child (the fade reaches both).
  engine::RectTransform* tip = At("UnlockTip", go, kCentre, {-450.0f, 500.0f}, {900.0f, 150.0f});
  // The fade tints the picture white, so the dark colour is in the sprite itself.
  Img(tip->gameObject(), DarkRounded(), palette::kWhite)->type = engine::Image::Type::Sliced;
  Caption(tip->gameObject(), "Text", "progress.unlocked", 64, palette::kGold);
  tip->gameObject().SetActive(false);
  panel->unlockSucce = &tip->gameObject();

  const engine::Ref<EndLoadingPanel> p(panel);
  panel->skip = MakeButton(go, "Skip", {1.0f, 0.0f}, {-180.0f, 110.0f}, {280.0f, 120.0f},
                           CaptionStyle(palette::kBlue, "progress.skip", 50), [p] {
                             if (EndLoadingPanel* q = p.Get()) q->Skip();
                           });
  go.SetActive(false);
  return panel;
}

}  // namespace

void BuildResultsUi(GameObject& canvas) {
  BuildCaidai(canvas);
  FinishPanel* results = BuildFinishPanel(canvas);
  BuildEndLoadingPanel(canvas, *results);
  BuildVideoMsg(canvas, "VideoFailMsg", palette::kRed);
  BuildVideoMsg(canvas, "VideoSuccesslMsg", palette::kGreen);
}

}  // namespace content::ui
