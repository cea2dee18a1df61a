#pragma once

#include "content/ui/ui_build.h"
#include "engine/ui/slider.h"

// What the code-drawn start-up screens (the loading screen, the main menu) add to the
// shared UI builders: a panel with its shadow, a captioned button, and a loading bar.
namespace content::scenes::ui {

using content::ui::Fill;
using content::ui::Label;
using content::ui::TextLabel;
using content::ui::MakeCanvas;
using content::ui::Rect;

// A rounded panel under `go`: a soft shadow behind it ("Shadow") and the body ("Body").
engine::Image* Panel(engine::GameObject& go, engine::Color color, float shadowAlpha = 0.4f);

// A rounded button `name` under `parent` with a bold caption, the text `captionKey` of the
// tables. The button sits on the named object (so input scripts tap it by its path); the
// image it tints is its child "Body".
engine::Button* MakeButton(engine::GameObject& parent, const char* name, const char* captionKey, engine::Color color,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize);

// The player's coins in a card's top left corner, "CoinBar" with the count in "CoinText"
// (returned, for the panel to keep up to date).
engine::Text* CardCoinBar(engine::GameObject& card);

// A loading bar: a rounded track with a fill that follows the value. It shows progress
// only; pointers pass through it.
engine::Slider* MakeProgressBar(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                                glm::vec2 size, engine::Color track, engine::Color fill);

}  // namespace content::scenes::ui
