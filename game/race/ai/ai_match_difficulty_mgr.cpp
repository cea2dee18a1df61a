#include "game/race/ai/ai_match_difficulty_mgr.h"

#include "engine/core/game_object.h"

void AIMatchDifficultyMgr::Awake() {
  // Only the first holder counts; a second one (a scene that brings its own) stays inert.
  if (instance) return;
  instance = this;
  isHard = true;
}

void AIMatchDifficultyMgr::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

void AIMatchDifficultyMgr::AddBoolArray(bool ifNumberOne) {
  boolArray[static_cast<std::size_t>(index)] = ifNumberOne;
  index = (index + 1) % static_cast<int>(boolArray.size());
  isHard = !(boolArray[0] && boolArray[1]);
}

void AIMatchDifficultyMgr::ResetStaticState() {
  instance = {};
  isHard = false;
  index = 0;
}
