#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class EnemyControl;
class InputPanel;
class SpeedUpBtn;

// The race countdown: brings the riding HUD in, counts 3, 2, 1, GO, starts the run timer,
// passes on a throttle held through the count a moment after GO, and then releases the
// four AI riders one after another (blue, purple, yellow, white) with a short random gap.
class StartPanel : public engine::Component {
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
  // The controllers of "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite", in that
  // order; a rider missing from the track leaves its place empty.
  std::vector<engine::Ref<EnemyControl>> enemyControlList;

  /// Seconds a number stays up, and the GO badge.
  static constexpr float kNumberSeconds = 1.0f;
  static constexpr float kGoSeconds = 0.5f;
  /// The random waits after GO (throttle hand-over, and between two AI releases), seconds.
  static constexpr float kGapMin = 0.1f;
  static constexpr float kGapMax = 0.3f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine CountDown();
};
