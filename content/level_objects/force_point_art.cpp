/*
 * Builds and animates the looks of a force point, a pushed plank and a pushing stone. Each
 * component draws its shapes once into child objects, and the plank then needs no further work.
 * The force point and the stone also poll the gameplay component on their own object every frame:
 * one watches a push counter, the other a flag. They answer by moving, scaling or switching the
 * children made at the start, whose references they keep. Within a mesh, a smaller z lies nearer
 * the viewer, so the small negative offsets set which shape covers which.
 */
#include "content/level_objects/force_point_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/add_force_2_body.h"
#include "game/level_objects/push_stone.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

}  // namespace

// Only the gameplay component is looked up here; Start needs it to find where the marker hangs. It
// may be absent, and then only the plate and button are drawn.
void ForcePointArt::Awake() { point_ = GetComponent<AddForce2Body>(); }

void ForcePointArt::Start() {
  const float half = width * 0.5f;
  engine::MeshRenderer* plate = levels::AddArtChild(gameObject(), "PressurePlate", {0.0f, 0.0f, depth});
  // The plate reaches from 0.35 below the object's origin to 0.05 above it, so just a thin lip
  // stands out of the road.
  engine::shapes::AddRoundedRect(*plate->mesh, {-half, -0.35f}, {half, 0.05f}, 0.06f, ColorFromHex(0x3A404B), 4, 0.0f);
  AddHazardStripes(*plate->mesh, {-half + 0.08f, -0.28f}, {half - 0.08f, -0.08f}, 0.26f, ColorFromHex(0x2B2F36), color,
                   -0.01f);
  // The button stands up out of the road, behind the rider.
  engine::MeshRenderer* button = levels::AddArtChild(gameObject(), "PlateButton", {0.0f, 0.05f, 0.1f});
  // The button is 45% of the plate's width, 1.35 for a plate 3 wide. Its child sits 0.05 up, so at
  // rest its top is at 0.21.
  engine::shapes::AddRoundedRect(*button->mesh, {-half * 0.45f, 0.0f}, {half * 0.45f, 0.16f}, 0.06f, color, 4, 0.0f);
  AddBox(*button->mesh, {-half * 0.4f, 0.1f}, {half * 0.4f, 0.15f}, Mix(color, kWhite, 0.5f), -0.002f);
  button_ = &button->gameObject();

  // The marker hangs on the point, which rides on the pushed body.
  AddForce2Body* point = point_.Get();
  // The explicit point wins, and the pushed body's own object is the fallback. With neither, Start
  // ends here and marker_ stays empty, which Update checks for; the button still works because it
  // was stored earlier.
  engine::GameObject* at = point ? point->addForcePoint.Get() : nullptr;
  if (!at && point && point->BodyRd) at = &point->BodyRd->gameObject();
  if (!at) return;
  glm::vec2 dir = point ? glm::vec2(point->xDirection, point->yDirection) : glm::vec2(1.0f, 0.0f);
  // A direction shorter than 0.0001 is replaced by +x, since dividing by a zero length would give
  // no usable direction. Otherwise it is scaled to unit length: (3, 4) becomes (0.6, 0.8).
  if (dir.x * dir.x + dir.y * dir.y < 1e-8f) dir = {1.0f, 0.0f};
  dir /= std::sqrt(dir.x * dir.x + dir.y * dir.y);
  engine::MeshRenderer* marker = levels::AddArtChild(*at, "ForceMarker", {0.0f, 0.0f, -0.3f}, levels::GlowMaterial());
  engine::Mesh& m = *marker->mesh;
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, 0.55f, engine::WithAlpha(color, 0.18f), 24, 0.0f);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, 0.28f, 0.36f, engine::WithAlpha(color, 0.9f), 24, -0.001f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, 0.1f, engine::WithAlpha(Mix(color, kWhite, 0.6f), 1.0f), 12, -0.002f);
  // The arrow starts 0.45 from the centre, clear of the ring's outer edge at 0.36, and its length
  // does not depend on the push's strength because dir is already normalised.
  AddArrow(m, dir * 0.45f, dir * 1.5f, 0.14f, engine::WithAlpha(color, 0.85f), -0.002f);
  marker_ = &marker->gameObject();
  markerGlow_ = marker;
  // Takes the present push count as already seen, so that Update reacts to later pushes.
  if (point) pushes_.seen = point->pushes();
}

void ForcePointArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  clock_ += dt;
  if (pushes_.Changed(point_.Get(), &AddForce2Body::pushes, dt)) {
    PlayClip(clip, volume);
  }
  // Falls in a straight line from 1 at the push to 0 after 0.3 seconds, and the max holds it
  // there. Halfway, at 0.15, press is 0.5 and the button sits at y 0 instead of 0.05.
  const float press = std::max(0.0f, 1.0f - pushes_.since / 0.3f);
  if (engine::GameObject* b = button_.Get()) b->transform().SetLocalPosition({0.0f, 0.05f - 0.1f * press, 0.1f});
  if (engine::GameObject* mk = marker_.Get()) {
    // At rest the marker breathes between 0.92 and 1.08 of its size; a fresh push adds up to 0.7
    // on top, fading along with the button's dip.
    const float pulse = 1.0f + 0.08f * std::sin(clock_ * 5.0f) + 0.7f * press;
    mk->transform().SetLocalScale({pulse, pulse, 1.0f});
  }
}

void PushedPlankArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Plank", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float hw = width * 0.5f, hh = height * 0.5f;
  engine::shapes::AddRoundedRect(m, {-hw, -hh}, {hw, hh}, 0.05f, Mix(color, kBlack, 0.4f), 3, 0.0f);
  engine::shapes::AddRoundedRect(m, {-hw + 0.05f, -hh + 0.05f}, {hw - 0.05f, hh - 0.05f}, 0.04f, color, 3, -0.004f);
  for (int i = 0; i < 3; ++i) {
    // The three lines run at 30%, 50% and 70% of the height: -0.1, 0 and 0.1 on a plank 0.5 high.
    // Adding i to the sine's phase keeps them from being copies of each other.
    const float y = -hh + height * (0.3f + 0.2f * static_cast<float>(i));
    std::vector<glm::vec2> grain;
    for (int k = 0; k <= 8; ++k) {
      const float x = -hw + 0.2f + (width - 0.4f) * static_cast<float>(k) / 8.0f;
      grain.push_back({x, y + 0.03f * std::sin(static_cast<float>(k) * 1.7f + static_cast<float>(i))});
    }
    engine::shapes::AddPolyline(m, grain, 0.025f, Mix(color, kBlack, 0.3f), false, -0.006f);
  }
  for (float x : {-hw + 0.25f, hw - 0.25f}) AddBolt(m, {x, 0.0f}, 0.05f, ColorFromHex(0xC9CED6), -0.008f);
}

void StoneArt::Awake() {
  stone_ = GetComponent<Stone>();
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Boulder", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  constexpr int kPoints = 22;
  std::vector<glm::vec2> outline;
  for (int i = 0; i < kPoints; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kPoints);
    // Varying the distance of each point roughens the circle, and the 0.92 on y flattens the
    // boulder slightly. The moss below reuses these points, so it follows the same bumps.
    const float rr = radius * (0.93f + 0.07f * Scatter(i, 5));
    outline.push_back({std::cos(a) * rr, std::sin(a) * rr * 0.92f});
  }
  engine::shapes::AddPolygonVerticalGradient(m, outline, Mix(color, kBlack, 0.35f), Mix(color, kWhite, 0.15f), 0.0f);
  // Moss on its crown, a highlight and cracks.
  // The moss cap over the crown, a little ragged at its lower edge.
  std::vector<glm::vec2> moss;
  // Points 2 to 9 of 22 span about 33 to 147 degrees, the top of the stone. The second loop walks
  // back in reverse so that the outline closes without crossing itself.
  for (int i = 2; i <= 9; ++i) moss.push_back(outline[static_cast<size_t>(i)] * 1.01f);
  for (int i = 9; i >= 2; --i) moss.push_back(outline[static_cast<size_t>(i)] * (0.7f + 0.06f * Scatter(i, 9)));
  engine::shapes::AddPolygon(m, moss, ColorFromHex(0x5E8C3A), -0.004f);
  engine::shapes::AddCircle(m, {-radius * 0.35f, radius * 0.3f}, radius * 0.16f, Mix(color, kWhite, 0.35f), 12, -0.005f);
  // The seams get their own child so they can be switched without touching the boulder. Their
  // extra -0.01 puts them in front of its nearest layer, at -0.005.
  engine::MeshRenderer* seams = levels::AddArtChild(gameObject(), "BoulderSeams", {0.0f, 0.0f, depth - 0.01f}, levels::GlowMaterial());
  const std::array<glm::vec2, 4> crack = {glm::vec2(radius * 0.1f, radius * 0.6f), glm::vec2(radius * 0.25f, radius * 0.1f),
                                          glm::vec2(radius * 0.05f, -radius * 0.25f), glm::vec2(radius * 0.3f, -radius * 0.65f)};
  engine::shapes::AddPolyline(*seams->mesh, crack, 0.07f, ColorFromHex(0xFF9A3C, 0.9f), false, 0.0f);
  const std::array<glm::vec2, 3> crack2 = {glm::vec2(-radius * 0.6f, -radius * 0.1f), glm::vec2(-radius * 0.2f, -radius * 0.3f),
                                           glm::vec2(-radius * 0.35f, -radius * 0.7f)};
  engine::shapes::AddPolyline(*seams->mesh, crack2, 0.06f, ColorFromHex(0xFF9A3C, 0.9f), false, 0.0f);
  seams->SetEnabled(false);
  seams_ = seams;

  engine::ParticleSystem* dust = AddSparkEmitter(gameObject(), "BoulderDust", {0.0f, -radius * 0.8f, depth - 0.1f}, 47u);
  dust->shape.angle = 70.0f;
  dust->shape.radius = radius * 0.6f;
  dust->main.startLifetime = 0.6f;
  dust->main.startSpeed = 1.5f;
  dust->main.startSize = 0.4f;
  dust->main.startColor = ColorFromHex(0xCFC2A8, 0.6f);
  dust->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  dust->overLifetime.endSize = 2.0f;
  // Activated only once all the settings above are in place.
  dust->gameObject().SetActive(true);
  dust_ = dust;
}

void StoneArt::Update() {
  const bool pushing = stone_ && stone_->flag;
  // Compares with last frame's flag, so the clip plays once as a push begins and not on every
  // frame of it. pushing_ must be updated after this test.
  if (pushing && !pushing_) PlayClip(clip, volume);
  pushing_ = pushing;
  if (engine::MeshRenderer* s = seams_.Get(); s && s->enabled() != pushing) s->SetEnabled(pushing);
  if (engine::ParticleSystem* d = dust_.Get()) {
    // A zero rate stops new dust but leaves the emitter playing, so puffs already out can live
    // their 0.6 seconds. At 40 a second, about 24 are in the air during a long push.
    d->emission.rateOverTime = pushing ? 40.0f : 0.0f;
    if (pushing && !d->isPlaying()) d->Play();
  }
}

}  // namespace content::level_objects
