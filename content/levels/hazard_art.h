#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

// The look of the hazards, drawn from code like the rest of the level art: flat shapes
// built once when the object wakes, with the moving parts (blades, gears, flashes) on
// child objects the art turns or switches itself. Contact effects (sparks, dust) are
// particle bursts the art fires when something hits its object.
namespace content::levels {

/// Describes the hazards' art components and registers the explosion template
/// ("Prefabs/Explosion") in code.
void RegisterHazardArt(engine::ComponentRegistry& registry);
void RegisterHazardTemplates();

/// Flames: bright soft dots added onto what is behind.
const std::shared_ptr<engine::Material>& FlameMaterial();

/// How a burst of particles looks and moves.
struct BurstLook {
  engine::Color color = engine::ColorFromHex(0xFFFFFF);
  engine::Color endColor = engine::ColorFromHex(0xFFFFFF, 0.0f);  ///< multiplies color at death
  int count = 20;
  float speed = 4.0f;                          ///< world units per second
  float size = 0.2f;                           ///< world units
  float endSize = 1.0f;                        ///< multiplies size at death
  float lifetime = 0.6f;                       ///< seconds
  float gravity = 0.0f;                        ///< multiplies the world's gravity
  float radius = 0.2f;                         ///< of the circle the particles leave from (a cone's base jitter)
  std::shared_ptr<engine::Material> material = nullptr;  ///< soft dots blended when null
  float lifetimeSpread = 0.3f;                 ///< ± fraction of `lifetime` per particle
  float speedSpread = 0.5f;                    ///< ± fraction of `speed`
  float sizeSpread = 0.4f;                     ///< ± fraction of `size`
  /// Above 0: thrown within this many degrees of the object's up axis instead of all round.
  float coneAngle = 0.0f;
  int maxParticles = 0;                        ///< alive at once; 0: three bursts' worth (at least 16)
  /// Particles move with the object (a puff at a fixed foot) instead of staying where thrown.
  bool moveWithObject = false;
  int sortingOrder = 15;                       ///< among see-through things: lower first
};

/// Hot sparks thrown where metal meets a rider: saws, spiked balls, gears.
BurstLook SparkLook();

/// A particle system on a fresh child that only emits when told (Emit), in world space so
/// its particles stay where they were thrown while the object moves on (unless the look
/// says otherwise). Configured before it wakes, so its seed takes.
engine::ParticleSystem* AddBurst(engine::GameObject& parent, const std::string& name, glm::vec3 localPosition,
                                 const BurstLook& look, std::uint32_t seed);
/// Moves the burst's object to `world` (x, y; its depth is kept) and emits `count` particles.
void FireBurst(engine::ParticleSystem& burst, glm::vec2 world, int count);

/// A ring of `teeth` saw teeth between radii `root` and `tip`, each leaning forward in the
/// cutting direction (counter-clockwise) by `lean` of a tooth's width.
std::vector<glm::vec2> SawOutline(float root, float tip, int teeth, float lean);
/// A gear's rim: `teeth` flat-topped teeth between radii `root` and `tip`.
std::vector<glm::vec2> GearOutline(float root, float tip, int teeth);
/// A bolt head: a dark rim, a face and a highlight.
void AddBolt(engine::Mesh& mesh, glm::vec2 centre, float radius, const engine::Color& face, float z);
/// A round-ish outline of `corners` points, bumpy by `roughness` of the radius.
std::vector<glm::vec2> RockOutline(float radius, int corners, float roughness, std::uint32_t seed);
/// A zig-zag crack from `from` heading along `direction` for `length`.
void AddCrack(engine::Mesh& mesh, glm::vec2 from, glm::vec2 direction, float length, float width,
              const engine::Color& color, std::uint32_t seed, float z);
/// A deterministic value in [0, 1) for (`seed`, `index`).
float Hash01(std::uint32_t seed, std::uint32_t index);

/// Something of layer 9, the player's bike or rider.
bool IsPlayerObject(const engine::GameObject* go);

}  // namespace content::levels
