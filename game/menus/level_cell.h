#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// One cell of the level select: locked (padlock over a dark mask, not pressable) until
// the ladder reaches it, then the stars the level was last won with, and a light frame
// around the level Play would start.
class LevelCell : public engine::Component {
 public:
  int selfLevel = 0;
  engine::Ref<engine::Button> levelBtn;
  engine::Ref<engine::GameObject> lockImg;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::GameObject> lightFrame;
  std::vector<engine::Ref<engine::GameObject>> starList;

  // "StarList/Star<n>Gray/Star1Light (<n>)" for n = 1, 2, 3: the lit star over each slot.
  static std::string StarPath(int n);
  // "StarLevel<n>": the stars level n was won with (1 to 3).
  static std::string StarKey(int level);

 protected:
  void Awake() override;
  void Start() override;
};
