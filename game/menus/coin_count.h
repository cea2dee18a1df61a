#pragma once

#include "engine/tween/tween.h"

namespace engine {
class Text;
}

// Coin counters that count: the number shown runs to its new value while the balance
// itself has changed at once.
namespace coin_count {

// The whole number `text` shows now; `fallback` when it shows none.
int Shown(const engine::Text& text, int fallback);
// Counts the number in `text` from what it shows to `to` over `seconds`, after `delay`
// seconds, writing every whole number on the way. Dies with the text.
engine::TweenPtr CountTo(engine::Text& text, int to, float seconds, float delay = 0.0f);

}  // namespace coin_count
