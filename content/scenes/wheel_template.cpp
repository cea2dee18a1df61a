/*
 * Paints the lucky wheel and builds its card, hidden, around a TurntablePanel. MiddleDeg fixes
 * where each segment lies, and both the painted face and the labels use it, while wheel::RewardOf
 * decides both a wedge's colour and its label, so picture and prize agree. BuildTurntablePanel
 * puts face and labels on one object that can turn beneath a fixed pointer, then adds the
 * counters, spin buttons and progress bar. It ends with the message and an invisible mask, whose
 * place after the card keeps them above it.
 */
#include "content/scenes/daily_templates.h"
#include "content/scenes/menu_templates.h"

#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "engine/core/transform.h"
#include "game/daily/lucky_wheel.h"
#include "game/daily/turntable_panel.h"
#include "game/menus/msg_panel.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace content::scenes::menu {

namespace {

using content::ui::At;
using content::ui::IconStyle;
using content::ui::Img;
using engine::ColorFromHex;
namespace palette = content::ui::palette;
namespace art = content::ui::art;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The wheel's diameter on the card; the label positions scale with it, but the label sizes do not.
constexpr float kWheel = 660.0f;

// Segment i's middle, degrees counter-clockwise from +x: 36 × i from the top.
float MiddleDeg(int i) { return 90.0f + 36.0f * static_cast<float>(i); }

engine::Color SegmentColour(int i) {
  if (wheel::RewardOf(i).isItem) return ColorFromHex(0x8A4DEB);
  // Even segments are green and odd ones alternate orange and blue, so with ten segments no two
  // neighbouring coin wedges match, not even 9 (orange) beside 0 (green).
  return i % 4 == 1 ? ColorFromHex(0xFF8A2B) : i % 4 == 3 ? ColorFromHex(0x2E8FEA) : ColorFromHex(0x37C24A);
}

// The wheel's face: ten wedges with light seams, a gold rim with bulbs, a hub.
const std::shared_ptr<engine::Sprite>& WheelFace() {
  // Painted once, on the first call, so the colours are those RewardOf gave at that moment.
  static const auto sprite = [] {
    art::Painter p(768);
    const glm::vec2 c(0.5f);
    // Positions and radii are fractions of the sprite's side, so a radius of 0.5 touches its edge.
    // Shapes are laid from back to front, and each later one covers what lies under it.
    p.Colour(ColorFromHex(0xC98A12)).Disc(c, 0.5f);
    p.Colour(ColorFromHex(0xFFC62E)).Disc(c, 0.485f);
    for (int i = 0; i < wheel::kSegments; ++i) {
      std::vector<glm::vec2> wedge{c};
      for (int k = 0; k <= 12; ++k) {
        // Thirteen points, 3 degrees apart, trace the wedge's arc from 18 degrees before its
        // middle to 18 after: segment 0 runs from 72 to 108 degrees, where segment 1 begins.
        // Together with the centre they close the polygon.
        const float a = glm::radians(MiddleDeg(i) - 18.0f + 3.0f * static_cast<float>(k));
        wedge.push_back(c + 0.43f * glm::vec2(std::cos(a), std::sin(a)));
      }
      p.Colour(SegmentColour(i)).Polygon(wedge);
      // A lighter inner band gives each wedge some depth.
      std::vector<glm::vec2> band{c};
      for (int k = 0; k <= 12; ++k) {
        const float a = glm::radians(MiddleDeg(i) - 18.0f + 3.0f * static_cast<float>(k));
        band.push_back(c + 0.2f * glm::vec2(std::cos(a), std::sin(a)));
      }
      p.Colour(ColorFromHex(0xFFFFFF, 0.12f)).Polygon(band);
    }
    for (int i = 0; i < wheel::kSegments; ++i) {
      // One seam per segment, on its clockwise edge, is enough because the other edge belongs to
      // the next segment. The seams need their own pass: drawn in the loop above, seam 0 at 72
      // degrees would be half covered by wedge 9.
      const float a = glm::radians(MiddleDeg(i) - 18.0f);
      p.Colour(ColorFromHex(0xFFF8EC)).Line(c, c + 0.43f * glm::vec2(std::cos(a), std::sin(a)), 0.008f);
    }
    for (int i = 0; i < 20; ++i) {
      // Starting at 9 degrees with steps of 18 keeps the bulbs off both the seams and the middles:
      // segment 0 gets one at 81 and one at 99, in different colours. The radius of 0.457 centres
      // them on the gold between the wedges' edge at 0.43 and the rim's at 0.485.
      const float a = glm::radians(9.0f + 18.0f * static_cast<float>(i));
      p.Colour(i % 2 ? ColorFromHex(0xFFFFFF) : ColorFromHex(0xFFF1B0)).Disc(c + 0.457f * glm::vec2(std::cos(a), std::sin(a)),
                                                                             0.014f);
    }
    // The hub goes on last to hide the point where wedges and seams meet.
    p.Colour(ColorFromHex(0xC98A12)).Disc(c, 0.1f);
    p.Colour(ColorFromHex(0xFFD34E)).Disc(c, 0.085f);
    return p.Sprite();
  }();
  return sprite;
}

// The pointer at the top, pointing down into the wheel.
const std::shared_ptr<engine::Sprite>& PointerSprite() {
  static const auto sprite = [] {
    art::Painter p(256);
    // Each dark shape is followed by a smaller red one, and what remains uncovered forms the
    // outline. The triangle's tip is at y = 0.02, the bottom of the sprite, since y runs upwards.
    p.Colour(ColorFromHex(0x9C1F16)).Polygon({{0.5f, 0.02f}, {0.86f, 0.7f}, {0.14f, 0.7f}});
    p.Colour(ColorFromHex(0xEF4B3F)).Polygon({{0.5f, 0.1f}, {0.78f, 0.68f}, {0.22f, 0.68f}});
    p.Colour(ColorFromHex(0x9C1F16)).Disc({0.5f, 0.72f}, 0.26f);
    p.Colour(ColorFromHex(0xEF4B3F)).Disc({0.5f, 0.72f}, 0.21f);
    p.Colour(ColorFromHex(0xFFFFFF, 0.8f)).Disc({0.44f, 0.78f}, 0.06f);
    return p.Sprite();
  }();
  return sprite;
}

// What segment i shows: its coins, or the bike or rider it gives.
void SegmentLabel(engine::GameObject& wheelRoot, int i) {
  const float a = glm::radians(MiddleDeg(i));
  // About 205 from the centre, so a label 150 high covers roughly 130 to 280, inside the wedge's
  // outer edge at 0.43 × 660 = 284 and well clear of the hub at 66. Segment 1, at 126 degrees,
  // lands near (-120, 166).
  const float r = kWheel * 0.31f;
  engine::RectTransform* seg = At(("Segment" + std::to_string(i)).c_str(), wheelRoot, kCentre,
                                  {r * std::cos(a), r * std::sin(a)}, {110.0f, 150.0f});
  // Upright at the top of the wheel: each label turns with its segment.
  seg->transform().SetLocalEulerAngles({0.0f, 0.0f, 36.0f * static_cast<float>(i)});
  const wheel::SegmentReward reward = wheel::RewardOf(i);
  // These offsets are in the turned label's own axes, so the icon lies towards the rim and the
  // caption towards the hub on every segment.
  engine::RectTransform* icon = At("Icon", seg->gameObject(), kCentre, {0.0f, 34.0f}, {72.0f, 72.0f});
  engine::RectTransform* caption = At("Text", seg->gameObject(), kCentre, {0.0f, -30.0f}, {100.0f, 44.0f});
  if (reward.isItem) {
    Img(icon->gameObject(), reward.item == garage::Item::Bike ? art::BikeIcon() : art::HelmetIcon(), palette::kWhite);
    content::ui::TextLabel(caption->gameObject(), "Label", reward.item == garage::Item::Bike ? "wheel.bike" : "wheel.rider",
                           30, engine::TextAnchor::MiddleCenter, palette::kWhite);
  } else {
    Img(icon->gameObject(), art::Coin(), engine::Color(1.0f));
    content::ui::Label(caption->gameObject(), "Label", std::to_string(reward.coins), 34,
                       engine::TextAnchor::MiddleCenter, palette::kWhite);
  }
}

}  // namespace

TurntablePanel* BuildTurntablePanel(engine::GameObject& canvas) {
  engine::RectTransform* root = content::ui::DimmedPanel(canvas, "TurntablePanel");
  engine::GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<TurntablePanel>();
  const engine::Ref<TurntablePanel> p(panel);
  engine::GameObject& card = content::ui::Card(go, {1640.0f, 1000.0f}, "wheel.title");

  // Left: the wheel under its pointer.
  engine::RectTransform* wheelBox = At("Wheel", card, kCentre, {-330.0f, -70.0f}, {kWheel + 60.0f, kWheel + 60.0f});
  // The glow and the pointer belong to the box, not to the turning object, so they stay still
  // during a spin.
  engine::RectTransform* glow = content::ui::Fill("Glow", wheelBox->gameObject(), -60.0f);
  Img(glow->gameObject(), art::SoftGlow(), ColorFromHex(0xFFC62E, 0.55f));
  // Unturned, segment 0 is under the pointer. Turning this object by -36 × i degrees brings
  // segment i there: segment 3 has its middle at 198 degrees, and -108 takes it to 90, the top.
  engine::RectTransform* turn = At("Root_Turntable", wheelBox->gameObject(), kCentre, {0.0f, 0.0f}, {kWheel, kWheel});
  Img(turn->gameObject(), WheelFace(), engine::Color(1.0f));
  for (int i = 0; i < wheel::kSegments; ++i) SegmentLabel(turn->gameObject(), i);
  panel->Root_Turntable = &turn->gameObject();
  engine::RectTransform* pointer = At("Pointer", wheelBox->gameObject(), {0.5f, 1.0f}, {0.0f, -2.0f}, {110.0f, 130.0f});
  Img(pointer->gameObject(), PointerSprite(), engine::Color(1.0f));

  // Right: the counts, the spin buttons, the rider bar.
  engine::RectTransform* freeLeft = At("FreeText", card, kCentre, {430.0f, 250.0f}, {600.0f, 70.0f});
  panel->freeCountTxt = content::ui::TextLabel(freeLeft->gameObject(), "Text", "wheel.free_left", 50,
                                               engine::TextAnchor::MiddleCenter, palette::kInk, true, false, {"0"});
  engine::RectTransform* today = At("SpinsText", card, kCentre, {430.0f, 185.0f}, {600.0f, 56.0f});
  panel->lotterynumberTxt = content::ui::TextLabel(today->gameObject(), "Text", "wheel.spins_today", 36,
                                                   engine::TextAnchor::MiddleCenter, ColorFromHex(0x1B2233, 0.7f),
                                                   false, false, {"0"});
  engine::RectTransform* spin = At("Spin", card, kCentre, {430.0f, 40.0f}, {480.0f, 170.0f});
  engine::Button* video = content::ui::MakeButton(spin->gameObject(), "SpinBtn", kCentre, {0.0f, 0.0f}, {480.0f, 170.0f},
                                                  IconStyle(palette::kOrange, art::VideoIcon(), 96.0f), [p] {
                                                    if (TurntablePanel* q = p.Get()) q->StartSpin();
                                                  });
  engine::RectTransform* videoCap = content::ui::CaptionBesideIcon(*video, -150.0f, 60.0f, 180.0f);
  content::ui::TextLabel(videoCap->gameObject(), "Text", "wheel.spin_video", 64, engine::TextAnchor::MiddleCenter,
                         palette::kWhite);
  // It has the same place and size as the video button and is added after it, so it covers that
  // one whenever both are active.
  engine::Button* free = content::ui::MakeButton(spin->gameObject(), "SpinFreeBtn", kCentre, {0.0f, 0.0f},
                                                 {480.0f, 170.0f},
                                                 content::ui::CaptionStyle(palette::kGreen, "wheel.spin_free", 64), [p] {
                                                   if (TurntablePanel* q = p.Get()) q->StartFreeSpin();
                                                 });
  panel->spin_btn = video;
  panel->spin_free_btn = free;

  engine::RectTransform* barText = At("SliderText", card, kCentre, {430.0f, -130.0f}, {620.0f, 60.0f});
  // The "6" is only a starting argument for the text. The bar's upper end is set separately below,
  // from wheel::kSliderMax.
  panel->rotationCountTxt = content::ui::TextLabel(barText->gameObject(), "Text", "wheel.progress", 34,
                                                   engine::TextAnchor::MiddleCenter, palette::kInk, true, false,
                                                   {"0", "6"});
  engine::RectTransform* helmet = At("RiderIcon", card, kCentre, {180.0f, -215.0f}, {110.0f, 110.0f});
  Img(helmet->gameObject(), art::Disc(), palette::kPurple);
  engine::RectTransform* helmetIcon = content::ui::Fill("Icon", helmet->gameObject(), 18.0f);
  Img(helmetIcon->gameObject(), art::HelmetIcon(), palette::kWhite);
  engine::Slider* bar = ui::MakeProgressBar(card, "Slider", kCentre, {480.0f, -215.0f}, {440.0f, 50.0f},
                                            ColorFromHex(0x1B2233, 0.18f), palette::kPurple);
  // The shared builder leaves the range alone, so it is set here; the value of 0 it gave is the
  // lower end and the bar starts empty.
  bar->minValue = 0.0f;
  bar->maxValue = static_cast<float>(wheel::kSliderMax);
  bar->wholeNumbers = true;
  panel->slider = bar;
  engine::RectTransform* tips = At("Tips2", card, kCentre, {480.0f, -215.0f}, {440.0f, 100.0f});
  content::ui::WrapLines(content::ui::TextLabel(tips->gameObject(), "Text", "wheel.rider_owned", 32,
                                                engine::TextAnchor::MiddleCenter, palette::kPurple, true, false));
  // This message lies exactly over the bar, so it starts hidden and the panel gets both objects.
  tips->gameObject().SetActive(false);
  panel->Tips2 = &tips->gameObject();

  engine::Button* coinsForVideo = content::ui::MakeButton(card, "GetCoinBtn", kCentre, {430.0f, -350.0f},
                                                          {330.0f, 110.0f},
                                                          IconStyle(palette::kBlue, art::VideoIcon(), 64.0f), [p] {
                                                            if (TurntablePanel* q = p.Get()) q->GetCoinBtnClick();
                                                          });
  engine::RectTransform* plus = content::ui::CaptionBesideIcon(*coinsForVideo, -100.0f, 50.0f, 130.0f);
  content::ui::Label(plus->gameObject(), "Text", "+3000", 46, engine::TextAnchor::MiddleCenter, palette::kWhite);

  panel->cointxt = ui::CardCoinBar(card);
  content::ui::CardCloseButton(card, [p] { if (TurntablePanel* q = p.Get()) q->Close(); });

  // Made a child of the root, not of the card, and after it, so that the message draws above the
  // card.
  panel->msgPanel = BuildToast(go, "RewardMsg");
  // Below the wheel's hub, clear of the segment that won.
  if (auto* r = panel->msgPanel->gameObject().GetComponent<engine::RectTransform>()) r->anchoredPosition = {0.0f, -300.0f};
  // Over everything while the wheel turns: no second spin, no closing mid-turn.
  engine::RectTransform* mask = content::ui::Fill("Mask", go);
  // With no sprite and zero alpha the image cannot be seen, but the last argument makes it take
  // pointer hits, which is what blocks the buttons. It has to remain the root's last child, or
  // whatever is added after it could still be pressed.
  Img(mask->gameObject(), nullptr, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
  // Left active, it would swallow every press on the card from the start.
  mask->gameObject().SetActive(false);
  panel->Mask = &mask->gameObject();
  // The root is hidden only after all the parts are in place, and it takes the card, message and
  // mask with it.
  go.SetActive(false);
  return panel;
}

}  // namespace content::scenes::menu
