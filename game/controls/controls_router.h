#pragma once

#include <array>

#include "engine/core/component.h"
#include "game/controls/action.h"

// Turns the menu actions into the UI's key and pad navigation, for every scene: the moves
// (repeating while held), confirm, and back, which closes the open panel or, in a level,
// pauses and resumes like pause itself. Lives on a start-up object that survives every
// scene change; it loads the player's bindings when it wakes.
class ControlsRouter : public engine::Component {
 public:
  // A held move repeats after this long, then at this rate (real seconds).
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.12f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Navigate();
  void BackAndPause();

  std::array<float, 4> heldFor_{};
};
