#include "game/checkpoints/revive_point.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

namespace {

// The bike's shapes sit on child objects of the body that carries the `Bike`, so the body
// a shape belongs to is asked as well as the shape's own object.
bool CarriesBike(const engine::Collider2D& collider) {
  if (collider.gameObject().GetComponent<Bike>()) return true;
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  return body && body->gameObject().GetComponent<Bike>();
}

}  // namespace

void RevivePoint::Start() {
  const glm::vec3 at = transform().position();
  revivePoint = glm::vec3(at.x / kRiderRootScale, at.y / kRiderRootScale, 0.0f);
}

glm::vec3 RevivePoint::PointFor(const engine::Transform* riderRoot) const {
  if (!riderRoot) return revivePoint;
  glm::vec3 local = riderRoot->InverseTransformPoint(transform().position());
  // The bike rides in the root's plane; a checkpoint placed off it must not push it out.
  local.z = 0.0f;
  return local;
}

void RevivePoint::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (hit.layer() == engine::Layers::Player && !hasPass && !GlobalValuesManager::isGameOver) {
    hasPass = true;
    if (engine::GameObject* lamp = GreenLight.Get()) lamp->SetActive(true);
    if (engine::GameObject* lamp = YellowLight.Get()) lamp->SetActive(false);
    if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_Pass_CheckPoint");
    BikeAndCharacter* rider = hit.GetComponentInParent<BikeAndCharacter>();
    GlobalValuesManager::revivePoint = PointFor(rider ? &rider->transform() : nullptr);
    engine::Trace::Event("checkpoint_passed", {{"x", GlobalValuesManager::revivePoint.x},
                                               {"y", GlobalValuesManager::revivePoint.y}});
  }
  if (hit.layer() == engine::Layers::Enemy && CarriesBike(other)) {
    if (BikeAndCharacter* rider = hit.GetComponentInParent<BikeAndCharacter>()) {
      rider->revivePoint = PointFor(&rider->transform()) + offsetY;
    }
  }
}

void RegisterCheckpointComponents(engine::ComponentRegistry& registry) {
  registry.Register<RevivePoint>("RevivePoint")
      .Field("GreenLight", &RevivePoint::GreenLight)
      .Field("YellowLight", &RevivePoint::YellowLight);
}
