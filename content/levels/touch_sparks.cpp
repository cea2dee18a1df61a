/*
 * Fires one shared spark emitter when a touch passes the matching filter: SparksFor for solid
 * contacts, SparksForTrigger for trigger entries. AddSparks has to run first, because both
 * callbacks do nothing while sparks_ holds no emitter. The filters are virtual, so a derived
 * hazard changes who counts without touching the callbacks.
 */
#include "content/levels/touch_sparks.h"

#include "content/levels/hazard_art.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/particle_system.h"

namespace content::levels {

void TouchSparksArt::AddSparks(glm::vec3 localPosition, std::uint32_t seed) {
  sparks_ = AddBurst(gameObject(), "Sparks", localPosition, SparkLook(), seed);
}

bool TouchSparksArt::SparksFor(const engine::GameObject* hit) const { return IsPlayerObject(hit); }

void TouchSparksArt::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!SparksFor(collision.gameObject)) return;
  if (engine::ParticleSystem* burst = sparks_.Get()) {
    const glm::vec2 at = collision.contacts.empty() ? glm::vec2(transform().position()) : collision.contacts[0].point;
    // The count comes from the same look the emitter was built with, so one change to SparkLook
    // serves both.
    FireBurst(*burst, at, SparkLook().count);
  }
}

void TouchSparksArt::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!SparksForTrigger(&other.gameObject())) return;
  if (engine::ParticleSystem* burst = sparks_.Get()) {
    FireBurst(*burst, glm::vec2(other.transform().position()), SparkLook().count);
  }
}

}  // namespace content::levels
