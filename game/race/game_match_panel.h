#pragma once

#include "game/race/match_panel.h"

#include <array>
#include <vector>

// The other match screen: the same slots, names and timing, with the opponents' riders
// drawn from the thirteen portraits (the player's bike number left out) and no bike
// pictures. It shows the level banner as it opens.
class GameMatchPanel : public MatchPanel {
 public:
  // The four rider numbers from 1 to 13 without `choseBike`, drawn by `draw(n)` (an index
  // from 0 to n - 1) for blue (of 11), purple (of 10), yellow (of 9) and white (of 8).
  template <class Draw>
  static std::array<int, 4> DrawOpponents(int choseBike, Draw draw);
  static constexpr const char* kPlayerPath = "NewImage/Match/TouXiang/";

 protected:
  void OnEnable() override;
  void StartRace() override;
};

template <class Draw>
std::array<int, 4> GameMatchPanel::DrawOpponents(int choseBike, Draw draw) {
  std::vector<int> pool;
  for (int n = 1; n <= 13; ++n) {
    if (n != choseBike) pool.push_back(n);
  }
  std::array<int, 4> riders{};
  const int sizes[] = {11, 10, 9, 8};
  for (std::size_t i = 0; i < riders.size(); ++i) {
    // A pool one short of the usual (choseBike outside 1 to 13 removes nothing) still
    // draws inside it.
    int k = draw(sizes[i]);
    if (k < 0 || k >= static_cast<int>(pool.size())) k = 0;
    riders[i] = pool[static_cast<std::size_t>(k)];
    if (i + 1 < riders.size()) pool.erase(pool.begin() + k);
  }
  return riders;
}
