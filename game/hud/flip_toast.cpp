/*
 * Watches the game-wide flip counter and, when it has risen since the last frame, plays a short
 * popup on the label. Showing sets age_ to zero, Update then ages it and applies the look for that
 * age, and a negative age_ means idle.
 */
#include "game/hud/flip_toast.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/global_values_manager.h"

#include <algorithm>

FlipToast::Look FlipToast::LookAt(float t) {
  Look look;
  const float pop = std::clamp(t / kPopSeconds, 0.0f, 1.0f);
  look.scale = kPopScale + (1.0f - kPopScale) * pop;
  // Opaque up to 0.8 s, then a straight fade to nothing at 1.2 s: at t = 1.0 alpha is 1 - 0.2 /
  // 0.4 = 0.5.
  look.alpha = t <= kFadeFrom ? 1.0f : std::clamp(1.0f - (t - kFadeFrom) / (kShowSeconds - kFadeFrom), 0.0f, 1.0f);
  look.rise = kRise * std::clamp(t / kShowSeconds, 0.0f, 1.0f);
  return look;
}

void FlipToast::OnEnable() {
  // Flips counted while the HUD was away (none can be) are not announced late.
  seen_ = GlobalValuesManager::flips;
  Hide();
}

void FlipToast::Show() {
  age_ = 0.0f;
  // The label carries its own text, in the player's language.
  if (engine::Text* t = text.Get()) t->gameObject().SetActive(true);
}

void FlipToast::Hide() {
  age_ = -1.0f;
  if (engine::Text* t = text.Get()) t->gameObject().SetActive(false);
}

void FlipToast::Update() {
  const int flips = GlobalValuesManager::flips;
  // Two flips in one frame give one popup, and a flip during a popup restarts it from age zero.
  if (flips > seen_) Show();
  seen_ = flips;
  if (age_ < 0.0f) return;
  age_ += engine::Time::deltaTime();
  if (age_ >= kShowSeconds) {
    Hide();
    return;
  }
  engine::Text* t = text.Get();
  if (!t) return;
  const Look look = LookAt(age_);
  t->transform().SetLocalScale({look.scale, look.scale, 1.0f});
  t->color.a = look.alpha;
  if (auto* rect = t->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0.0f, look.rise};
}
