/*
 * Builds the ads' widgets out of plain UI objects, with generated shapes and fixed colours in
 * place of image files. Rect and its shorthands At and Fill create and place an object, Plain and
 * Rounded give it a picture, TextOf and MakeButton add captions and controls, and the Build
 * functions assemble these under a root their caller provides. Children are created from back to
 * front, so the order of the calls decides what covers what. Close and download handlers are moved
 * into the buttons' click listeners.
 */
#include "game/sdk/host/ad_art.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/selectable.h"
#include "game/sdk/host/host_texts.h"
#include "game/texts/localized_text.h"

namespace ad_art {

namespace {

using engine::Color;
using engine::ColorFromHex;

const std::shared_ptr<engine::Sprite>& RoundedSprite() {
  // Built once on the first call and shared by the later ones. The 32 border lies just outside the
  // corner radius of 30, so slicing stretches only straight edges and leaves the curves their
  // shape.
  static const auto s =
      engine::Sprite::FromBitmap(engine::art::RoundedRect(96, 30.0f), 100.0f, glm::vec2(0.5f), glm::vec4(32.0f));
  return s;
}

const std::shared_ptr<engine::Sprite>& DiscSprite() {
  static const auto s = engine::Sprite::FromBitmap(engine::art::Disc(256));
  return s;
}

const std::shared_ptr<engine::Sprite>& RingSprite() {
  static const auto s = engine::Sprite::FromBitmap(engine::art::Ring(128, 18.0f));
  return s;
}

engine::Image* Plain(engine::GameObject& go, const std::shared_ptr<engine::Sprite>& sprite, Color color) {
  auto* img = go.AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  // Pictures let touches through unless a caller turns this on again; otherwise a decorative part
  // lying over a button would take its touches.
  img->raycastTarget = false;
  return img;
}

engine::RectTransform* At(const char* name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size) {
  // One point serves as both anchors and pivot, so `pos` runs from a point of the parent to the
  // same point of the child: with anchor {1, 1} and pos {-4, -4} the top right corners lie 4 units
  // apart on each axis.
  return Rect(name, parent, anchor, anchor, anchor, pos, size);
}

// Poster colour schemes: sky top, sky bottom, sun, far hill, near hill.
struct Scheme {
  Color skyTop, skyLow, sun, far, near;
};
constexpr std::array<Scheme, 3> kSchemes = {{
    {ColorFromHex(0x2B2F6B), ColorFromHex(0xF07E8C), ColorFromHex(0xFFE3A3), ColorFromHex(0x8E5C9E),
     ColorFromHex(0x2A1E4A)},
    {ColorFromHex(0x1E6FB8), ColorFromHex(0x8FD3F4), ColorFromHex(0xFFF4C2), ColorFromHex(0x4EA66B),
     ColorFromHex(0x1F5B3A)},
    {ColorFromHex(0x5A1E3A), ColorFromHex(0xFF9A4D), ColorFromHex(0xFFD36E), ColorFromHex(0xB8572E),
     ColorFromHex(0x4A1B12)},
}};

Color Mix(Color a, Color b) { return Color((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1.0f); }

constexpr Color kInk = ColorFromHex(0x1B2233);
constexpr Color kCard = ColorFromHex(0xFFF8EC);
constexpr Color kGreen = ColorFromHex(0x37C24A);
constexpr Color kGrey = ColorFromHex(0x6B7280);
constexpr Color kBadge = ColorFromHex(0xFFC62E);

void Badge(engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pos) {
  engine::RectTransform* r = At("AdBadge", parent, anchor, pos, {74.0f, 40.0f});
  Rounded(r->gameObject(), kBadge);
  TextOf(r->gameObject(), "Text", host_texts::kAdTag, 26, kInk);
}

engine::Button* CloseCross(engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pos, float side,
                           std::function<void()> onClose) {
  engine::RectTransform* r = At("BtnClose", parent, anchor, pos, {side, side});
  auto* img = Plain(r->gameObject(), DiscSprite(), Color(0.05f, 0.06f, 0.1f, 0.75f));
  img->raycastTarget = true;
  for (float angle : {45.0f, -45.0f}) {
    engine::RectTransform* bar = At("Bar", r->gameObject(), {0.5f, 0.5f}, {0, 0}, {side * 0.55f, side * 0.12f});
    Plain(bar->gameObject(), nullptr, Color(1.0f));
    bar->transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
  }
  auto* b = r->gameObject().AddComponent<engine::Button>();
  b->targetGraphic = img;
  if (onClose) b->onClick.AddListener(std::move(onClose));
  return b;
}

// Ads that sit beside the game (banner, icon) are for fingers only: keys and pads keep
// riding the bike and moving through the game's own panels.
void PointerOnly(engine::GameObject& root) {
  // Reaches only the buttons that exist already, so a builder has to call this after making its
  // last one.
  for (engine::Selectable* s : root.GetComponentsInChildren<engine::Selectable>(true)) {
    s->navigation.mode = engine::Navigation::Mode::None;
  }
}

}  // namespace

// Where the two anchors meet, `size` is the rect's real size. Where they lie apart, `size` is
// added to the span between them, so a negative number leaves a margin: -80 across a parent 1180
// wide gives 1100.
engine::RectTransform* Rect(const char* name, engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->SetLayer(5);  // UI
  auto* r = go->AddComponent<engine::RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset) {
  // Half of the size change falls on each side: an inset of 10 gives -20, a margin of 10 all
  // round. A negative inset reaches beyond the parent, which the shadows use: -6 adds 12 in all on
  // each axis.
  return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

engine::Image* Rounded(engine::GameObject& go, engine::Color color, bool hits) {
  engine::Image* img = Plain(go, RoundedSprite(), color);
  img->type = engine::Image::Type::Sliced;
  img->raycastTarget = hits;
  return img;
}

engine::Text* TextOf(engine::GameObject& parent, const char* name, std::string_view key, int size, engine::Color color,
                     std::vector<std::string> args, engine::TextAnchor align) {
  engine::RectTransform* r = Fill(name, parent);
  auto* t = r->gameObject().AddComponent<engine::Text>();
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->fontStyle = engine::FontStyle::Bold;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Text may shrink to half its size but not below 10: 34 goes down to 17, while 16 stops at 10.
  t->ShrinkToFit(std::max(10, size / 2));
  t->raycastTarget = false;
  Localize(*t, std::string(key), std::move(args));
  return t;
}

engine::Button* MakeButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, engine::Color color, std::string_view captionKey, int fontSize,
                           std::function<void()> onClick) {
  engine::RectTransform* r = At(name, parent, anchor, pos, size);
  engine::GameObject& go = r->gameObject();
  // Base is the same shape at 70 percent brightness, set 8 units lower and created first, so a
  // darker rim shows under Body and the button looks raised.
  engine::RectTransform* under = Fill("Base", go);
  under->anchoredPosition = {0.0f, -8.0f};
  Rounded(under->gameObject(), Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a));
  engine::Image* body = Rounded(Fill("Body", go)->gameObject(), color, true);
  TextOf(go, "Text", captionKey, fontSize, Color(1.0f));
  auto* b = go.AddComponent<engine::Button>();
  b->targetGraphic = body;
  if (onClick) b->onClick.AddListener(std::move(onClick));
  return b;
}

void Poster(engine::GameObject& parent, int variant) {
  // The remainder keeps the index from 0 to 2: variants 1, 2, 3 and 4 give schemes 1, 2, 0 and 1,
  // so an ad rebuilt with the next number changes its colours.
  const Scheme& s = kSchemes[static_cast<size_t>(std::abs(variant)) % kSchemes.size()];
  engine::RectTransform* root = Fill("Poster", parent);
  // The hills below reach far outside the poster; without this mask they would spill over the card
  // and its text.
  root->gameObject().AddComponent<engine::RectMask2D>();
  engine::GameObject& p = root->gameObject();
  Plain(Rect("SkyTop", p, {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject(), nullptr, s.skyTop);
  Plain(Rect("SkyLow", p, {0, 0}, {1, 0.55f}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject(), nullptr, s.skyLow);
  // Sizes relative to the poster through anchors, so the same picture fills a banner
  // thumbnail and an interstitial alike.
  auto rel = [&](const char* name, glm::vec2 lo, glm::vec2 hi, const std::shared_ptr<engine::Sprite>& sprite,
                 Color c) { return Plain(Rect(name, p, lo, hi, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject(), sprite, c); };
  // A band between the two skies softens the horizon.
  rel("SkyMid", {0, 0.42f}, {1, 0.6f}, nullptr, Mix(s.skyTop, s.skyLow));
  rel("SunDisc", {0.58f, 0.30f}, {0.78f, 0.62f}, DiscSprite(), s.sun)->preserveAspect = true;
  // Each hill is a disc stretched by its anchors, with its centre under the poster's lower edge,
  // so only the cap shows. This one spans -0.9 to 0.55 in height: its centre lies at -0.175 and
  // its top just over half way up.
  rel("FarHill", {-0.3f, -0.9f}, {0.7f, 0.55f}, DiscSprite(), s.far);
  rel("FarHill2", {0.4f, -1.0f}, {1.4f, 0.45f}, DiscSprite(), s.far);
  rel("NearHill", {-0.6f, -1.6f}, {0.55f, 0.32f}, DiscSprite(), s.near);
  rel("Ramp", {0.2f, -1.2f}, {1.6f, 0.22f}, DiscSprite(), s.near);
  // The bike in the air over the gap, nose up.
  engine::RectTransform* bike = Rect("Bike", p, {0.44f, 0.52f}, {0.62f, 0.74f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bike->transform().SetLocalRotation(glm::angleAxis(glm::radians(14.0f), glm::vec3(0, 0, 1)));
  engine::GameObject& b = bike->gameObject();
  const Color dark = ColorFromHex(0x15122B);
  auto part = [&](const char* name, glm::vec2 lo, glm::vec2 hi, const std::shared_ptr<engine::Sprite>& sprite) {
    return Plain(Rect(name, b, lo, hi, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject(), sprite, dark);
  };
  part("RearWheel", {0.0f, 0.0f}, {0.34f, 0.45f}, RingSprite())->preserveAspect = true;
  part("FrontWheel", {0.66f, 0.0f}, {1.0f, 0.45f}, RingSprite())->preserveAspect = true;
  part("Frame", {0.17f, 0.25f}, {0.83f, 0.42f}, RoundedSprite());
  part("Rider", {0.36f, 0.42f}, {0.58f, 0.86f}, RoundedSprite());
  part("Helmet", {0.46f, 0.78f}, {0.64f, 1.0f}, DiscSprite())->preserveAspect = true;
}

void BuildBanner(engine::GameObject& root, int variant, std::function<void()> onClose,
                 std::function<void()> onDownload) {
  engine::RectTransform* shadow = Fill("Shadow", root, -6.0f);
  shadow->anchoredPosition = {0.0f, -8.0f};
  Rounded(shadow->gameObject(), Color(0.0f, 0.0f, 0.05f, 0.35f));
  // Body takes touches, so one that lands between the banner's buttons stops here instead of
  // reaching the game underneath.
  Rounded(Fill("Body", root)->gameObject(), kCard, true);
  // Laid out from the left edge in fixed widths: picture, two lines of text, the button.
  engine::RectTransform* thumb = Rect("Thumb", root, {0, 0}, {0, 1}, {0, 0.5f}, {12.0f, 0.0f}, {150.0f, -20.0f});
  Poster(thumb->gameObject(), variant);
  Badge(thumb->gameObject(), {0, 1}, {34.0f, -18.0f});
  // At the banner's width of 960 the columns fit with 20 units between them: the picture ends at
  // 12 + 150 = 162, the texts run from 182 to 682 and the button from 702 to 902.
  engine::RectTransform* title = Rect("Title", root, {0, 0.5f}, {0, 1}, {0, 0.5f}, {182.0f, -4.0f}, {500.0f, -8.0f});
  TextOf(title->gameObject(), "Text", host_texts::kBannerTitle, 34, kInk, {}, engine::TextAnchor::MiddleLeft);
  engine::RectTransform* line = Rect("Line", root, {0, 0}, {0, 0.5f}, {0, 0.5f}, {182.0f, 6.0f}, {500.0f, -8.0f});
  TextOf(line->gameObject(), "Text", host_texts::kBannerLine, 26, kGrey, {}, engine::TextAnchor::MiddleLeft);
  MakeButton(root, "BtnDownLoad", {1, 0.5f}, {-58.0f, 0.0f}, {200.0f, 76.0f}, kGreen, host_texts::kDownload, 32,
             std::move(onDownload));
  CloseCross(root, {1, 1}, {-4.0f, -4.0f}, 40.0f, std::move(onClose));
  PointerOnly(root);
}

void BuildInterstitial(engine::GameObject& root, std::string_view titleKey, std::string_view bodyKey, int variant,
                       std::function<void()> onClose, std::function<void()> onDownload) {
  // Dims the game and takes every touch while the ad is up.
  Plain(root, nullptr, Color(0.02f, 0.03f, 0.08f, 0.72f))->raycastTarget = true;
  engine::RectTransform* card = At("Card", root, {0.5f, 0.5f}, {0, 0}, kInterstitialCard);
  engine::GameObject& c = card->gameObject();
  engine::RectTransform* shadow = Fill("Shadow", c, -10.0f);
  shadow->anchoredPosition = {0.0f, -14.0f};
  Rounded(shadow->gameObject(), Color(0.0f, 0.0f, 0.05f, 0.4f));
  Rounded(Fill("Body", c)->gameObject(), kCard, true);
  engine::RectTransform* header = Rect("Header", c, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24.0f}, {-120.0f, 90.0f});
  TextOf(header->gameObject(), "Text", titleKey, 56, kInk);
  // On the 760 high card the picture is 760 - 330 = 430 high and sits 30 above centre, from 195 to
  // 625. That leaves room for the header (646 to 736) above it and the body line (62 to 142)
  // below.
  engine::RectTransform* poster = Rect("Picture", c, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30.0f}, {-80.0f, -330.0f});
  Poster(poster->gameObject(), variant);
  Badge(poster->gameObject(), {0, 1}, {52.0f, -30.0f});
  engine::RectTransform* body = Rect("Line", c, {0, 0}, {1, 0}, {0.5f, 0}, {-140.0f, 62.0f}, {-420.0f, 80.0f});
  TextOf(body->gameObject(), "Text", bodyKey, 40, kInk, {}, engine::TextAnchor::MiddleLeft);
  if (onDownload) {
    MakeButton(c, "BtnDownLoad", {1, 0}, {-44.0f, 44.0f}, {280.0f, 100.0f}, kGreen, host_texts::kDownload, 40,
               std::move(onDownload));
  }
  CloseCross(c, {1, 1}, {-18.0f, -18.0f}, 70.0f, std::move(onClose));
}

void BuildVideo(engine::GameObject& root, std::string_view titleKey, int variant, std::function<void()> onClose) {
  // A video covers the whole screen and takes every touch.
  Plain(root, nullptr, ColorFromHex(0x06070D))->raycastTarget = true;
  // A root of 1920 by 1080 gives a picture of 1760 by 820, from 120 to 940 in height, with the
  // header above it and the progress bar (50 to 76) below.
  engine::RectTransform* picture = Rect("Picture", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10.0f}, {-160.0f, -260.0f});
  Poster(picture->gameObject(), variant);
  Badge(picture->gameObject(), {0, 1}, {52.0f, -30.0f});
  engine::RectTransform* header = Rect("Header", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20.0f}, {-400.0f, 90.0f});
  TextOf(header->gameObject(), "Text", titleKey, 54, Color(1.0f));
  // AndroidSimOverlay::ShowVideo looks the text up by the path Countdown/Text and the bar by
  // Progress/Fill, so renaming one of these objects would leave the countdown or the bar standing
  // still while the video runs on.
  engine::RectTransform* pill = At("Countdown", root, {0, 1}, {250.0f, -65.0f}, {420.0f, 84.0f});
  Rounded(pill->gameObject(), Color(0.0f, 0.0f, 0.0f, 0.6f));
  TextOf(pill->gameObject(), "Text", host_texts::kVideoCountdown, 40, Color(1.0f), {"0"});
  engine::RectTransform* track = Rect("Progress", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50.0f}, {-160.0f, 26.0f});
  Rounded(track->gameObject(), Color(1.0f, 1.0f, 1.0f, 0.2f));
  // Starts with both anchors on the left edge and no width of its own; the overlay then moves
  // anchorMax.x from 0 to 1, and the fill grows with it.
  engine::RectTransform* fill = Rect("Fill", track->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  Rounded(fill->gameObject(), kBadge);
  CloseCross(root, {1, 1}, {-70.0f, -65.0f}, 84.0f, std::move(onClose));
}

void BuildIcon(engine::GameObject& root, int variant, std::function<void()> onClose, std::function<void()> onDownload) {
  engine::RectTransform* shadow = Fill("Shadow", root, -4.0f);
  shadow->anchoredPosition = {0.0f, -6.0f};
  Rounded(shadow->gameObject(), Color(0.0f, 0.0f, 0.05f, 0.35f));
  Rounded(Fill("Body", root)->gameObject(), kCard, true);
  // The whole tile is the ad: a touch anywhere but the cross opens it.
  engine::RectTransform* tile = Rect("BtnDownLoad", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16.0f, -16.0f});
  engine::RectTransform* pic = Rect("Picture", tile->gameObject(), {0, 0.3f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Poster(pic->gameObject(), variant);
  engine::RectTransform* caption = Rect("Caption", tile->gameObject(), {0, 0}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  TextOf(caption->gameObject(), "Text", host_texts::kIconCaption, 28, kInk);
  // An image with no opacity gives the tile a surface to hit: the poster and the caption take no
  // touches themselves, and the button is meant to cover the whole tile.
  auto* hit = Plain(tile->gameObject(), nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  hit->raycastTarget = true;
  auto* b = tile->gameObject().AddComponent<engine::Button>();
  b->targetGraphic = hit;
  if (onDownload) b->onClick.AddListener(std::move(onDownload));
  // Badge and cross come after the tile and so lie over it: the cross takes its own touches, while
  // the badge lets them fall through to the tile.
  Badge(root, {0, 1}, {40.0f, -24.0f});
  CloseCross(root, {1, 1}, {-4.0f, -4.0f}, 36.0f, std::move(onClose));
  PointerOnly(root);
}

}  // namespace ad_art
