#include "content/scenes/ui_kit.h"

#include "engine/render/procedural_art.h"
#include "engine/ui/canvas.h"

namespace content::scenes::ui {

const std::shared_ptr<engine::Sprite>& RoundedSprite() {
  static const auto sprite =
      engine::Sprite::FromBitmap(engine::art::RoundedRect(96, 30.0f), 100.0f, glm::vec2(0.5f), glm::vec4(32.0f));
  return sprite;
}

const std::shared_ptr<engine::Sprite>& ShadowSprite() {
  static const auto sprite = engine::Sprite::FromBitmap(engine::art::SoftShadow(96, 30.0f, 18.0f), 100.0f,
                                                        glm::vec2(0.5f), glm::vec4(66.0f));
  return sprite;
}

const std::shared_ptr<engine::Sprite>& DiscSprite() {
  static const auto sprite = engine::Sprite::FromBitmap(engine::art::Disc(128));
  return sprite;
}

const std::shared_ptr<engine::Sprite>& RingSprite() {
  static const auto sprite = engine::Sprite::FromBitmap(engine::art::Ring(128, 14.0f));
  return sprite;
}

engine::GameObject* MakeCanvas(const char* name, engine::Transform* parent, int sortingOrder) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->SetLayer(5);  // UI
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 0.5f;
  return go;
}

engine::RectTransform* Rect(const char* name, engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->SetLayer(5);
  auto* r = go->AddComponent<engine::RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset) {
  return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

engine::Image* RoundedImage(engine::GameObject& go, engine::Color color, float pixelsPerUnitMultiplier) {
  auto* img = go.AddComponent<engine::Image>();
  img->sprite = RoundedSprite();
  img->type = engine::Image::Type::Sliced;
  img->pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
  img->color = color;
  return img;
}

engine::Image* Panel(engine::GameObject& go, engine::Color color, float shadowAlpha) {
  if (shadowAlpha > 0.0f) {
    // Behind the body (first sibling), a little lower, reaching past its edges.
    engine::RectTransform* s = Rect("Shadow", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {60, 60});
    auto* si = s->gameObject().AddComponent<engine::Image>();
    si->sprite = ShadowSprite();
    si->type = engine::Image::Type::Sliced;
    si->color = engine::Color(0.0f, 0.0f, 0.05f, shadowAlpha);
    si->raycastTarget = false;
  }
  engine::RectTransform* body = Fill("Body", go);
  return RoundedImage(body->gameObject(), color);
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
  t->raycastTarget = false;
  if (shadow) {
    auto* s = r->gameObject().AddComponent<engine::Shadow>();
    s->effectColor = engine::Color(0.05f, 0.03f, 0.15f, 0.45f);
    s->effectDistance = {3.0f, -4.0f};
  }
  return t;
}

engine::Button* MakeButton(engine::GameObject& parent, const char* name, const char* caption, engine::Color color,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize) {
  engine::RectTransform* r = Rect(name, parent, anchor, anchor, anchor, pos, size);
  engine::Image* body = Panel(r->gameObject(), color, 0.45f);
  // A lighter band along the top gives the button some body.
  engine::RectTransform* shine = Rect("Shine", body->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 1}, {0, -8}, {-28, -14});
  RoundedImage(shine->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.16f))->raycastTarget = false;
  Label(r->gameObject(), "Text", caption, fontSize, engine::TextAnchor::MiddleCenter, engine::Color(1.0f), true, true);
  // Presses land on the body and climb to the button on the named object.
  auto* button = r->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = body;
  return button;
}

engine::Slider* MakeProgressBar(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                                glm::vec2 size, engine::Color track, engine::Color fill) {
  engine::RectTransform* root = Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, size);
  engine::Image* back = RoundedImage(root->gameObject(), track, 1.6f);
  back->raycastTarget = false;
  engine::RectTransform* area = Fill("Fill Area", root->gameObject(), 6.0f);
  engine::RectTransform* fillRect = Rect("Fill", area->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  engine::Image* fi = RoundedImage(fillRect->gameObject(), fill, 2.0f);
  fi->raycastTarget = false;
  auto* slider = root->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fillRect;
  slider->targetGraphic = back;
  // A bar the player cannot drag; keep it at its own colours rather than greyed out.
  slider->interactable = false;
  slider->colors.disabledColor = engine::Color(1.0f);
  slider->SetValueWithoutNotify(0.0f);
  return slider;
}

}  // namespace content::scenes::ui
