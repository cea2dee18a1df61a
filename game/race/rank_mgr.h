#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

// The race standings: the riders still racing, ranked by how far right they are. This is
// the part the finish line needs (the riders still in the standings and how many have
// finished); the standings column on the HUD, its refresh and the AI engine volumes are
// built with the race HUD.
class RankMgr : public engine::Component {
 public:
  // The riders still racing, keyed "Player", "EnemyBlue", "EnemyPurple", "EnemyYellow",
  // "EnemyWhite" in that order, with their world x at the last refresh.
  std::vector<std::pair<std::string, float>> rankDic;
  // How many riders have finished; the rows above it are frozen.
  int textIndex = 0;

  // Takes a finished rider out of the standings, if it is still in them.
  void RemoverankDicKey(const std::string& name);
  bool HasKey(const std::string& name) const;

 protected:
  void Awake() override;
  void Start() override;
};
