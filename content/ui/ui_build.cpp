/*
 * Assembles UI objects in code, from bare rects up to finished buttons, cards and panels. Rect
 * creates the object, At and Fill choose its anchors, and Img, RoundedImg and Label put a graphic
 * on it; MakeButton, Card and DimmedPanel are compositions of these. Children are made from back
 * to front, so the order of calls inside a builder is also its drawing order. Images ignore
 * touches unless `hits` is passed as true, which leaves one deliberate touch target per button or
 * panel.
 */
#include "content/ui/ui_build.h"

#include "content/ui/ui_art.h"
#include "engine/ui/canvas.h"
#include "game/settings/player_settings.h"
#include "game/texts/localized_text.h"

#include <algorithm>

namespace content::ui {

engine::GameObject* MakeCanvas(const char* name, engine::Transform* parent, int sortingOrder) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->SetLayer(5);  // UI
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 0.5f;
  // The setting is a percentage, so 125 becomes 1.25. It is read once, while the canvas is built;
  // nothing here follows a later change.
  scaler->userScale = static_cast<float>(settings::Current().uiScale) / 100.0f;
  return go;
}

// `size` goes straight into sizeDelta, so its meaning depends on the anchors: where they coincide
// it is the real size, where they are apart it is added to the span between them, and a negative
// value makes the rect smaller than that span.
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

engine::RectTransform* At(const char* name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size) {
  return Rect(name, parent, anchor, anchor, anchor, pos, size);
}

engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset) {
  // The inset counts twice because sizeDelta covers both sides: 10 gives -20, or 10 units off each
  // edge around the centred pivot. A negative inset reaches past the parent, as the round button's
  // shadow does.
  return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

engine::Image* Img(engine::GameObject& go, const std::shared_ptr<engine::Sprite>& sprite, engine::Color color,
                   bool hits) {
  auto* img = go.AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  img->raycastTarget = hits;
  return img;
}

// `cornerScale` is a divisor and must not be zero. Card's 1.6 gives a multiplier of 0.625 and
// larger corners; the button shine's 0.8 gives 1.25 and tighter ones.
engine::Image* RoundedImg(engine::GameObject& go, engine::Color color, float cornerScale, bool hits) {
  engine::Image* img = Img(go, art::Rounded(), color, hits);
  img->type = engine::Image::Type::Sliced;
  // Larger multipliers give smaller corners.
  img->pixelsPerUnitMultiplier = 1.0f / cornerScale;
  return img;
}

void DropShadow(engine::GameObject& go, float alpha, float drop, float spread) {
  // `spread` is shared by both sides. With spread 56 and drop 14 the shadow reaches 28 units past
  // the left and right edges, 14 above the top and 42 below the bottom. Call this before adding
  // other children, and paint the body as a later child, or the shadow ends up in front.
  engine::RectTransform* s = Rect("Shadow", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -drop}, {spread, spread});
  engine::Image* img = Img(s->gameObject(), art::Shadow(), engine::Color(0.0f, 0.0f, 0.05f, alpha));
  img->type = engine::Image::Type::Sliced;
}

engine::Text* Label(engine::GameObject& parent, const char* name, std::string text, int size, engine::TextAnchor align,
                    engine::Color color, bool bold, bool shadow) {
  engine::RectTransform* r = Fill(name, parent);
  auto* t = r->gameObject().AddComponent<engine::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // The floor is half the size but at least 10: a size of 76 may shrink to 38, a size of 15 stops
  // at 10 instead of 7.
  t->ShrinkToFit(std::max(10, size / 2));
  // The label covers its whole parent, so taking touches here would keep them from the button body
  // behind it.
  t->raycastTarget = false;
  if (shadow) {
    auto* s = r->gameObject().AddComponent<engine::Shadow>();
    s->effectColor = engine::Color(0.03f, 0.03f, 0.1f, 0.5f);
    s->effectDistance = {3.0f, -4.0f};
  }
  return t;
}

engine::Text* TextLabel(engine::GameObject& parent, const char* name, std::string_view key, int size,
                        engine::TextAnchor align, engine::Color color, bool bold, bool shadow,
                        std::vector<std::string> args) {
  engine::Text* t = Label(parent, name, "", size, align, color, bold, shadow);
  Localize(*t, std::string(key), std::move(args));
  return t;
}

// Undoes the one-line overflow set by Label, but leaves its shrink floor in place. It changes and
// returns the same object, so it can be put around a Label or TextLabel call.
engine::Text* WrapLines(engine::Text* text) {
  text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  text->lineSpacing = 1.05f;
  return text;
}

engine::Button* MakeButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, const ButtonStyle& style, std::function<void()> onClick) {
  engine::RectTransform* r = At(name, parent, anchor, pos, size);
  engine::GameObject& go = r->gameObject();
  // Each colour channel drops to 72% while alpha stays, so a translucent style keeps a translucent
  // base.
  const engine::Color base(style.color.r * 0.72f, style.color.g * 0.72f, style.color.b * 0.72f, style.color.a);
  if (style.round) {
    // The margin follows the width alone: a 110-unit disc gets a glow reaching 17.6 units past
    // every edge.
    engine::RectTransform* shadow = Fill("Shadow", go, -0.16f * size.x);
    shadow->anchoredPosition = {0.0f, -10.0f};
    Img(shadow->gameObject(), art::SoftGlow(), engine::Color(0.0f, 0.0f, 0.05f, 0.5f));
  } else {
    DropShadow(go, 0.45f, 14.0f, 56.0f);
  }
  // A darker copy a little lower makes the button stand up off the panel.
  engine::RectTransform* under = Fill("Base", go);
  under->anchoredPosition = {0.0f, -9.0f};
  if (style.round) {
    Img(under->gameObject(), art::Disc(), base);
  } else {
    RoundedImg(under->gameObject(), base);
  }
  engine::RectTransform* body = Fill("Body", go);
  // This is the only image of the button that takes touches. Shadow, base, shine and icon all
  // leave `hits` at false.
  engine::Image* bodyImg = style.round ? Img(body->gameObject(), art::Disc(), style.color, true)
                                       : RoundedImg(body->gameObject(), style.color, 1.0f, true);
  // A light band over the upper half catches the light.
  if (!style.round) {
    // The band starts at 52% of the height and is then trimmed: on a body 100 units high it runs
    // from 56 to 92, with 13 units free at either side.
    engine::RectTransform* shine =
        Rect("Shine", body->gameObject(), {0, 0.52f}, {1, 1}, {0.5f, 1}, {0, -8}, {-26, -12});
    RoundedImg(shine->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.18f), 0.8f);
  } else {
    engine::RectTransform* shine = Rect("Shine", body->gameObject(), {0.18f, 0.5f}, {0.82f, 0.92f}, {0.5f, 0.5f},
                                        {0, 0}, {0, 0});
    Img(shine->gameObject(), art::SoftGlow(), engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
  }
  const bool both = style.icon && style.captionKey;
  if (style.icon) {
    const float side = style.iconSize > 0.0f ? style.iconSize : size.y * 0.62f;
    // Positions count from the button's centre. On a 300×100 button with the default icon size,
    // side is 62 and x is -150 + 31 + 30 = -89, which leaves 30 units between the button's left
    // edge and the icon. An icon without a caption stays centred.
    const glm::vec2 at = both ? glm::vec2(-size.x * 0.5f + side * 0.5f + 30.0f, 0.0f) : glm::vec2(0.0f);
    engine::RectTransform* icon = At("Icon", go, {0.5f, 0.5f}, at, {side, side});
    Img(icon->gameObject(), style.icon, palette::kWhite);
  }
  if (style.captionKey) {
    engine::Text* t =
        TextLabel(go, "Text", style.captionKey, style.fontSize, engine::TextAnchor::MiddleCenter, palette::kWhite);
    if (both) {
      auto* tr = t->GetComponent<engine::RectTransform>();
      // Must match the icon's side computed above. In the same 300×100 case the caption's box
      // starts at 62 + 30 = 92, exactly where the icon ends, and the text is centred in what
      // remains.
      const float side = style.iconSize > 0.0f ? style.iconSize : size.y * 0.62f;
      tr->SetOffsetMin({side + 30.0f, 0.0f});
    }
  }
  auto* button = go.AddComponent<engine::Button>();
  button->targetGraphic = bodyImg;
  // An empty function is not registered, since calling an empty std::function throws. Such a
  // button has no listener until the caller adds one.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::Text* Caption(engine::GameObject& parent, const char* name, std::string_view key, int size, engine::Color color,
                      bool shadow) {
  return TextLabel(parent, name, key, size, engine::TextAnchor::MiddleCenter, color, true, shadow);
}

// The centred card: shadow, cream body, coloured header with the title.
engine::Button* CardCloseButton(engine::GameObject& card, std::function<void()> onClick) {
  // Anchor and pivot are both the top right corner, so the disc's edges lie 10 units inside the
  // card's top and right edges.
  return MakeButton(card, "CloseBtn", {1.0f, 1.0f}, {-10.0f, -10.0f}, {110.0f, 110.0f},
                    IconStyle(palette::kRed, art::CloseIcon(), 56.0f, true), std::move(onClick));
}

// Returns the card object itself, so what the caller adds lies over the body and header. The
// header hangs from the top edge and takes the upper 150 units whatever the card's height.
engine::GameObject& Card(engine::GameObject& panel, glm::vec2 size, const char* titleKey) {
  engine::RectTransform* card = At("Card", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  DropShadow(card->gameObject(), 0.5f, 18.0f, 80.0f);
  // Catches touches that miss the buttons, so they do not reach the HUD underneath.
  RoundedImg(Fill("Body", card->gameObject())->gameObject(), palette::kCard, 1.6f, true);
  engine::RectTransform* header = Rect("Header", card->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
  RoundedImg(header->gameObject(), palette::kCardHeader, 1.6f);
  // Squares off the header's lower corners where it meets the body.
  engine::RectTransform* seam = Rect("Seam", header->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
  // Without a sprite the image is a plain square-cornered block, which is what hides the rounding.
  Img(seam->gameObject(), nullptr, palette::kCardHeader);
  // Clear of the rounded corners, where a close button may sit.
  engine::RectTransform* title = Fill("Title", header->gameObject());
  title->sizeDelta = {-160.0f, 0.0f};
  Caption(title->gameObject(), "Text", titleKey, 76, palette::kWhite);
  return card->gameObject();
}

// A full-screen panel root under `canvas`.
engine::RectTransform* DimmedPanel(engine::GameObject& canvas, const char* name) {
  engine::RectTransform* root = Fill(name, canvas);
  // Dims the game and takes every touch while the panel is up.
  Img(root->gameObject(), nullptr, engine::Color(0.02f, 0.03f, 0.08f, 0.6f), true);
  return root;
}

// `iconX` counts from the button's centre, where MakeButton anchors the icon; without an icon only
// the caption rect is made. `narrower` is split over both sides: on a 300-unit button, captionX 40
// and narrower 80 give a box from 80 to 300. The rect comes back empty for the caller to fill.
engine::RectTransform* CaptionBesideIcon(engine::Button& button, float iconX, float captionX, float narrower) {
  if (engine::Transform* icon = button.transform().Find("Icon")) {
    icon->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {iconX, 0.0f};
  }
  return Rect("Caption", button.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {captionX, 0.0f}, {-narrower, 0.0f});
}

}  // namespace content::ui
