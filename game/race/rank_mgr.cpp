#include "game/race/rank_mgr.h"

#include <algorithm>

void RankMgr::Awake() { textIndex = 0; }

void RankMgr::Start() {
  rankDic.clear();
  for (const char* name : {"Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"}) {
    rankDic.emplace_back(name, 0.0f);
  }
}

void RankMgr::RemoverankDicKey(const std::string& name) {
  std::erase_if(rankDic, [&](const auto& entry) { return entry.first == name; });
}

bool RankMgr::HasKey(const std::string& name) const {
  return std::any_of(rankDic.begin(), rankDic.end(), [&](const auto& entry) { return entry.first == name; });
}
