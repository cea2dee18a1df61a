/*
 * Keeps a ring from turning by freezing its body's rotation in Awake, until the player's first
 * entry or the developer switch calls Roll. Roll unfreezes and wakes the body, then starts a
 * coroutine that makes it static after `delayTimes`, so release and stop always come as a pair.
 */
#include "game/level_objects/road_ring.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "game/level_objects/level_object_lookup.h"

namespace {

engine::Rigidbody2D* BodyOf(const engine::Ref<engine::GameObject>& go) {
  engine::GameObject* g = go.Get();
  return g ? g->GetComponent<engine::Rigidbody2D>() : nullptr;
}

}  // namespace

void RoadRing::Awake() {
  if (engine::Rigidbody2D* body = BodyOf(targetObj)) body->SetFreezeRotation(true);
}

engine::Routine RoadRing::DelayCall(float seconds, std::function<void()> action, bool realTime) {
  if (realTime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  if (action) action();
}

void RoadRing::Roll() {
  if (engine::Rigidbody2D* body = BodyOf(targetObj)) {
    body->SetFreezeRotation(false);
    // A ring that has stood still a while is asleep and would not notice.
    body->WakeUp();
  }
  // The coroutine keeps the Ref, not the body pointer, and looks the body up again once the wait
  // is over, so a ring that no longer resolves by then is skipped.
  const engine::Ref<engine::GameObject> ring = targetObj;
  StartCoroutine(DelayCall(delayTimes, [ring] {
    if (engine::Rigidbody2D* body = BodyOf(ring)) body->SetBodyType(engine::RigidbodyType2D::Static);
  }, false));
  engine::Trace::Event("road_ring", {{"seconds", delayTimes}});
}

void RoadRing::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject()) || isPass) return;
  isPass = true;
  Roll();
}

void RoadRing::Update() {
  if (!TestMode) return;
  TestMode = false;
  Roll();
}
