#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// The look of the host's ads, drawn from code, shared by the phone host's overlays and the
// editor's imitation widgets. Sizes are canvas units of the 1920×1080 reference screen.
// Buttons sit on objects named "BtnClose" and "BtnDownLoad", as the widgets' click
// handlers expect and input scripts tap them.
namespace ad_art {

// A banner across the top of the screen, clear of the bottom row of buttons the game's
// panels keep there.
inline constexpr glm::vec2 kBannerSize{960.0f, 120.0f};
inline constexpr glm::vec2 kIconSize{170.0f, 200.0f};
inline constexpr glm::vec2 kInterstitialCard{1180.0f, 760.0f};

/// A UI object with a rect on the UI layer.
engine::RectTransform* Rect(const char* name, engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
engine::RectTransform* Fill(const char* name, engine::GameObject& parent, float inset = 0.0f);
/// A rounded rectangle picture; `hits` takes touches.
engine::Image* Rounded(engine::GameObject& go, engine::Color color, bool hits = false);
/// A text of the tables, in the player's language, shrinking to fit its rect.
engine::Text* TextOf(engine::GameObject& parent, const char* name, std::string_view key, int size,
                     engine::Color color, std::vector<std::string> args = {},
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button* MakeButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, engine::Color color, std::string_view captionKey, int fontSize,
                           std::function<void()> onClick);

/// The ad's own picture: a sunset over a ramp with a bike in the air; `variant` changes
/// its colours so a refreshed ad looks new.
void Poster(engine::GameObject& parent, int variant);

/// A banner strip filling `root`: poster thumbnail, headline, call to action, close.
void BuildBanner(engine::GameObject& root, int variant, std::function<void()> onClose,
                 std::function<void()> onDownload);
/// A centred card over a dimmed screen filling `root`: header, poster, body line, the
/// close cross and (when `onDownload` is set) the call to action.
void BuildInterstitial(engine::GameObject& root, std::string_view titleKey, std::string_view bodyKey, int variant,
                       std::function<void()> onClose, std::function<void()> onDownload);
/// A full-screen video filling `root`: header, picture, the countdown pill ("Countdown",
/// its text the child "Text"), a progress bar ("Progress/Fill") and the close cross.
void BuildVideo(engine::GameObject& root, std::string_view titleKey, int variant, std::function<void()> onClose);
/// An icon tile filling `root`.
void BuildIcon(engine::GameObject& root, int variant, std::function<void()> onClose, std::function<void()> onDownload);

}  // namespace ad_art
