/*
 * Shoves the bike body along x once per arrival that inside_ accepts, then has its rotation locked
 * until MeltBieBody releases it.
 */
#include "game/level_objects/forward_bomb.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"

// Registered by name, so the unlock can be invoked through kMeltBieBody.
ForwardBomb::ForwardBomb() { RegisterMethod(level_objects::kMeltBieBody, [this] { MeltBieBody(); }); }

void ForwardBomb::Start() {
  if (!bikeBodyRd) level_objects::LookUpPlayerBikeBody(bikeBodyRd);
}

// Without a body nothing is pushed, counted or traced. A direction of -1 turns the default 2000
// into -2000.
void ForwardBomb::AddXForwardForce() {
  engine::Rigidbody2D* body = bikeBodyRd.Get();
  if (!body) return;
  body->AddForce({xForwardforceMagnitude * xForwardforceDirection, 0.0f}, engine::ForceMode2D::Impulse);
  level_objects::LockRotationBriefly(*this, body);
  ++blasts_;
  engine::Trace::Event("forward_bomb", {{"x", xForwardforceMagnitude * xForwardforceDirection}});
}

void ForwardBomb::MeltBieBody() { level_objects::UnlockRotation(bikeBodyRd.Get()); }

void ForwardBomb::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  if (inside_.Enter(other)) AddXForwardForce();
}

void ForwardBomb::OnTriggerExit2D(engine::Collider2D& other) { inside_.Exit(other); }
