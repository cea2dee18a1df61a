#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Builders for the HUD and panel templates, in canvas units of the 1920×1080 reference
// screen the level canvas scales from.
namespace content::ui {

namespace palette {
inline constexpr engine::Color kInk = engine::ColorFromHex(0x1B2233);
inline constexpr engine::Color kHudGlass = engine::ColorFromHex(0x10182A, 0.55f);
inline constexpr engine::Color kCard = engine::ColorFromHex(0xFFF8EC);
inline constexpr engine::Color kCardHeader = engine::ColorFromHex(0xFF8A2B);
inline constexpr engine::Color kGreen = engine::ColorFromHex(0x37C24A);
inline constexpr engine::Color kRed = engine::ColorFromHex(0xEF4B3F);
inline constexpr engine::Color kBlue = engine::ColorFromHex(0x2E8FEA);
inline constexpr engine::Color kOrange = engine::ColorFromHex(0xFF9A1F);
inline constexpr engine::Color kPurple = engine::ColorFromHex(0x8A4DEB);
inline constexpr engine::Color kGold = engine::ColorFromHex(0xFFC62E);
inline constexpr engine::Color kWhite{1.0f};
}  // namespace palette

// A root object (layer 5) with a screen canvas laid out for a landscape phone: 1920×1080
// reference units, other screens scaled between width and height.
engine::GameObject* MakeCanvas(const char* name, engine::Transform* parent, int sortingOrder = 0);

// A UI object on layer 5 with a rect. Anchors and pivot as in the layout model.
engine::RectTransform* Rect(const char* name, engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
// Anchored at one point (anchor = pivot), the usual case.
engine::RectTransform* At(const char* name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// Fills the parent, `inset` units in from each edge.
engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset = 0.0f);

// A picture on `go`; sliced for the rounded sprite.
engine::Image* Img(engine::GameObject& go, const std::shared_ptr<engine::Sprite>& sprite, engine::Color color,
                   bool hits = false);
engine::Image* RoundedImg(engine::GameObject& go, engine::Color color, float cornerScale = 1.0f, bool hits = false);
// A soft shadow behind `go`'s rect (a first child), `drop` units lower.
void DropShadow(engine::GameObject& go, float alpha = 0.4f, float drop = 12.0f, float spread = 60.0f);

// A text filling `parent`, on one line. It shrinks (down to half its size) rather than
// run out of its box, so a longer translation or a bigger number still fits.
engine::Text* Label(engine::GameObject& parent, const char* name, std::string text, int size, engine::TextAnchor align,
                    engine::Color color, bool bold = true, bool shadow = true);
// The same for a text from the tables: `key` in the player's language, following it.
engine::Text* TextLabel(engine::GameObject& parent, const char* name, std::string_view key, int size,
                        engine::TextAnchor align, engine::Color color, bool bold = true, bool shadow = true,
                        std::vector<std::string> args = {});
// A text that may take several lines: it wraps between words first and shrinks after.
engine::Text* WrapLines(engine::Text* text);

// A rounded button with an icon and/or a caption, pressed through its child "Body".
struct ButtonStyle {
  engine::Color color = palette::kGreen;
  std::shared_ptr<engine::Sprite> icon;
  float iconSize = 0.0f;  // 0: 62% of the button's height
  const char* captionKey = nullptr;  // a text of the tables
  int fontSize = 46;
  bool round = false;  // a disc instead of a rounded rectangle
};
inline ButtonStyle IconStyle(engine::Color color, std::shared_ptr<engine::Sprite> icon, float iconSize = 0.0f,
                             bool round = false) {
  ButtonStyle s;
  s.color = color;
  s.icon = std::move(icon);
  s.iconSize = iconSize;
  s.round = round;
  return s;
}
inline ButtonStyle CaptionStyle(engine::Color color, const char* captionKey, int fontSize, bool round = false) {
  ButtonStyle s;
  s.color = color;
  s.captionKey = captionKey;
  s.fontSize = fontSize;
  s.round = round;
  return s;
}
// Colour only: the caller adds what goes on it.
inline ButtonStyle PlainStyle(engine::Color color) {
  ButtonStyle s;
  s.color = color;
  return s;
}
engine::Button* MakeButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, const ButtonStyle& style, std::function<void()> onClick);

// Room for a caption on an icon button: moves its "Icon" left to `iconX` and returns a
// "Caption" rect filling the button, `narrower` units narrower and `captionX` to the right.
engine::RectTransform* CaptionBesideIcon(engine::Button& button, float iconX, float captionX, float narrower);

// A bold centred text of the tables filling `parent`.
engine::Text* Caption(engine::GameObject& parent, const char* name, std::string_view key, int size, engine::Color color,
                      bool shadow = true);
// The centred card of a panel: shadow, cream body, coloured header with the title `titleKey`.
engine::GameObject& Card(engine::GameObject& panel, glm::vec2 size, const char* titleKey);
// The red round cross in a card's top right corner, "CloseBtn", where every card keeps it.
engine::Button* CardCloseButton(engine::GameObject& card, std::function<void()> onClick);
// A full-screen panel root under `canvas` that dims the game and takes every touch.
engine::RectTransform* DimmedPanel(engine::GameObject& canvas, const char* name);

}  // namespace content::ui
