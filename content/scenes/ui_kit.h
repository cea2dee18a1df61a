#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

// Small builders for the code-drawn screens: rectangles, rounded panels, labels, buttons
// and a loading bar, all in canvas units of a 1920×1080 reference screen.
namespace content::scenes::ui {

// Shared sprites, drawn once per run.
const std::shared_ptr<engine::Sprite>& RoundedSprite();
const std::shared_ptr<engine::Sprite>& ShadowSprite();
const std::shared_ptr<engine::Sprite>& DiscSprite();
const std::shared_ptr<engine::Sprite>& RingSprite();

// A root object with a screen canvas scaled for a landscape phone.
engine::GameObject* MakeCanvas(const char* name, engine::Transform* parent, int sortingOrder = 0);

engine::RectTransform* Rect(const char* name, engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
// Fills the parent, `inset` units in from every edge.
engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset = 0.0f);

// A 9-sliced rounded image on `go` itself, tinted `color`.
engine::Image* RoundedImage(engine::GameObject& go, engine::Color color, float pixelsPerUnitMultiplier = 1.0f);
// A rounded panel under `go`: a soft shadow behind it ("Shadow") and the body ("Body").
engine::Image* Panel(engine::GameObject& go, engine::Color color, float shadowAlpha = 0.4f);

engine::Text* Label(engine::GameObject& parent, const char* name, std::string text, int size, engine::TextAnchor align,
                    engine::Color color, bool bold = false, bool shadow = false);

// A rounded button `name` under `parent` with a bold caption. The button sits on the named
// object (so input scripts tap it by its path); the image it tints is its child "Body".
engine::Button* MakeButton(engine::GameObject& parent, const char* name, const char* caption, engine::Color color,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize);

// A loading bar: a rounded track with a fill that follows the value. It shows progress
// only; pointers pass through it.
engine::Slider* MakeProgressBar(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                                glm::vec2 size, engine::Color track, engine::Color fill);

}  // namespace content::scenes::ui
