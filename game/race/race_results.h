#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// What the two race result screens share: the rules of the pay, the place read from the
// finish line, the five riders lined up by place, the count-up of a coin label, and the
// level number their race reports carry.
namespace race_results {

inline constexpr int kFirstPlaceCoins = 2000;
inline constexpr int kSecondPlaceCoins = 1500;
inline constexpr int kThirdPlaceCoins = 1000;
inline constexpr int kCoinsPerFlip = 100;

// Coins for finishing in `ranking` (1 to 5): 2000, 1500, 1000, then nothing.
int PlaceReward(int ranking);
// Everything a race pays: the place's coins plus 100 per flip.
int SumCoin(int ranking, int flips);

// The player's place: one more than the index of "Player" in the finishing order, at most
// 5; 0 when the player is not in it.
int PlayerPlace(const std::vector<std::string>& finalRankList);

// Shows, in each place's slot of `rankPerson`, the child of the rider `riderByPlace` gives
// for that place (the others hidden) and plays its cheer "A_C_Cheer_<place>".
void LineUp(const std::vector<engine::Ref<engine::GameObject>>& rankPerson, const std::vector<int>& riderByPlace);

// Counts the number on `label` from 0 to `to` over `seconds`, linearly, a whole number a step.
engine::TweenPtr CountUp(engine::Text* label, int to, float seconds);

// The level race reports carry: the race count plus one, or past the ladder's length the
// 20001 range.
int AiReportedLevel();

// The rematch's way into the next race: the match screen `match` when the race root has
// one; without it the next race starts as the match screen would start it (throttle,
// boost, game over and flips cleared, "Game" loaded), so a rematch never leaves the
// player on an empty screen.
void OpenMatchScreen(engine::GameObject* match);

// Pays a results panel's `coins` for `place` the first time the player leaves it (Home or
// rematch, however often pressed); `paid` is the panel's own flag. False when already paid.
bool PayOnLeaving(bool& paid, int coins, int place);

}  // namespace race_results
