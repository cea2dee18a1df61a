#include "game/level_objects/gear.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/riding/head_collison_even.h"

namespace {

// The AI bike's frame is the body called "Bike"; its shapes sit on child objects of it,
// so the shape's own object and the body it belongs to both count.
const engine::GameObject* AiBikeOf(const engine::Collision2D& collision) {
  const engine::GameObject* hit = collision.gameObject;
  if (!hit || hit->layer() != engine::Layers::Enemy) return nullptr;
  if (hit->name == "Bike") return hit;
  if (const engine::Rigidbody2D* body = collision.rigidbody;
      body && body->gameObject().name == "Bike" && body->gameObject().layer() == engine::Layers::Enemy) {
    return &body->gameObject();
  }
  return nullptr;
}

void KillAi(HeadCollisonEven& head, const engine::GameObject& gear) {
  engine::Trace::Event("hazard_kill_ai", {{"hazard", gear.name}, {"rider", head.gameObject().Path()}});
  head.AiDie();
}

}  // namespace

void Gear::OnCollisionEnter2D(const engine::Collision2D& collision) { Collided(collision); }
void Gear::OnCollisionStay2D(const engine::Collision2D& collision) { Collided(collision); }
void Gear::OnTriggerEnter2D(engine::Collider2D& other) { Triggered(other); }
void Gear::OnTriggerStay2D(engine::Collider2D& other) { Triggered(other); }

void Gear::Collided(const engine::Collision2D& collision) {
  if (!isActiveAndEnabled() || !collision.gameObject) return;
  if (TouchedBy(*collision.gameObject)) return;
  if (const engine::GameObject* bike = AiBikeOf(collision)) {
    const engine::GameObject* root = bike->parentObject();
    HeadCollisonEven* head = root ? root->GetComponentInChildren<HeadCollisonEven>(true) : nullptr;
    // A rider already off its bike is on its way back; hitting it again changes nothing.
    if (head && !head->IsReviving()) KillAi(*head, gameObject());
  }
}

void Gear::Triggered(engine::Collider2D& other) {
  if (!isActiveAndEnabled()) return;
  engine::GameObject& hit = other.gameObject();
  if (TouchedBy(hit)) return;
  if (hit.layer() != engine::Layers::Enemy) return;
  if (HeadCollisonEven* head = hit.GetComponent<HeadCollisonEven>(); head && !head->IsReviving())
    KillAi(*head, gameObject());
}

void RegisterGearComponents(engine::ComponentRegistry& registry) {
  registry.Register<Gear>("Gear").Field("headCollisonEven", &Gear::headCollisonEven);
}
