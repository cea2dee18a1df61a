#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

// Keys of the ghost's texts; both text tables hold each one (tests check).
namespace ghost_texts {
inline constexpr std::string_view kDelta = "ghost.delta";          // "{}": the signed seconds against the best
inline constexpr std::string_view kNextStar = "ghost.next_star";   // "{} ★ in {} s": stars, seconds left
inline constexpr std::string_view kNewBest = "ghost.new_best";     // "NEW BEST  -{} s": by how much
inline constexpr std::string_view kFirstBest = "ghost.first_best"; // a first finish of the level
inline constexpr std::string_view kBestStands = "ghost.best_stands";  // "BEST {}": the best still stands
inline constexpr std::string_view kSetting = "ghost.setting";      // the settings switch
inline constexpr std::array<std::string_view, 6> kAll = {kDelta, kNextStar, kNewBest, kFirstBest, kBestStands, kSetting};
}  // namespace ghost_texts

/// The time the run still has for its next star: how many stars are still to be had and
/// the seconds left for them, against the level's pass time; nullopt once only one star
/// is left to win.
struct StarAllowance {
  int stars = 0;
  double secondsLeft = 0.0;
};
std::optional<StarAllowance> NextStarAllowance(double runTime, double passTime);

/// "+1.23" / "-0.45": the live delta as the HUD shows it.
std::string FormatDelta(double seconds);

// The ghost's lines on the riding HUD under the timer: the live delta against the best
// run at the same distance (green ahead, red behind) and the time still allowed for the
// next star. Hidden without a best to ride against or with ghosts off.
class GhostHud : public engine::Component {
 public:
  engine::Ref<engine::Text> deltaTxt;
  engine::Ref<engine::Text> starTxt;

 protected:
  void Update() override;

 private:
  std::string shownDelta_;
  std::string shownStar_;
  double lastTracedSecond_ = -1.0;
};
