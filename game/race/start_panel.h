#pragma once

#include "engine/core/object.h"
#include "game/race/start_panel_person.h"

#include <vector>

class EnemyControl;

// The race countdown: the solo count (3, 2, 1, GO, the timer, a held throttle passed on)
// with the riding HUD up from the start, and after GO the four AI riders released one
// after another, blue, purple, yellow, white, 0.1 to 0.3 s apart.
class StartPanel : public StartPanelPerson {
 public:
  // The controllers of "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite" in that
  // order; an AI the track does not have is an empty entry.
  std::vector<engine::Ref<EnemyControl>> enemyControlList;

  static constexpr float kReleaseGapMin = 0.1f;
  static constexpr float kReleaseGapMax = 0.3f;

 protected:
  void Awake() override;
  void Start() override;
  void OnGo() override;
  engine::Routine AfterGo() override;
};
