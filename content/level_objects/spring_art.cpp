/*
 * Draws and animates a launch spring and a blast box that react to counters kept by the gameplay
 * components beside them. Shapes and particle bursts are built once, in Awake for the spring and
 * in Start for the box. From then on Update polls the counter through a CountWatch, and a change
 * fires the puffs and restarts the time that drives the motion. The animation moves, scales or
 * toggles child objects and leaves the meshes alone. Without its gameplay component the art stays
 * at rest.
 */
#include "content/level_objects/spring_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/forward_bomb.h"
#include "game/level_objects/spring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kSteel = ColorFromHex(0x9FAAB8);
const engine::Color kSteelDark = ColorFromHex(0x4C5563);
const engine::Color kPlate = ColorFromHex(0x39404C);
const engine::Color kYellow = ColorFromHex(0xFFC61A);

// Height of the base plate's top, where the coil starts; the top plate is placed from it too, so
// the parts stay joined.
constexpr float kPlateHeight = 0.22f;

// The puffs of the spring and the blast box: carried with their object (a puff at a foot
// that does not move) and drawn in turn with the rest of the see-through art, at most 40
// alive.
levels::BurstLook Puff(levels::BurstLook look) {
  look.maxParticles = 40;
  look.moveWithObject = true;
  look.sortingOrder = 0;
  return look;
}
constexpr float kSquashSeconds = 0.07f;
constexpr float kRingSeconds = 0.9f;

}  // namespace

void SpringArt::Awake() {
  spring_ = GetComponent<SpringCar>();
  const float half = width * 0.5f;

  engine::MeshRenderer* base = levels::AddArtChild(gameObject(), "SpringBase", {0.0f, 0.0f, depth});
  engine::shapes::AddRoundedRect(*base->mesh, {-half, -0.1f}, {half, kPlateHeight}, 0.06f, kPlate, 4, 0.0f);
  for (float x : {-half + 0.2f, half - 0.2f}) AddBolt(*base->mesh, {x, 0.06f}, 0.06f, kSteel, -0.01f);

  // The coil, drawn for a rest length of 1 and stretched by its object's scale: two
  // zigzags, the back one darker, so it reads as a helix.
  engine::MeshRenderer* coil = levels::AddArtChild(gameObject(), "SpringCoil", {0.0f, kPlateHeight, depth});
  const int turns = 4;
  const float w = width * 0.36f;
  for (int i = 0; i < turns * 2; ++i) {
    const float y0 = static_cast<float>(i) / static_cast<float>(turns * 2);
    const float y1 = static_cast<float>(i + 1) / static_cast<float>(turns * 2);
    // A stroke starts where the one before it ended: stroke 0 goes from (-w, 0) to (w, 0.125),
    // stroke 1 from there back to (-w, 0.25).
    const float x0 = i % 2 == 0 ? -w : w, x1 = -x0;
    const std::array<glm::vec2, 2> seg = {glm::vec2(x0, y0), glm::vec2(x1, y1)};
    // Rising strokes in front, falling ones behind.
    const bool frontStroke = i % 2 == 0;
    engine::shapes::AddPolyline(*coil->mesh, seg, 0.2f, frontStroke ? kSteel : kSteelDark, false,
                                frontStroke ? -0.02f : 0.02f);
  }
  coil_ = &coil->gameObject();

  engine::MeshRenderer* top = levels::AddArtChild(gameObject(), "SpringTop", {0.0f, kPlateHeight + height, depth});
  engine::shapes::AddRoundedRect(*top->mesh, {-half, 0.0f}, {half, kPlateHeight + 0.06f}, 0.07f, Mix(color, ColorFromHex(0x000000), 0.35f), 4,
                                 0.0f);
  AddHazardStripes(*top->mesh, {-half + 0.06f, 0.05f}, {half - 0.06f, kPlateHeight}, 0.28f, color, kYellow, -0.01f);
  top_ = &top->gameObject();

  // A puff at the spring's foot, staying there as it spreads.
  dust_ = levels::AddBurst(gameObject(), "SpringDust", {0.0f, 0.1f, depth - 0.1f},
                           Puff({.color = ColorFromHex(0xD9CBB0, 0.75f), .count = 24, .speed = 2.2f, .size = 0.45f,
                                 .endSize = 1.8f, .lifetime = 0.6f, .gravity = 0.1f, .radius = half,
                                 .sizeSpread = 0.3f, .coneAngle = 80.0f}),
                           37u);
  // Needed even at rest: the coil mesh is one unit tall until Pose scales it by `height`, and
  // Update leaves a spring at stretch 1 alone.
  Pose(1.0f);
}

// Scales the coil from its foot and moves the top plate to the coil's end with the same product,
// so the two stay in contact. With height 1 and stretch 0.45 the coil is 0.45 tall and the plate
// sits at 0.22 + 0.45 = 0.67.
void SpringArt::Pose(float stretch) {
  stretch_ = stretch;
  if (engine::GameObject* c = coil_.Get()) c->transform().SetLocalScale({1.0f, height * stretch, 1.0f});
  if (engine::GameObject* t = top_.Get()) t->transform().SetLocalPosition({0.0f, kPlateHeight + height * stretch, depth});
}

void SpringArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  // A change sets `since` to 0, so a throw during an earlier one's ring starts the squash over
  // from the rest length.
  if (throws_.Changed(spring_.Get(), &SpringCar::throws, dt)) {
    if (engine::ParticleSystem* d = dust_.Get()) d->Emit(24);
  }
  if (throws_.since < kSquashSeconds) {
    Pose(1.0f - 0.55f * EaseOutCubic(throws_.since / kSquashSeconds));
  } else if (throws_.since < kSquashSeconds + kRingSeconds) {
    // Let go from the squash: out past its rest, then a dying ring around it.
    const float t = (throws_.since - kSquashSeconds) / kRingSeconds;
    // At t = 0 this is 1 - 0.55 = 0.45, where the squash ended, so the two phases join. Near t =
    // 0.224 the cosine is -1 and the stretch about 1.2; by t = 1 the swing has shrunk below 0.01.
    Pose(1.0f - 0.55f * std::exp(-4.5f * t) * std::cos(t * 14.0f));
  } else if (stretch_ != 1.0f) {
    // Settles on exactly 1, which makes the test above false, so a resting spring needs no more
    // transform writes.
    Pose(1.0f);
  }
}

// --- BlastArt -----------------------------------------------------------------------------

void BlastArt::Awake() {
  bomb_ = GetComponent<ForwardBomb>();
}

void BlastArt::Start() {
  // Read once, so turning the bomb later does not turn the box. A missing bomb or a direction of
  // zero faces +x.
  const float dir = bomb_ && bomb_->xForwardforceDirection < 0.0f ? -1.0f : 1.0f;
  const float s = size;
  engine::MeshRenderer* body = levels::AddArtChild(gameObject(), "BlastBox", {0.0f, 0.0f, depth});
  engine::Mesh& m = *body->mesh;
  engine::shapes::AddRoundedRect(m, {-s * 0.5f, 0.0f}, {s * 0.5f, s * 0.8f}, 0.1f, ColorFromHex(0x2E3440), 4, 0.0f);
  AddHazardStripes(m, {-s * 0.44f, s * 0.06f}, {s * 0.44f, s * 0.22f}, 0.2f, kYellow, ColorFromHex(0x1C1F26), -0.01f);
  // The muzzle, facing the way it shoves.
  const float mx = dir * s * 0.5f;
  // With `dir` -1 the outer end has the smaller x, so min and max put the corners in order: size
  // 1.6 gives a barrel from -1.36 to -0.8.
  AddBox(m, {std::min(mx, mx + dir * s * 0.35f), s * 0.34f}, {std::max(mx, mx + dir * s * 0.35f), s * 0.7f}, ColorFromHex(0x454D5B),
         -0.01f);
  AddBox(m, {std::min(mx + dir * s * 0.3f, mx + dir * s * 0.4f), s * 0.3f},
         {std::max(mx + dir * s * 0.3f, mx + dir * s * 0.4f), s * 0.74f}, ColorFromHex(0x1C1F26), -0.02f);
  // The lamp on top and the arrow on its face.
  engine::shapes::AddCircle(m, {-dir * s * 0.22f, s * 0.84f}, s * 0.09f, ColorFromHex(0xFF3B30), 16, -0.01f);
  AddArrow(m, {-dir * s * 0.3f, s * 0.5f}, {dir * s * 0.28f, s * 0.5f}, s * 0.09f, color, -0.02f);

  engine::MeshRenderer* flash = levels::AddArtChild(gameObject(), "BlastFlash", {mx + dir * s * 0.5f, s * 0.52f, depth - 0.1f},
                                                    levels::GlowMaterial());
  // Centred on the child's own origin, so scaling the child in Update grows the flash around its
  // middle.
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, s * 0.9f, engine::WithAlpha(color, 0.35f), 24, 0.0f);
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, s * 0.4f, ColorFromHex(0xFFF1C4, 0.8f), 16, -0.001f);
  flash->gameObject().SetActive(false);
  flash_ = &flash->gameObject();

  // Smoke and sparks out of the muzzle, the way it shoves.
  const glm::vec3 muzzle(mx + dir * s * 0.45f, s * 0.52f, depth - 0.15f);
  smoke_ = levels::AddBurst(gameObject(), "BlastSmoke", muzzle,
                            Puff({.color = ColorFromHex(0x9AA0A8, 0.7f), .count = 26, .speed = 4.0f, .size = 0.7f,
                                  .endSize = 2.4f, .lifetime = 1.0f, .gravity = -0.05f, .radius = s * 0.15f,
                                  .lifetimeSpread = 0.35f, .sizeSpread = 0.3f, .coneAngle = 28.0f}),
                            91u);
  sparks_ = levels::AddBurst(gameObject(), "BlastSparks", {muzzle.x, muzzle.y, depth - 0.16f},
                             Puff({.color = ColorFromHex(0xFFD27A), .endColor = glm::vec4(1.0f, 0.5f, 0.2f, 0.0f),
                                   .count = 30, .speed = 9.0f, .size = 0.18f, .endSize = 1.0f, .lifetime = 0.45f,
                                   .gravity = 0.6f, .radius = 0.1f, .lifetimeSpread = 0.0f, .speedSpread = 0.4f,
                                   .sizeSpread = 0.0f, .coneAngle = 35.0f}),
                             93u);
  for (engine::ParticleSystem* burst : {smoke_.Get(), sparks_.Get()}) {
    // Turns the burst's local up to +x for `dir` 1 and to -x for `dir` -1.
    burst->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f * dir});
  }
  // Blasts counted before this point are taken as seen; otherwise the first Update would play the
  // effects for them.
  if (bomb_) blasts_.seen = bomb_->blasts();
}

void BlastArt::Update() {
  if (blasts_.Changed(bomb_.Get(), &ForwardBomb::blasts, gameObject().runtime().time().deltaTime)) {
    if (engine::ParticleSystem* p = smoke_.Get()) p->Emit(26);
    if (engine::ParticleSystem* p = sparks_.Get()) p->Emit(30);
    PlayClip(clip, volume);
  }
  if (engine::GameObject* f = flash_.Get()) {
    // `since` starts very large, so the flash stays off until the first blast.
    const bool on = blasts_.since < 0.18f;
    if (f->activeSelf() != on) f->SetActive(on);
    if (on) {
      // Grows from 0.6 towards 1.4 over the 0.18 s, passing 1.0 at 0.09 s; a new blast starts it
      // again at 0.6.
      const float k = 0.6f + 0.8f * blasts_.since / 0.18f;
      f->transform().SetLocalScale({k, k, 1.0f});
    }
  }
}

}  // namespace content::level_objects
