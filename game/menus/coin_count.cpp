#include "game/menus/coin_count.h"

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

#include <charconv>
#include <string>

namespace coin_count {

int Shown(const engine::Text& text, int fallback) {
  int value = 0;
  const char* begin = text.text.data();
  const char* end = begin + text.text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end ? value : fallback;
}

engine::TweenPtr CountTo(engine::Text& text, int to, float seconds, float delay) {
  engine::Text* t = &text;
  // The start is read when the count begins, so a count queued behind another starts
  // where that one ended.
  auto tween = engine::Tweens::To([t, to] { return Shown(*t, to); }, [t](int v) { t->text = std::to_string(v); },
                                  to, seconds, t);
  if (delay > 0.0f) tween->SetDelay(delay);
  return tween;
}

}  // namespace coin_count
