/*
 * Pushes the bike repeatedly for a short time after the player touches the stone. Contact, through
 * a trigger or a solid collision, only raises a flag; Update pushes while it is up, and each push
 * schedules the call that lowers it.
 */
#include "game/level_objects/push_stone.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/rotate_icon.h"

Stone::Stone() {
  RegisterMethod(level_objects::kMeltBieBody, [this] { MeltBieBody(); });
  RegisterMethod("test", [this] { test(); });
  RegisterMethod("FindBikeRd", [this] { FindBikeRd(); });
}

void Stone::Start() {
  FindBikeRd();
  rotateIcon = GetComponent<RotateIcon>();
}

void Stone::FindBikeRd() {
  // Only NotYet leads to another try, so the lookup ends once the body is found or when there is
  // no rider root.
  if (level_objects::LookUpPlayerBikeBody(bikeBodyRd) == level_objects::Lookup::NotYet) {
    Invoke("FindBikeRd", level_objects::kLookupRetrySeconds);
  }
}

void Stone::OnTriggerEnter2D(engine::Collider2D& other) {
  if (level_objects::OnPlayerLayer(other.gameObject())) flag = true;
}

void Stone::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider && level_objects::OnPlayerLayer(collision.collider->gameObject())) flag = true;
}

void Stone::Update() {
  if (flag) AddForwardForce();
}

// Runs once per frame, so the total push grows with the frame rate: at 60 frames per second the
// half-second window holds about 30 impulses.
void Stone::AddForwardForce() {
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) {
    body->AddForce({forceMagnitude * x, forceMagnitude * y}, engine::ForceMode2D::Impulse);
    level_objects::LockRotationBriefly(*this, body);
  }
  // Scheduled even without a bike body, so the flag still falls.
  Invoke("test", kWindowSeconds);
}

void Stone::test() { flag = false; }

void Stone::MeltBieBody() { level_objects::UnlockRotation(bikeBodyRd.Get()); }
