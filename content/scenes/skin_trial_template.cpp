/*
 * Builds the skin offer card, hidden, with one set of widgets for a bike and one for a rider laid
 * over each other. Picture makes the badge on the left and Bars the three attribute rows on the
 * right; each runs twice, and both write the objects they make straight into fields of the
 * SkinTrialPanel. BuildSkinTrialPanel must therefore add that component before calling them. The
 * three buttons below reach the panel through a Ref that is tested for null on each click.
 */
#include "content/scenes/daily_templates.h"

#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "engine/ui/slider.h"
#include "game/daily/skin_trial_panel.h"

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

// The offered item's picture: a glowing badge with the bike or the helmet on it.
void Picture(engine::GameObject& card, const char* bgName, const char* imgName, engine::Color colour,
             const std::shared_ptr<engine::Sprite>& icon, const char* captionKey, engine::Ref<engine::GameObject>& bg,
             engine::Ref<engine::GameObject>& img) {
  // The layers shrink towards the front: a glow of 560, a disc of 400 with its ring reaching
  // slightly past the edge, then an icon of 270. Disc, ring and caption hang under this object, so
  // they show and hide with it.
  engine::RectTransform* back = At(bgName, card, kCentre, {-380.0f, -20.0f}, {560.0f, 560.0f});
  Img(back->gameObject(), art::SoftGlow(), ColorFromHex(0xFFC62E, 0.8f));
  engine::RectTransform* disc = At("Disc", back->gameObject(), kCentre, {0.0f, 0.0f}, {400.0f, 400.0f});
  Img(disc->gameObject(), art::Disc(), colour);
  engine::RectTransform* ring = content::ui::Fill("Ring", disc->gameObject(), -8.0f);
  Img(ring->gameObject(), art::Ring(), palette::kGold);
  engine::RectTransform* caption = At("Caption", back->gameObject(), kCentre, {0.0f, -250.0f}, {640.0f, 60.0f});
  content::ui::TextLabel(caption->gameObject(), "Text", captionKey, 36, engine::TextAnchor::MiddleCenter,
                         palette::kInk, true, false);
  // The icon is a child of the card, not of the badge, and is created later so that it draws on
  // top. Hiding the badge alone would leave the icon standing, which is why both are handed back.
  engine::RectTransform* front = At(imgName, card, kCentre, {-380.0f, -20.0f}, {270.0f, 270.0f});
  Img(front->gameObject(), icon, palette::kWhite);
  bg = &back->gameObject();
  img = &front->gameObject();
}

// Three bars with their names and values; returns the panel.
engine::GameObject& Bars(engine::GameObject& card, const char* name, const char* const keys[3],
                         engine::Ref<engine::Slider>* sliders[3], engine::Ref<engine::Text> (&values)[3]) {
  // The rows fit side by side in the 700 of width: names from -350 to -150, bars from -130 to 230,
  // values from 240 to 340.
  engine::RectTransform* box = At(name, card, kCentre, {330.0f, 120.0f}, {700.0f, 280.0f});
  // Each entry of sliders points at a separately named Ref in the panel, which lets one loop fill
  // three unrelated fields. The values are a real array of three, so passing one of another length
  // does not compile.
  for (int k = 0; k < 3; ++k) {
    // Rows run downwards from the middle of the box: y = 90, 0 and -90 for k = 0, 1 and 2.
    const float y = 90.0f - 90.0f * static_cast<float>(k);
    engine::RectTransform* label = At(("Name" + std::to_string(k)).c_str(), box->gameObject(), kCentre, {-250.0f, y},
                                      {200.0f, 60.0f});
    content::ui::TextLabel(label->gameObject(), "Text", keys[k], 38, engine::TextAnchor::MiddleLeft, palette::kInk,
                           true, false);
    *sliders[k] = ui::MakeProgressBar(box->gameObject(), ("Bar" + std::to_string(k)).c_str(), kCentre, {50.0f, y},
                                      {360.0f, 40.0f}, ColorFromHex(0x1B2233, 0.15f), palette::kOrange);
    engine::RectTransform* value = At(("Value" + std::to_string(k)).c_str(), box->gameObject(), kCentre,
                                      {290.0f, y}, {100.0f, 60.0f});
    values[k] = content::ui::Label(value->gameObject(), "Text", "0", 40, engine::TextAnchor::MiddleCenter,
                                   palette::kInk, true, false);
  }
  // Both boxes share one place on the card, so each starts hidden and the fitting one has to be
  // switched on.
  box->gameObject().SetActive(false);
  return box->gameObject();
}

}  // namespace

SkinTrialPanel* BuildSkinTrialPanel(engine::GameObject& canvas) {
  engine::RectTransform* root = content::ui::DimmedPanel(canvas, "SkinTrialPanel");
  engine::GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<SkinTrialPanel>();
  const engine::Ref<SkinTrialPanel> p(panel);
  engine::GameObject& card = content::ui::Card(go, {1560.0f, 920.0f}, "skin.title");

  // Both pictures take the same place too, but unlike the bars they are left active here; the
  // panel receives the badge and the icon of each.
  Picture(card, "Moto_BgImg", "Moto_Img", palette::kBlue, art::BikeIcon(), "skin.bike_offer", panel->moto_bgimg, panel->moto_img);
  Picture(card, "Rider_BgImg", "Rider_Img", palette::kPurple, art::HelmetIcon(), "skin.rider_offer", panel->rider_bgimg, panel->rider_img);

  static const char* const kBikeKeys[3] = {"skin.speed", "skin.accel", "skin.brake"};
  static const char* const kRiderKeys[3] = {"skin.health", "skin.skill", "skin.stable"};
  // The order must match the key arrays above, because row k takes its name from one and its
  // slider from the other: row 1 of the bike is "skin.accel" with accelSlider.
  engine::Ref<engine::Slider>* bikeBars[3] = {&panel->speedSlider, &panel->accelSlider, &panel->brakeSlider};
  engine::Ref<engine::Slider>* riderBars[3] = {&panel->healSlider, &panel->skillSlider, &panel->stableSlider};
  panel->bikeAttributePanel = &Bars(card, "BikeAttributes", kBikeKeys, bikeBars, panel->BikeValueText);
  panel->riderAttributePanel = &Bars(card, "RiderAttributes", kRiderKeys, riderBars, panel->valueText);

  engine::Button* get = content::ui::MakeButton(card, "GetBtn", kCentre, {330.0f, -150.0f}, {520.0f, 150.0f},
                                                IconStyle(palette::kGreen, art::VideoIcon(), 90.0f), [p] {
                                                  if (SkinTrialPanel* q = p.Get()) q->GetSkin();
                                                });
  engine::RectTransform* getCap = content::ui::CaptionBesideIcon(*get, -170.0f, 60.0f, 190.0f);
  content::ui::TextLabel(getCap->gameObject(), "Text", "skin.get", 64, engine::TextAnchor::MiddleCenter,
                         palette::kWhite);
  panel->getBtn = &get->gameObject();
  engine::Button* tryOnce = content::ui::MakeButton(card, "TryBtn", kCentre, {330.0f, -310.0f}, {520.0f, 110.0f},
                                                    content::ui::CaptionStyle(palette::kBlue, "skin.try", 50), [p] {
                                                      if (SkinTrialPanel* q = p.Get()) q->TryOnce();
                                                    });
  // Mind the field names: returnBtnT holds the button that tries the skin once, while returnBtn
  // below holds the one that declines.
  panel->returnBtnT = &tryOnce->gameObject();
  // Anchored to the card's bottom edge, unlike the two buttons above, so it keeps its distance
  // from that edge if the card's height changes.
  engine::Button* no = content::ui::MakeButton(card, "ReturnBtn", {0.5f, 0.0f}, {-380.0f, 40.0f}, {360.0f, 80.0f},
                                               content::ui::CaptionStyle(ColorFromHex(0x1B2233, 0.35f),
                                                                         "skin.no_thanks", 40),
                                               [p] {
                                                 if (SkinTrialPanel* q = p.Get()) q->Decline();
                                               });
  panel->returnBtn = &no->gameObject();
  // Everything above is attached before the root is hidden, and the caller gets a panel that still
  // has to be activated.
  go.SetActive(false);
  return panel;
}

}  // namespace content::scenes::menu
