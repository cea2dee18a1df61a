#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "game/daily/prize.h"
#include "game/state/local_date_time.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

// A stand-alone wheel with the lucky wheel's drawing rules and counters of its own, kept
// in memory: six spins a day, a grand prize when more than five spins have gone by. It pays
// nothing and stores nothing; it only turns `wheelTransform` onto what it drew.
class SpinWheelManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> wheelTransform;
  std::vector<Prize> prizes;
  bool clockwise = true;
  engine::Ease ease = engine::Ease::OutQuart;
  int dailySpinCount = 0;
  int spinCount = 0;
  LocalClock::TimePoint currentDay{};
  std::vector<int> availablePrizes;
  std::vector<int> grandPrizes;

  /// The index of the prize drawn, or nothing past the day's spins or with nothing to draw.
  std::optional<int> SpinWheelGuaranteed();
  void StartSpin();

 protected:
  void Start() override;

 private:
  void Refresh();
};
