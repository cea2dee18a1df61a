#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

// The race-mode lock screen: how many of the 25 solo levels that open races are passed.
// Once they are, the races open for good ("UnlockAiMatch" = 1), the unlock plays and the
// match screen follows two seconds later.
class AIUnlockPanel : public engine::Component {
 public:
  AIUnlockPanel();

  engine::Ref<engine::Text> unlockLevelTxt;
  engine::Ref<engine::Slider> unlockLevelSlider;
  engine::Ref<engine::GameObject> Mask;
  engine::Ref<engine::GameObject> lockedAnim;
  engine::Ref<engine::GameObject> unlockAnim;
  engine::Ref<engine::GameObject> matchPanel;
  engine::Ref<engine::GameObject> watchVideoSuccessMsg;
  engine::Ref<engine::GameObject> watchVideoFailMsg;

  static constexpr int kLevelsToUnlock = 25;
  static constexpr float kMatchDelay = 2.0f;

  // Whether `unlockLevel` (the first level not yet passed) opens the races.
  static bool Opens(int unlockLevel) { return unlockLevel >= kLevelsToUnlock + 1; }

  void WatchVideoToUnlockAiMatch();
  void Close();
  void ShowMatchPanel();

 protected:
  void OnEnable() override;
};
