/*
 * Draws a thorned stone block as a single mesh and throws dust from it on hard impacts. Awake lays
 * out the thorns, stone, cracks and chip from the public fields and prepares one dust burst, which
 * OnCollisionEnter2D later fires at the point of contact. CopyTo gives another object the same
 * look with a shifted seed, and that seed drives both the cracks and the dust's scatter.
 */
#include "content/levels/brickthorn_art.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

// The dust takes a paler tint of the block's own stone, so recolouring the block recolours its
// dust too.
BurstLook DustLook(const engine::Color& stone) {
  BurstLook look;
  look.color = engine::WithAlpha(Mix(stone, kWhite, 0.35f), 0.8f);
  look.endColor = ColorFromHex(0xFFFFFF, 0.0f);
  look.count = 26;
  look.speed = 2.6f;
  look.size = 0.28f;
  look.endSize = 2.6f;
  look.lifetime = 0.9f;
  look.gravity = -0.02f;
  look.radius = 0.4f;
  return look;
}

}  // namespace

void BrickthornArt::Awake() {
  const glm::vec2 half = size * 0.5f;
  // The whole block on one child: it falls with the object's body.
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Block", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const std::uint32_t s = static_cast<std::uint32_t>(seed);

  // Iron thorns along the underside, behind the stone so their roots hide in it.
  const int n = std::max(thorns, 1);
  // With the default width of 1.8 and three thorns, the spacing is 0.6 and the thorns stand at
  // -0.6, 0 and 0.6. The count is raised to at least 1 beforehand, so this never divides by zero,
  // and a count of 0 still draws one thorn.
  const float spacing = size.x / static_cast<float>(n);
  // The length is held to 45% of the block's height, so a few widely spaced thorns do not become
  // huge. The defaults give min(0.675, 0.66) = 0.66.
  const float spikeLength = std::min(size.y * 0.45f, spacing * 1.1f);
  for (int i = 0; i < n; ++i) {
    const float x = -half.x + spacing * (static_cast<float>(i) + 0.5f);
    const std::vector<glm::vec2> thorn{
        {x - spacing * 0.34f, -half.y + 0.05f}, {x + spacing * 0.34f, -half.y + 0.05f}, {x, -half.y - spikeLength}};
    engine::shapes::AddPolygon(m, thorn, Mix(thornColor, kBlack, 0.3f), 0.004f);
    // The bright piece covers the left half only and stops at 92% of the length, leaving a dark
    // right side and tip that give the spike its shape.
    const std::vector<glm::vec2> lit{
        {x - spacing * 0.3f, -half.y + 0.02f}, {x, -half.y + 0.02f}, {x, -half.y - spikeLength * 0.92f}};
    engine::shapes::AddPolygon(m, lit, thornColor, 0.003f);
  }

  // The stone: a dark bevel, a face lighter at the top, a worn light edge.
  engine::shapes::AddRoundedRect(m, -half, half, std::min(size.x, size.y) * 0.1f, Mix(color, kBlack, 0.45f), 4, 0.0f);
  engine::shapes::AddGradientRect(m, -half + glm::vec2(0.07f), half - glm::vec2(0.07f), Mix(color, kBlack, 0.1f),
                                  Mix(color, kWhite, 0.15f), engine::shapes::GradientDirection::Vertical, -0.002f);
  AddBox(m, {-half.x + 0.07f, half.y - 0.16f}, {half.x - 0.07f, half.y - 0.07f}, Mix(color, kWhite, 0.35f), -0.003f);
  // Cracks from an edge into the face; the seed makes every block its own.
  const engine::Color crack = Mix(color, kBlack, 0.6f);
  const float width = std::min(size.x, size.y) * 0.05f;
  // The hash moves the start of this crack between 0.2 and 0.7 of the half height. The second
  // crack uses seed s + 17, so it does not repeat the first one's path.
  AddCrack(m, {-half.x + 0.1f, half.y * (0.2f + 0.5f * Hash01(s, 1u))}, {1.0f, -0.4f}, size.x * 0.5f, width, crack, s,
           -0.005f);
  AddCrack(m, {half.x * (Hash01(s, 2u) - 0.5f), half.y - 0.1f}, {0.25f, -1.0f}, size.y * 0.55f, width * 0.8f, crack,
           s + 17u, -0.005f);
  // A chipped corner.
  const std::vector<glm::vec2> chip{{half.x - 0.02f, -half.y + 0.32f * size.y},
                                    {half.x - 0.02f, -half.y + 0.02f},
                                    {half.x - 0.26f * size.x, -half.y + 0.02f}};
  // The chip lies over the face and its light edge but behind the cracks.
  engine::shapes::AddPolygon(m, chip, Mix(color, kBlack, 0.5f), -0.004f);

  dust_ = AddBurst(gameObject(), "Dust", {0.0f, -half.y, -0.3f}, DustLook(color), 19u + s);
}

// Fields are copied one by one, so a new public field must be added here or copies will keep its
// default. The dust burst is left out, as it belongs to the original's object.
void BrickthornArt::CopyTo(engine::GameObject& copy) const {
  auto* art = copy.AddComponent<BrickthornArt>();
  art->size = size;
  art->thorns = thorns;
  // Each copy cracks its own way, the same way every run.
  const int copies = static_cast<int>(copy.transform().parent() ? copy.transform().parent()->childCount() : 0);
  // The shift is 31 times the number of children under the copy's parent at this moment, so with 4
  // children the seed grows by 124. Copies differ as long as that count changes between calls; a
  // copy with no parent keeps the original seed.
  art->seed = seed + 31 * copies;
  art->color = color;
  art->thornColor = thornColor;
  art->SetEnabled(enabled());
}

void BrickthornArt::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The length of the relative velocity is tested, so a hard knock from any direction raises dust,
  // not only a landing.
  if (glm::length(collision.relativeVelocity) < kDustSpeed) return;
  engine::ParticleSystem* burst = dust_.Get();
  if (!burst) return;
  glm::vec2 at(transform().position());
  // The first contact places the dust; without contacts it bursts from the object's own position.
  if (!collision.contacts.empty()) at = collision.contacts[0].point;
  FireBurst(*burst, at, DustLook(color).count);
}

}  // namespace content::levels
