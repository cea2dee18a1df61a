#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class SelectPanel;

// One page of the level select: at its first frame it fills itself with the cells of
// `startLevelIndex` onwards, as many as a page holds or as the ladder has left.
class LevelGird : public engine::Component {
 public:
  int startLevelIndex = 1;
  engine::Ref<SelectPanel> selectPanel;
  int LevelCount = 0;

  // How many cells the page of `start` holds with `capacity` per page and `levelCount`
  // levels in all (0 past the end).
  static int CellCount(int start, int capacity, int levelCount);

 protected:
  void Start() override;
};
