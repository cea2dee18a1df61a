/*
 * Draws prizes for a wheel and turns it to the result. StartSpin asks SpinWheelGuaranteed for an
 * index, which first lets Refresh begin a new day if the local date has changed. The prize lists
 * shrink as grand prizes are drawn and are rebuilt from prizes on a new day.
 */
#include "game/daily/spin_wheel_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "game/daily/lucky_wheel.h"

#include <fmt/format.h>

void SpinWheelManager::Start() {
  currentDay = LocalClock::Now();
  const wheel::Lists l = wheel::Lists::From(prizes);
  availablePrizes = l.available;
  grandPrizes = l.grand;
}

void SpinWheelManager::Refresh() {
  if (LocalDateOf(currentDay) == LocalDateOf(LocalClock::Now())) return;
  currentDay = LocalClock::Now();
  // Only the daily count starts again; spinCount runs on, so progress towards a grand prize
  // carries over midnight.
  dailySpinCount = 0;
  const wheel::Lists l = wheel::Lists::From(prizes);
  availablePrizes = l.available;
  grandPrizes = l.grand;
}

std::optional<int> SpinWheelManager::SpinWheelGuaranteed() {
  Refresh();
  if (dailySpinCount > 5) {
    engine::Log::Info("You have reached the daily spin limit.");
    return std::nullopt;
  }
  ++dailySpinCount;
  ++spinCount;
  // The sixth spin since the last reset lands here. With no grand prize left the count still
  // returns to 0 and the ordinary draw follows.
  if (spinCount > 5) {
    spinCount = 0;
    if (!grandPrizes.empty()) {
      const int k = engine::Random::Range(0, static_cast<int>(grandPrizes.size()));
      const int prize = grandPrizes[k];
      grandPrizes.erase(grandPrizes.begin() + k);
      // Removed from both lists, so the ordinary draw cannot pick it from availablePrizes again
      // that day.
      std::erase(availablePrizes, prize);
      return prize;
    }
  }
  const int drawn = wheel::SpinWheel(prizes, availablePrizes, engine::Random::Value());
  if (drawn < 0) return std::nullopt;
  return drawn;
}

void SpinWheelManager::StartSpin() {
  const std::optional<int> prize = SpinWheelGuaranteed();
  if (!prize) return;
  engine::Log::Info(fmt::format("{}  {}", prizes[*prize].name, *prize));
  engine::GameObject* w = wheelTransform.Get();
  if (!w || prizes.empty()) return;
  // With 10 prizes, index 3 gives 108 degrees plus ten full turns: 3708.
  const float z = 360.0f / static_cast<float>(prizes.size()) * static_cast<float>(*prize) + 3600.0f;
  engine::DOLocalRotate(w->transform(), {0.0f, 0.0f, clockwise ? -z : z}, 2.0f, engine::RotateMode::FastBeyond360)->SetEase(ease);
}
