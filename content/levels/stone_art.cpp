/*
 * Draws a column and a boulder from flat layered shapes when they wake, and from then on works
 * just their dust. Each Awake reads the public sizes and colours into a mesh once, so they must be
 * set before it runs; later changes do not redraw the stone. Within a mesh a smaller z lies nearer
 * the viewer, so details sit at small negative offsets. The column checks frame by frame whether
 * it has moved, while the boulder waits for a collision.
 */
#include "content/levels/stone_art.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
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

BurstLook DustLook(const engine::Color& stone, float radius) {
  BurstLook look;
  look.color = engine::WithAlpha(Mix(stone, kWhite, 0.3f), 0.75f);
  look.endColor = ColorFromHex(0xFFFFFF, 0.0f);
  look.count = 20;
  look.speed = 2.2f;
  look.size = 0.3f;
  look.endSize = 2.4f;
  look.lifetime = 1.0f;
  look.gravity = -0.02f;
  look.radius = radius;
  return look;
}

constexpr float kBlockHeight = 0.8f;
constexpr float kCapital = 0.45f;

}  // namespace

void StoneColumnArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Column", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float w = width * 0.5f;
  const engine::Color mortar = Mix(color, kBlack, 0.5f);
  // The capital: a slab wider than the shaft, lit on top.
  engine::shapes::AddRoundedRect(m, {-w - 0.15f, -kCapital}, {w + 0.15f, 0.0f}, 0.06f, Mix(color, kBlack, 0.35f), 3,
                                 0.0f);
  AddBox(m, {-w - 0.1f, -kCapital + 0.06f}, {w + 0.1f, -0.06f}, Mix(color, kWhite, 0.18f), -0.002f);
  AddBox(m, {-w - 0.1f, -0.14f}, {w + 0.1f, -0.06f}, Mix(color, kWhite, 0.4f), -0.003f);
  // The shaft: stacked blocks, alternate ones a shade darker, a shadowed right side.
  int i = 0;
  for (float top = -kCapital; top > -height; top -= kBlockHeight, ++i) {
    // The last block is cut at the foot: at height 8 it starts at -7.65 and ends at -8, not -8.45.
    const float bottom = std::max(top - kBlockHeight, -height);
    // Mortar fills the whole block just behind the faces, and the margins left around them show it
    // as joints.
    AddBox(m, {-w, bottom}, {w, top}, mortar, 0.002f);
    const engine::Color face = i % 2 == 0 ? color : Mix(color, kBlack, 0.1f);
    AddBox(m, {-w + 0.05f, bottom + 0.05f}, {w * 0.55f, top - 0.03f}, face, 0.0f);
    AddBox(m, {w * 0.55f, bottom + 0.05f}, {w - 0.05f, top - 0.03f}, Mix(face, kBlack, 0.2f), 0.0f);
    // Blocks 1, 4, 7 and so on crack, each with a seed taken from its index, so the cracks differ
    // within a column.
    if (i % 3 == 1) {
      AddCrack(m, {-w + 0.1f, top - 0.15f}, {1.0f, -0.5f}, width * 0.45f, 0.05f, mortar,
               static_cast<std::uint32_t>(i) * 7u + 3u, -0.002f);
    }
  }
  dust_ = AddBurst(gameObject(), "Dust", {0.0f, 0.0f, depth - 0.5f}, DustLook(color, w), 23u);
  last_ = transform().localPosition();
}

void StoneColumnArt::Update() {
  engine::ParticleSystem* burst = dust_.Get();
  if (!burst) return;
  // Done on the first Update and not in Awake, so a move made between the two neither sheds dust
  // nor shifts the recorded ground.
  if (!placed_) {
    // Where the top was when the level started is where the ground is broken.
    placed_ = true;
    ground_ = transform().position() + glm::vec3(0.0f, 0.0f, depth - 0.5f);
    last_ = transform().localPosition();
    return;
  }
  const glm::vec3 now = transform().localPosition();
  // Local positions are compared, so a moving parent alone raises no dust. Frames with no elapsed
  // time emit nothing either.
  if (now != last_ && engine::Time::deltaTime() > 0.0f) {
    // The burst rides on the column; the dust belongs to the ground.
    burst->transform().SetPosition(ground_);
    burst->Emit(2);
  }
  last_ = now;
}

void BoulderArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Rock", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const std::uint32_t s = static_cast<std::uint32_t>(seed);
  // The two outlines differ only in radius and colour, which leaves a dark rim about a tenth of
  // the radius wide, 0.12 at radius 1.2.
  engine::shapes::AddPolygon(m, RockOutline(radius, 11, 0.1f, s), Mix(color, kBlack, 0.4f), 0.0f);
  engine::shapes::AddPolygon(m, RockOutline(radius * 0.9f, 11, 0.1f, s), color, -0.002f);
  // A lighter face to the upper left, so it reads as round and lit from above.
  std::vector<glm::vec2> face = RockOutline(radius * 0.5f, 8, 0.12f, s + 5u);
  // The shift is about 0.35 of the radius along the diagonal; with the face's own 0.5 that reaches
  // 0.85, inside the 0.9 of the rock's main colour.
  for (glm::vec2& p : face) p += glm::vec2(-radius * 0.25f, radius * 0.25f);
  engine::shapes::AddPolygon(m, face, Mix(color, kWhite, 0.2f), -0.004f);
  const engine::Color crack = Mix(color, kBlack, 0.55f);
  AddCrack(m, {radius * 0.1f, radius * 0.8f}, {0.2f, -1.0f}, radius * 0.9f, radius * 0.06f, crack, s, -0.006f);
  AddCrack(m, {-radius * 0.8f, -radius * 0.2f}, {1.0f, 0.1f}, radius * 0.6f, radius * 0.05f, crack, s + 9u, -0.006f);
  dust_ = AddBurst(gameObject(), "Dust", {0.0f, -radius, -0.4f}, DustLook(color, radius * 0.5f), 29u + s);
}

void BoulderArt::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The whole relative velocity counts, not just the part into the surface: (1.5, 1.5) has length
  // 2.12 and passes.
  if (glm::length(collision.relativeVelocity) < kDustSpeed) return;
  engine::ParticleSystem* burst = dust_.Get();
  if (!burst) return;
  // Without a contact point the dust starts straight below the centre in world space, however far
  // the boulder has rolled.
  glm::vec2 at(transform().position() - glm::vec3(0.0f, radius, 0.0f));
  if (!collision.contacts.empty()) at = collision.contacts[0].point;
  FireBurst(*burst, at, DustLook(color, radius).count);
}

}  // namespace content::levels
