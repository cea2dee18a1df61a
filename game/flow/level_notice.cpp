/*
 * Keeps one waiting message for the player and a count of failed builds, both static and so shared
 * by the whole run. Refusals and failures both log and store a localized text, which the menu
 * later collects through TakePending. Only a refusal writes a trace event here, and only a failure
 * raises the count.
 */
#include "game/flow/level_notice.h"

#include "engine/core/log.h"
#include "engine/platform/trace.h"
#include "game/texts/texts.h"

#include <fmt/format.h>

#include <utility>

std::string LevelNotice::NoLevelText(int level) { return Texts::Format("notice.level_soon", level); }

std::string LevelNotice::NoTrackText(int track) { return Texts::Format("notice.track_soon", track); }

std::string LevelNotice::LevelFailedText(int level) { return Texts::Format("notice.level_failed", level); }

std::string LevelNotice::TrackFailedText(int track) { return Texts::Format("notice.track_failed", track); }

void LevelNotice::NoLevel(int level, std::string_view who) {
  engine::Log::Warningf("{}: level {} has no content yet, so it is not started", who, level);
  engine::Trace::Event("level_refused", {{"level", level}});
  // There is a single slot, so a newer notice replaces one that has not been collected yet.
  pending_ = NoLevelText(level);
}

void LevelNotice::NoTrack(int track, std::string_view who) {
  engine::Log::Warningf("{}: race track {} has no content yet, so it is not started", who, track);
  engine::Trace::Event("track_refused", {{"track", track}});
  pending_ = NoTrackText(track);
}

void LevelNotice::LevelFailed(int level) {
  ++failedBuilds_;
  engine::Log::Errorf("GameRoot: level {} could not be built; back to the menu", level);
  pending_ = LevelFailedText(level);
}

void LevelNotice::TrackFailed(int track) {
  ++failedBuilds_;
  engine::Log::Errorf("GameRoot: race track {} could not be built; back to the menu", track);
  pending_ = TrackFailedText(track);
}

// The exchange empties the slot, so a second call returns an empty string.
std::string LevelNotice::TakePending() { return std::exchange(pending_, {}); }

void LevelNotice::Reset() {
  pending_.clear();
  failedBuilds_ = 0;
}
