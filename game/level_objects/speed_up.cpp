/*
 * Touching the pad turns into one push on a bike body, its vector built from the pad's settings.
 * The player's body is looked up in Start and kept in bikeBodyRd, while an AI bike's body is taken
 * from the object that touched the pad. Both contact paths go through Push, which also sets the
 * rotation lock and counts the push; the TestMode push in Update goes straight to the body and
 * does neither.
 */
#include "game/level_objects/speed_up.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/state/global_values_manager.h"

#include <vector>

// The direction is not normalised, so its length scales the push too: (1, 0.5) with forceMagnitude
// 200 and incremental (0, 30) gives (200, 130).
glm::vec2 SpeedUp::PushVector() const {
  return {x * forceMagnitude + static_cast<float>(incremental.x), y * forceMagnitude + static_cast<float>(incremental.y)};
}

// A missing entry counts as 0 and entries after the second are ignored, so {5} gives (5, 0) with a
// recorded length of 1.
void SpeedUp::SetIncremental(const std::vector<int>& items) {
  incrementalItems_ = static_cast<int>(items.size());
  incremental = {items.size() > 0 ? items[0] : 0, items.size() > 1 ? items[1] : 0};
}

void SpeedUp::Awake() {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
}

// Looked up once the level has woken, so the rider its spawn point makes is there.
void SpeedUp::Start() { level_objects::LookUpPlayerBikeBody(bikeBodyRd); }

void SpeedUp::Update() {
  if (!TestMode) return;
  TestMode = false;
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) body->AddForce(PushVector(), forceMode);
}

void SpeedUp::Push(engine::Rigidbody2D& body) {
  body.AddForce(PushVector(), forceMode);
  body.SetFreezeRotation(lockBike);
  ++pushes_;
}

void SpeedUp::OnTriggerEnter2D(engine::Collider2D& other) {
  // Only the frame counts: the wheels, their sensors and the rider pass the pad too.
  engine::GameObject& hit = level_objects::ContactObject(other);
  if (hit.name != level_objects::kBikeName) return;

  if (level_objects::OnPlayerLayer(hit) && !GlobalValuesManager::isGameOver && !isPass) {
    if (engine::Rigidbody2D* body = bikeBodyRd.Get()) {
      Push(*body);
      if (!clipName.empty()) {
        if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clipName, false, 1.0f);
      }
      const glm::vec2 v = PushVector();
      engine::Trace::Event("boost_pad", {{"rider", "player"}, {"x", v.x}, {"y", v.y}});
    }
    if (onlyOnce) {
      engine::Log::Info("Pass");
      isPass = true;
    }
  }
  if (level_objects::OnAiLayer(hit)) {
    if (engine::Rigidbody2D* body = hit.GetComponent<engine::Rigidbody2D>()) Push(*body);
  }
}
