/*
 * Plays the roar, counts a pass and traces it when a player-layer collider enters the trigger and
 * inside_ accepts it.
 */
#include "game/level_objects/fire_ring.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"

void FireRing::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject()) || !inside_.Enter(other)) return;
  engine::Log::Info("Pass Fire Ring");
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(kClip, false, volume);
  ++passes_;
  engine::Trace::Event("fire_ring", {});
}

// Exit has no layer test, so inside_ also receives colliders never offered to Enter.
void FireRing::OnTriggerExit2D(engine::Collider2D& other) { inside_.Exit(other); }
