#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// The art of a metal hazard that throws hot sparks where a rider touches it: at the first
/// point of a solid contact (the object's own position when there is none), or at the
/// rider's part when it enters the hazard's trigger. Which riders count is the hazard's
/// own choice (`SparksFor`); the player always does.
class TouchSparksArt : public engine::Component {
 public:
  engine::ParticleSystem* sparks() const { return sparks_.Get(); }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  /// The spark emitter, a child "Sparks" at `localPosition`; called once when the art wakes.
  void AddSparks(glm::vec3 localPosition, std::uint32_t seed);
  /// Whether a solid touch by `hit` throws sparks: the player's bike or rider.
  virtual bool SparksFor(const engine::GameObject* hit) const;
  /// Whether a part entering the hazard's trigger throws them: none, unless the hazard says.
  virtual bool SparksForTrigger(const engine::GameObject*) const { return false; }

 private:
  engine::Ref<engine::ParticleSystem> sparks_;
};

}  // namespace content::levels
