#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class InputPanel;
class SpeedUpBtn;

// The solo start countdown: 3, 2, 1, GO, then the HUD timer runs and a throttle held
// through the count takes effect a moment after GO. Every battleJumpChance-th level
// first offers a race instead (battlePage), and the count waits for the player to
// decline it (StartGame).
class StartPanelPerson : public engine::Component {
 public:
  engine::Ref<engine::GameObject> image3;
  engine::Ref<engine::GameObject> image2;
  engine::Ref<engine::GameObject> image1;
  engine::Ref<engine::GameObject> imageGo;
  engine::Ref<engine::GameObject> imageMask;
  // The HUD's throttle button.
  engine::Ref<SpeedUpBtn> speedUpBtn;
  // The riding HUD; found when the panel is created if the template leaves it unset.
  engine::Ref<InputPanel> inputPanel;
  // True from GO on.
  bool isStart = false;
  // The race invitation (optional).
  engine::Ref<engine::GameObject> battlePage;

  static constexpr float kNumberSeconds = 1.0f;
  static constexpr float kGoSeconds = 0.5f;
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kThrottleDelayMin = 0.1f;
  static constexpr float kThrottleDelayMax = 0.3f;

  // Starts the countdown; a second call while it runs, or after GO, is ignored.
  void StartGame();

  // Whether level `level` opens with the race invitation for a period of `chance`. A
  // period of 0 never divides anything: the level number itself is tested then, so only
  // a level 0 would qualify.
  static bool ShowsInvitation(int level, int chance);

  // How much larger than its own scale a badge is `t` seconds into a pulse of `seconds`:
  // up to kPulseScale over the first half, linearly, and back over the second.
  static float PulseFactor(float t, float seconds);

 protected:
  void Awake() override;
  void Start() override;
  // The moment GO ends, before the throttle hand-over; the race countdown reports it.
  virtual void OnGo() {}
  // What follows GO and the throttle hand-over; the race countdown releases the AI riders.
  virtual engine::Routine AfterGo();

 private:
  engine::Routine CountDown();
  bool counting_ = false;
};
