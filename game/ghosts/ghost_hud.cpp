/*
 * Feeds two lines of text during a timed solo run: the gap to the best run and the time left for
 * the next star. Update reads the run clock once, derives both values from it as optionals, and
 * hides a text whose value is empty. Text is localized again only when its wording changes, not on
 * every frame.
 */
#include "game/ghosts/ghost_hud.h"

#include "engine/core/game_object.h"
#include "engine/platform/trace.h"
#include "engine/render/color.h"
#include "engine/ui/text.h"
#include "game/ghosts/ghost_session.h"
#include "game/hud/input_panel.h"
#include "game/results/finish_panel.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/texts/localized_text.h"

#include <fmt/format.h>

#include <cmath>

// With a pass time of 60, a run at 58 gives 3 stars and 2 seconds left, and exactly 60 still gives
// 3 with 0 left. Past 60 the two-star margin counts down, and beyond that there is nothing to
// show.
std::optional<StarAllowance> NextStarAllowance(double runTime, double passTime) {
  if (runTime <= passTime) return StarAllowance{3, passTime - runTime};
  const double two = passTime + FinishPanel::kTwoStarMargin;
  if (runTime <= two) return StarAllowance{2, two - runTime};
  return std::nullopt;
}

std::string FormatDelta(double seconds) {
  // Hundredths, as the timer shows; a tie counts as ahead, so it shows green.
  const double rounded = std::round(seconds * 100.0) / 100.0;
  // 0.004 rounds to zero and gives "-0.00", while 0.006 gives "+0.01". The sign is written by
  // hand, so fabs keeps a negative value from bringing a second one.
  return rounded > 0.0 ? fmt::format("+{:.2f}", rounded) : fmt::format("-{:.2f}", std::fabs(rounded));
}

void GhostHud::Update() {
  const InputPanel* hud = InputPanel::instance();
  const bool timing = hud && hud->startTiming && !GlobalValuesManager::isBattle;
  const double runTime = timing ? hud->totalTime_second : 0.0;

  const std::optional<double> delta = timing && GhostSession::enabled() ? GhostSession::Delta() : std::nullopt;
  // Once a second of the run, for tests and tools that check the delta against the best.
  if (delta && std::floor(runTime) > lastTracedSecond_) {
    lastTracedSecond_ = std::floor(runTime);
    engine::Trace::Event("ghost_delta", {{"time", runTime}, {"delta", *delta}});
  }
  if (engine::Text* t = deltaTxt.Get()) {
    t->gameObject().SetActive(delta.has_value());
    if (delta) {
      const std::string shown = FormatDelta(*delta);
      // The colour follows the sign of the rounded text, not the raw delta, so a 0.004 shown as
      // "-0.00" is green as well.
      t->color = shown[0] == '-' ? engine::Color{0.35f, 0.95f, 0.45f, 1.0f} : engine::Color{1.0f, 0.35f, 0.3f, 1.0f};
      if (shown != shownDelta_) {
        shownDelta_ = shown;
        Localize(*t, std::string(ghost_texts::kDelta), {shown});
      }
    }
  }

  std::optional<StarAllowance> star;
  if (timing && GlobalValuesManager::levelConfig) {
    const int pass = GlobalValuesManager::levelConfig->GetCurLevelPassTime(GlobalValuesManager::currentLevel);
    // A level without a positive pass time has no star limit to count towards, so the text stays
    // hidden.
    if (pass > 0) star = NextStarAllowance(runTime, pass);
  }
  if (engine::Text* t = starTxt.Get()) {
    t->gameObject().SetActive(star.has_value());
    if (star) {
      // The key joins star count and seconds, so going from 3 stars to 2 refreshes the text even
      // if the seconds read the same.
      const std::string shown = fmt::format("{}|{:.1f}", star->stars, star->secondsLeft);
      if (shown != shownStar_) {
        shownStar_ = shown;
        Localize(*t, std::string(ghost_texts::kNextStar), {std::to_string(star->stars), fmt::format("{:.1f}", star->secondsLeft)});
      }
    }
  }
}
