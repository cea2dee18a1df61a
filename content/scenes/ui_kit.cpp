/*
 * Assembles the small widgets shared by the code-drawn screens from rectangles, rounded images and
 * labels. Creation order matters throughout, since later siblings draw over earlier ones. Each
 * builder returns the component that callers go on to change or wire up, not the object that holds
 * it.
 */
#include "content/scenes/ui_kit.h"

#include "content/ui/ui_art.h"

namespace content::scenes::ui {

using content::ui::RoundedImg;

engine::Image* Panel(engine::GameObject& go, engine::Color color, float shadowAlpha) {
  // Behind the body (first sibling), a little lower, reaching past its edges.
  if (shadowAlpha > 0.0f) content::ui::DropShadow(go, shadowAlpha, 10.0f, 60.0f);
  engine::RectTransform* body = Fill("Body", go);
  // The body takes pointer hits, so a panel also stops presses from reaching what lies behind it.
  return RoundedImg(body->gameObject(), color, 1.0f, /*hits=*/true);
}

engine::Button* MakeButton(engine::GameObject& parent, const char* name, const char* captionKey, engine::Color color,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize) {
  // The anchor doubles as the pivot, so pos is measured from the matching point of the button
  // itself: with {1, 0}, its bottom right corner is offset from the parent's.
  engine::RectTransform* r = Rect(name, parent, anchor, anchor, anchor, pos, size);
  engine::Image* body = Panel(r->gameObject(), color, 0.45f);
  // A lighter band along the top gives the button some body.
  engine::RectTransform* shine = Rect("Shine", body->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 1}, {0, -8}, {-28, -14});
  // The band stretches over the upper half of the body, less its margins: on a body of 480 by 170
  // it is 452 wide and 85 - 14 = 71 high, starting 8 below the top.
  RoundedImg(shine->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.16f));
  engine::RectTransform* caption = Fill("Caption", r->gameObject(), 20.0f);
  TextLabel(caption->gameObject(), "Text", captionKey, fontSize, engine::TextAnchor::MiddleCenter, engine::Color(1.0f),
            true, true);
  // Presses land on the body and climb to the button on the named object.
  auto* button = r->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = body;
  return button;
}

engine::Text* CardCoinBar(engine::GameObject& card) {
  engine::RectTransform* coins = content::ui::At("CoinBar", card, {0.0f, 1.0f}, {40.0f, -28.0f}, {300.0f, 94.0f});
  Panel(coins->gameObject(), engine::ColorFromHex(0x17243F, 0.82f), 0.2f);
  engine::RectTransform* coinIcon = Rect("CoinIcon", coins->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0},
                                         {70, 70});
  content::ui::Img(coinIcon->gameObject(), content::ui::art::Coin(), engine::Color(1.0f));
  // Stretched over the bar, then narrowed by 110 and shifted by 40: in the width of 300 the count
  // runs from 95 to 285, clear of the coin, which ends at 80.
  engine::RectTransform* amount = Rect("CoinText", coins->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0},
                                       {-110, 0});
  return Label(amount->gameObject(), "Text", "0", 50, engine::TextAnchor::MiddleRight, content::ui::palette::kWhite,
               true, false);
}

engine::Slider* MakeProgressBar(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                                glm::vec2 size, engine::Color track, engine::Color fill) {
  // The pivot is always the centre here, whatever the anchor, unlike in MakeButton.
  engine::RectTransform* root = Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, size);
  engine::Image* back = RoundedImg(root->gameObject(), track, 1.0f / 1.6f);
  // The inset of 6 leaves a rim of the track visible around a full bar.
  engine::RectTransform* area = Fill("Fill Area", root->gameObject(), 6.0f);
  engine::RectTransform* fillRect = Rect("Fill", area->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  RoundedImg(fillRect->gameObject(), fill, 1.0f / 2.0f);
  auto* slider = root->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fillRect;
  slider->targetGraphic = back;
  // A bar the player cannot drag; keep it at its own colours rather than greyed out.
  slider->interactable = false;
  slider->colors.disabledColor = engine::Color(1.0f);
  // Callers may set another range afterwards; 0 stays valid as long as it lies within it.
  slider->SetValueWithoutNotify(0.0f);
  return slider;
}

}  // namespace content::scenes::ui
