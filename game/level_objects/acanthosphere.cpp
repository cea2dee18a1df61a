/*
 * Two spiked-ball hazards that hand the collision's object to the inherited TouchedBy as long as
 * they are active; one of them also climbs while its linked explosion is showing.
 */
#include "game/level_objects/acanthosphere.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/component_registry.h"
#include "game/riding/head_collison_even.h"

void Acanthosphere::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!isActiveAndEnabled() || !collision.gameObject) return;
  TouchedBy(*collision.gameObject);
}

void AcanthosphereMove::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!isActiveAndEnabled() || !collision.gameObject) return;
  TouchedBy(*collision.gameObject);
}

void AcanthosphereMove::Update() {
  engine::GameObject* explosion = BarrelBlowExplosion.Get();
  // A missing explosion leaves the ball at rest, as does one hidden through an inactive parent.
  if (!explosion || !explosion->activeInHierarchy()) return;
  engine::Transform& t = transform();
  // The step ignores frame time, so 60 frames a second give 18 units a second.
  t.SetPosition(t.position() + t.up() * kRisePerFrame);
}

void RegisterAcanthosphereComponents(engine::ComponentRegistry& registry) {
  registry.Register<Acanthosphere>("Acanthosphere").Field("headCollisonEven", &Acanthosphere::headCollisonEven);
  registry.Register<AcanthosphereMove>("AcanthosphereMove")
      .Field("headCollisonEven", &AcanthosphereMove::headCollisonEven)
      .Field("BarrelBlowExplosion", &AcanthosphereMove::BarrelBlowExplosion);
}
