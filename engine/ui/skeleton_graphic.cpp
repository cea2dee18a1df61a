/*
 * Plays named, timed animations on numbered tracks and draws the picture of the chosen skin as a
 * single quad. Animations and skins are registered first; SetAnimation then copies the name and
 * duration into a fresh track entry, which Update moves forward through Advance, reporting
 * finished passes to onComplete. Tracks drive only timing and callbacks, while PopulateMesh looks
 * at the skin alone.
 */
#include "engine/ui/skeleton_graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SkeletonGraphic::AddAnimation(std::string name, float durationSeconds) {
  animations_.push_back({std::move(name), std::max(durationSeconds, 0.0f)});
}

bool SkeletonGraphic::HasAnimation(std::string_view name) const {
  return std::any_of(animations_.begin(), animations_.end(), [&](const Anim& a) { return a.name == name; });
}

void SkeletonGraphic::AddSkin(std::string name, std::shared_ptr<Sprite> look) {
  // The first skin added becomes the current one. This has to come before the next line, which
  // moves the name away.
  if (skins_.empty()) skin_ = name;
  skins_.push_back({std::move(name), std::move(look)});
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
  for (const Skin& s : skins_) {
    if (s.name == name) {
      skin_ = s.name;
      return true;
    }
  }
  Log::Warningf("skeleton: no skin \"{}\" on {}", name, gameObject().Path());
  return false;
}

TrackEntry* SkeletonGraphic::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) {
    Log::Warningf("skeleton: track {} is negative", track);
    return nullptr;
  }
  auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Anim& a) { return a.name == name; });
  if (it == animations_.end()) {
    Log::Warningf("skeleton: no animation \"{}\" on {}", name, gameObject().Path());
    return nullptr;
  }
  // Starting track 2 on an empty list leaves tracks 0 and 1 as null slots, which Advance skips.
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  auto entry = std::make_unique<TrackEntry>();
  entry->trackIndex = track;
  entry->animationName = it->name;
  entry->loop = loop;
  entry->duration = it->duration;
  // This destroys the previous entry, so pointers handed out for it go stale. Growing tracks_
  // later moves only the owners, so the returned pointer survives that.
  tracks_[static_cast<size_t>(track)] = std::move(entry);
  return tracks_[static_cast<size_t>(track)].get();
}

TrackEntry* SkeletonGraphic::GetCurrent(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].get();
}

void SkeletonGraphic::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[static_cast<size_t>(track)].reset();
}

void SkeletonGraphic::Advance(float seconds) {
  if (freeze) return;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry* e = tracks_[i].get();
    if (!e) continue;
    const float before = e->trackTime;
    e->trackTime += seconds * timeScale * e->timeScale;
    if (e->duration <= 0.0f) {
      // A zero-length animation has no passes to count, so it reports on the step that takes its
      // time above zero.
      if (before == 0.0f && e->trackTime > 0.0f && onComplete) onComplete(*e);
      continue;
    }
    // One callback per completed pass, as a long frame can finish several loops.
    const int passesBefore = static_cast<int>(std::floor(before / e->duration));
    // With a duration of 2 s, a looping step from 1.5 to 6.5 s goes from pass 0 to pass 3 and
    // reports three times.
    int passesNow = static_cast<int>(std::floor(e->trackTime / e->duration));
    if (!e->loop) passesNow = std::min(passesNow, 1);
    // Without looping both ends are capped at 1, so nothing more is reported past the end although
    // trackTime keeps growing.
    for (int p = std::min(passesBefore, e->loop ? passesBefore : 1); p < passesNow; ++p) {
      ++e->completedLoops;
      if (onComplete) onComplete(*e);
      // The callback may have replaced this track.
      if (i >= tracks_.size() || tracks_[i].get() != e) break;
    }
  }
}

void SkeletonGraphic::Update() { Advance(gameObject().runtime().time().deltaTime); }

void SkeletonGraphic::PopulateMesh(UiMeshBuilder& b) {
  std::shared_ptr<Sprite> look;
  for (const Skin& s : skins_) {
    if (s.name == skin_) look = s.look;
  }
  if (!look) return;
  Rect r = rectTransform().rect();
  const float aspect = look->rect().z / std::max(look->rect().w, 1.0f);
  const glm::vec2 c = r.center();
  glm::vec2 size(r.width, r.height);
  // Keeps the sprite's proportions inside the rect: a square sprite in a 200 by 100 rect is drawn
  // 100 by 100, centred.
  if (size.x / std::max(size.y, 1e-4f) > aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  b.AddQuad(c - size * 0.5f, c + size * 0.5f, FinalColor(b.alpha()), look->texture(), look->uvMin(), look->uvMax());
}

}  // namespace engine
