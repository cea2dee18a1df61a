/*
 * Moves a rect up and down from the height it had on waking, at a size and pace set by the place
 * digit in the animator's state name. A state without a digit from 1 to 5 hops as fifth place.
 */
#include "content/race/cheer_bob.h"

#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <string_view>

void CheerBob::Awake() {
  if (auto* r = GetComponent<engine::RectTransform>()) rest_ = r->anchoredPosition.y;
}

void CheerBob::Update() {
  auto* r = GetComponent<engine::RectTransform>();
  auto* a = GetComponent<engine::Animator>();
  if (!r || !a) return;
  const std::string_view state = a->currentState();
  constexpr std::string_view kCheer = "A_C_Cheer_";
  int place = 5;
  if (state.substr(0, kCheer.size()) == kCheer && state.size() > kCheer.size()) place = state[kCheer.size()] - '0';
  if (place < 1 || place > 5) place = 5;
  // Unscaled: the screens come up while the finish may still be slowing time.
  t_ += engine::Time::unscaledDeltaTime();
  // First place hops 26 high at rate 7, third 16 at 5.4, fifth 6 at 3.8.
  const float height = 26.0f - 5.0f * static_cast<float>(place - 1);
  const float rate = 7.0f - 0.8f * static_cast<float>(place - 1);
  // The absolute sine keeps the rider at or above its rest height, and adding the place puts the
  // riders out of step.
  r->anchoredPosition.y = rest_ + height * std::abs(std::sin(t_ * rate + static_cast<float>(place)));
}

void CheerBob::OnDisable() {
  // Put back so that a hop cut short does not leave the rider hanging in the air.
  if (auto* r = GetComponent<engine::RectTransform>()) r->anchoredPosition.y = rest_;
}
