#pragma once

#include "engine/render/color.h"
#include "engine/render/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Component;
class GameObject;
class Material;
class ParticleSystem;
}  // namespace engine

// Small drawing pieces the force objects' art shares, on top of the level art's boxes and
// art children: arrows, stripes, bolts, flames, and a spark emitter.
namespace content::level_objects {

/// See-through colour (flames, panes): blended, not added, so it keeps its hue over a
/// bright sky.
const std::shared_ptr<engine::Material>& BlendedMaterial();

/// A chevron ">" `size` long and `size` high centred on `at`, pointing along `angle`
/// degrees (0 = +x), stroke `width`.
void AddChevron(engine::Mesh& mesh, glm::vec2 at, float size, float angleDeg, float width, const engine::Color& color,
                float z);
/// An arrow from `from` to `to`: a shaft `width` wide and a head.
void AddArrow(engine::Mesh& mesh, glm::vec2 from, glm::vec2 to, float width, const engine::Color& color, float z);
/// Diagonal warning stripes of `stripe` width filling the box, alternating two colours.
void AddHazardStripes(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float stripe, const engine::Color& a,
                      const engine::Color& b, float z);
/// A round bolt head with a highlight.
void AddBolt(engine::Mesh& mesh, glm::vec2 at, float radius, const engine::Color& color, float z);
/// An arc of a ring (degrees, counter-clockwise from `fromDeg` to `toDeg`).
void AddArc(engine::Mesh& mesh, glm::vec2 centre, float innerRadius, float outerRadius, float fromDeg, float toDeg,
            const engine::Color& color, int segments, float z);

/// A soft-spark particle system on a fresh child at `at`, switched off until configured:
/// no emission over time, no play on wake; the caller sets it up and switches it on.
engine::ParticleSystem* AddSparkEmitter(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                                        std::uint32_t seed);

/// Plays `clip` (a name in the sound manager's table) once at `volume`; an empty name, or no
/// sound manager, plays nothing.
void PlayClip(const std::string& clip, float volume);

/// The art's side of a count its object keeps (pushes, throws, blasts, passes): the count
/// it saw last and the seconds since that count last changed.
struct CountWatch {
  int seen = 0;
  float since = 1e6f;  ///< seconds; large until the first change

  /// Adds `dt`; then, when `source` is there and its `count` differs from the one seen
  /// last, takes the new count, starts `since` again and returns true.
  template <class T>
  bool Changed(const T* source, int (T::*count)() const, float dt) {
    since += dt;
    if (!source || (source->*count)() == seen) return false;
    seen = (source->*count)();
    since = 0.0f;
    return true;
  }
};

/// Whether frames are drawn at all: false in a headless run that takes no picture. Art that
/// reshapes or recolours its meshes every frame skips that work then (its clocks and its
/// reactions still run), since nobody sees it.
bool FramesAreDrawn(const engine::Component& art);

/// A fixed scatter in -1..1 for index `i` of pattern `salt`.
float Scatter(int i, int salt);

/// 0..1 ease: quick out, settling.
float EaseOutCubic(float t);

}  // namespace content::level_objects
