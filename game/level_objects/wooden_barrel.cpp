/*
 * Lets the player's knock release a barrel, push a barrel behind it and later hide the group.
 * hasHitPlayer is the link between them: the contact handler sets it, WoodenBarrelBack polls it in
 * Update and pushes its own body from then on, as nothing here clears it. Hiding goes by a delayed
 * Hide call to Obstacle_1, which switches off the objects it lists.
 */
#include "game/level_objects/wooden_barrel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"

WoodenBarrel::WoodenBarrel() {
  RegisterMethod("Hide", [this] { Hide(); });
}

void WoodenBarrel::Awake() { selfRD = GetComponent<engine::Rigidbody2D>(); }

void WoodenBarrel::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->layer() != engine::Layers::Player) return;
  engine::Log::Info("mutong");
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_Impact_WoodBarrel", false, kVolume);
  // Logged before hasHitPlayer is set below, so the knock that releases the barrel still reports
  // first as true.
  engine::Trace::Event("wooden_barrel_hit", {{"barrel", gameObject().name}, {"first", !hasHitPlayer}});
  // Without isHide the knock ends here: the barrel stays frozen and hasHitPlayer stays false, so a
  // barrel behind is not pushed either.
  if (!isHide) return;
  hasHitPlayer = true;
  if (engine::Rigidbody2D* body = selfRD.Get()) {
    body->SetConstraints(engine::RigidbodyConstraints2D::None);
    body->WakeUp();
  }
  Invoke("Hide", kHideDelay);
}

void WoodenBarrel::Hide() {
  if (Obstacle_1* group = selfObstacle_1.Get()) group->HideWoodenBarrelList();
}

void WoodenBarrelBack::Awake() { selfRD = GetComponent<engine::Rigidbody2D>(); }

void WoodenBarrelBack::Update() {
  for (const engine::Ref<WoodenBarrel>& b : woodenBarrelList) {
    if (const WoodenBarrel* barrel = b.Get(); barrel && barrel->hasHitPlayer) {
      AddXForwardForce();
      // One hit barrel is enough; returning keeps it to one push a frame when both were hit.
      return;
    }
  }
}

void WoodenBarrelBack::AddXForwardForce() {
  if (engine::Rigidbody2D* body = selfRD.Get()) {
    // Held like the others until now; pushed, it has to be free to roll.
    if (body->constraints() != engine::RigidbodyConstraints2D::None) {
      body->SetConstraints(engine::RigidbodyConstraints2D::None);
    }
    // Impulses add up: on a 2 kg body each call adds 0.2 / 2 = 0.1 m/s along +x.
    body->AddForce({kPush, 0.0f}, engine::ForceMode2D::Impulse);
  }
}

void Obstacle_1::HideWoodenBarrelList() {
  for (const engine::Ref<engine::GameObject>& b : woodenBarrelList) {
    if (engine::GameObject* go = b.Get(); go && go->activeSelf()) go->SetActive(false);
  }
}

void RegisterWoodenBarrelComponents(engine::ComponentRegistry& registry) {
  registry.Register<WoodenBarrel>("WoodenBarrel")
      .Field("selfObstacle_1", &WoodenBarrel::selfObstacle_1)
      .Field("isHide", &WoodenBarrel::isHide, true);
  registry.Register<WoodenBarrelBack>("WoodenBarrelBack").Field("woodenBarrelList", &WoodenBarrelBack::woodenBarrelList);
  registry.Register<Obstacle_1>("Obstacle_1").Field("woodenBarrelList", &Obstacle_1::woodenBarrelList);
}
