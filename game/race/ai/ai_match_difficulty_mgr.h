#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

// A persistent holder of the last two race results and a difficulty mark. The game keeps
// one for the whole run (the first made registers itself); no flow reports results to it
// yet and the mark changes no behaviour, so every race is equally hard.
class AIMatchDifficultyMgr : public engine::Component {
 public:
  static inline engine::Ref<AIMatchDifficultyMgr> instance;
  // Set when the holder is made; off (before any holder) clears EnemyControl::isHard.
  static inline bool isHard = false;
  // Which of the two slots the next result goes in.
  static inline int index = 0;

  std::array<bool, 2> boolArray{false, false};

  // Stores whether the player won in the next slot (0, 1, 0, ...): the mark is on unless
  // both slots hold a win.
  void AddBoolArray(bool ifNumberOne);

  // Forgets the holder and the statics (tests, a fresh run).
  static void ResetStaticState();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
