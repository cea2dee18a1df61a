/*
 * Builds the flat scenery meshes: rolling hills, clouds and a bike with its rider, all appended to
 * a mesh the caller owns. Crest makes the skyline points, AddHill fills below them, and HeightAt
 * reads the same points back so that things can be set on the slope. AddBikeAndRider lays out its
 * parts in bike space and sends the points through Pose, which scales, tilts and places them.
 * MeshObject then turns a finished mesh into a scene object with a shared material.
 */
#include "content/scenes/scenery.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace content::scenes::art {

engine::GameObject* MeshObject(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               glm::vec3 position, engine::BlendMode blend) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  // One material per blend mode, so the whole screen batches into a draw or two.
  static const auto opaque = engine::Material::Create();
  static const auto alpha = engine::Material::Create(engine::BlendMode::Alpha);
  r->material = blend == engine::BlendMode::Opaque ? opaque : alpha;
  return go;
}

// Samples 121 points in order from left to right, the order AddHill and HeightAt rely on.
// `wavelength` must not be zero, as it divides.
std::vector<glm::vec2> Crest(float left, float right, float base, float amplitude, float wavelength, float phase) {
  std::vector<glm::vec2> out;
  const int n = 120;
  const float k = glm::two_pi<float>() / wavelength;
  for (int i = 0; i <= n; ++i) {
    const float x = left + (right - left) * static_cast<float>(i) / static_cast<float>(n);
    // The weights 0.6, 0.3 and 0.1 add up to 1, so the height stays within `base` ± `amplitude`:
    // base 2 and amplitude 1 keep it between 1 and 3. The factors 2.3 and 5.1 are not whole
    // numbers, so the shape does not simply repeat after one wavelength.
    const float y = base + amplitude * (0.6f * std::sin(k * x + phase) + 0.3f * std::sin(2.3f * k * x + 1.7f * phase) +
                                        0.1f * std::sin(5.1f * k * x + 0.4f * phase));
    out.emplace_back(x, y);
  }
  return out;
}

void AddHill(engine::Mesh& mesh, const std::vector<glm::vec2>& crest, float bottom, engine::Color low,
             engine::Color high, float z) {
  // Fewer than two points enclose no area, and an empty crest has no front or back to read below.
  if (crest.size() < 2) return;
  // Counter-clockwise: along the bottom left to right, then back along the crest.
  std::vector<glm::vec2> outline{{crest.front().x, bottom}, {crest.back().x, bottom}};
  for (auto it = crest.rbegin(); it != crest.rend(); ++it) outline.push_back(*it);
  engine::shapes::AddPolygonVerticalGradient(mesh, outline, low, high, z);
}

// `at` is the middle of the large puff, not the base of the cloud. The two smaller puffs sit lower
// on either side, and the rounded bar joins all three along a flat underside. Every offset is a
// share of `size`, so the outline keeps its proportions.
void AddCloud(engine::Mesh& mesh, glm::vec2 at, float size, engine::Color color, float z) {
  engine::shapes::AddCircle(mesh, at, size * 0.5f, color, 32, z);
  engine::shapes::AddCircle(mesh, at + glm::vec2(size * 0.55f, -size * 0.12f), size * 0.38f, color, 32, z);
  engine::shapes::AddCircle(mesh, at + glm::vec2(-size * 0.55f, -size * 0.16f), size * 0.32f, color, 32, z);
  engine::shapes::AddRoundedRect(mesh, at + glm::vec2(-size * 0.85f, -size * 0.48f),
                                 at + glm::vec2(size * 0.9f, -size * 0.12f), size * 0.18f, color, 6, z);
}

namespace {

// Places bike-space points (origin under the middle of the wheelbase, x forward) in the mesh.
struct Pose {
  glm::vec2 origin;
  float scale;
  // Cosine and sine of the tilt, worked out once by the caller for all points.
  float c, s;
  glm::vec2 operator()(glm::vec2 p) const {
    // Scale first, then turn, then move: `origin` is already in mesh units and must not be scaled
    // again.
    p *= scale;
    return origin + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  }
  std::vector<glm::vec2> operator()(std::initializer_list<glm::vec2> pts) const {
    std::vector<glm::vec2> out;
    for (glm::vec2 p : pts) out.push_back((*this)(p));
    return out;
  }
};

}  // namespace

void AddBikeAndRider(engine::Mesh& mesh, glm::vec2 ground, float scale, float tiltDegrees, const BikeColors& k,
                     float z) {
  namespace sh = engine::shapes;
  const float a = glm::radians(tiltDegrees);
  // Tilting about the rear contact keeps the back wheel on the ground.
  const glm::vec2 rearContact(-0.8f, 0.0f);
  const float c = std::cos(a), s = std::sin(a);
  // The shift that cancels what the turn does to the rear contact. At scale 1 and 30° the turn
  // takes (-0.8, 0) to (-0.69, -0.4); the offset (-0.11, 0.4) brings it back to (-0.8, 0).
  const glm::vec2 pivotOffset = rearContact * scale - glm::vec2(c * rearContact.x, s * rearContact.x) * scale;
  const Pose P{ground + pivotOffset, scale, c, s};
  // Equal to the axle height of 0.38 in bike space, so at zero tilt both tyres touch y = 0.
  const float wheelR = 0.38f * scale;
  // Nearer parts get a smaller z so they cover the parts behind them.
  auto Z = [z](int layer) { return z - 0.002f * static_cast<float>(layer); };

  // Wheels: tyre, rim, hub.
  for (glm::vec2 axle : {glm::vec2(-0.8f, 0.38f), glm::vec2(0.8f, 0.38f)}) {
    const glm::vec2 at = P(axle);
    // Layers run from 0 to 9, so the whole drawing lies between z and z - 0.018. Leave at least
    // that much room to whatever stands in front.
    sh::AddRing(mesh, at, wheelR * 0.64f, wheelR, k.tyre, 40, Z(0));
    sh::AddRing(mesh, at, wheelR * 0.52f, wheelR * 0.64f, k.rim, 40, Z(1));
    sh::AddCircle(mesh, at, wheelR * 0.16f, k.rim, 16, Z(1));
    for (int i = 0; i < 8; ++i) {
      // Spoke ends do not pass through P, so the tilt is added here to turn them with the bike.
      // Their length of 0.58 ends inside the rim band, 0.52 to 0.64, which hides the tips.
      const float t = static_cast<float>(i) * glm::pi<float>() / 4.0f + a;
      const glm::vec2 spoke[2] = {at, at + wheelR * 0.58f * glm::vec2(std::cos(t), std::sin(t))};
      sh::AddPolyline(mesh, spoke, 0.025f * scale, k.rim, false, Z(1));
    }
  }
  // Swingarm, frame, fork and handlebar.
  sh::AddPolyline(mesh, P({{-0.8f, 0.38f}, {-0.05f, 0.58f}}), 0.09f * scale, k.frame, false, Z(2));
  sh::AddPolyline(mesh, P({{-0.35f, 0.86f}, {0.0f, 0.55f}, {0.52f, 0.9f}}), 0.08f * scale, k.frame, false, Z(2));
  sh::AddPolyline(mesh, P({{0.8f, 0.38f}, {0.56f, 1.08f}}), 0.085f * scale, k.rim, false, Z(3));
  sh::AddPolyline(mesh, P({{0.44f, 1.12f}, {0.66f, 1.16f}}), 0.07f * scale, k.seat, false, Z(3));
  // Engine block and exhaust.
  const auto engineBlock = P({{-0.18f, 0.42f}, {0.28f, 0.42f}, {0.34f, 0.7f}, {-0.12f, 0.74f}});
  sh::AddPolygon(mesh, engineBlock, k.engine, Z(3));
  sh::AddPolyline(mesh, P({{0.2f, 0.5f}, {-0.3f, 0.62f}, {-0.72f, 0.86f}}), 0.07f * scale, k.engine, false, Z(2));
  // Tank, side panel and fenders in the bike's colour, seat on top.
  sh::AddPolygon(mesh, P({{-0.2f, 0.82f}, {0.5f, 0.86f}, {0.6f, 1.02f}, {0.1f, 1.06f}, {-0.25f, 0.96f}}), k.body,
                 Z(4));
  sh::AddPolygon(mesh, P({{-0.95f, 0.88f}, {-0.3f, 0.84f}, {-0.2f, 0.98f}, {-0.7f, 1.02f}}), k.body, Z(4));
  sh::AddPolygon(mesh, P({{0.62f, 0.86f}, {1.12f, 0.78f}, {1.02f, 0.86f}, {0.66f, 0.94f}}), k.body, Z(4));
  sh::AddPolygon(mesh, P({{-0.72f, 1.0f}, {-0.1f, 1.02f}, {-0.12f, 1.1f}, {-0.66f, 1.09f}}), k.seat, Z(5));

  // The rider, standing on the pegs and leaning over the bars.
  sh::AddPolyline(mesh, P({{-0.32f, 1.16f}, {0.02f, 0.92f}, {-0.1f, 0.62f}}), 0.15f * scale, k.suit, false, Z(6));
  sh::AddPolyline(mesh, P({{-0.32f, 1.16f}, {0.06f, 1.62f}}), 0.26f * scale, k.suit, false, Z(7));
  sh::AddPolyline(mesh, P({{0.06f, 1.56f}, {0.32f, 1.36f}, {0.58f, 1.16f}}), 0.11f * scale, k.suit, false, Z(8));
  // Two plain floats select the single-point overload of P; a list of pairs selects the one that
  // returns a vector.
  const glm::vec2 head = P({0.22f, 1.84f});
  sh::AddCircle(mesh, head, 0.2f * scale, k.helmet, 28, Z(8));
  sh::AddPolygon(mesh, P({{0.26f, 1.8f}, {0.43f, 1.8f}, {0.4f, 1.92f}, {0.24f, 1.93f}}), k.visor, Z(9));
  // Helmet peak.
  sh::AddPolygon(mesh, P({{0.1f, 2.0f}, {0.46f, 1.98f}, {0.44f, 2.04f}, {0.14f, 2.06f}}), k.helmet, Z(9));
}

// Expects points sorted by rising x. Outside the crest the height of the nearer end holds, and an
// empty crest gives 0.
float HeightAt(const std::vector<glm::vec2>& crest, float x) {
  if (crest.empty()) return 0.0f;
  if (x <= crest.front().x) return crest.front().y;
  for (size_t i = 0; i + 1 < crest.size(); ++i) {
    if (x <= crest[i + 1].x) {
      const float span = crest[i + 1].x - crest[i].x;
      // x is past point i here, because the earlier checks failed for it, so t lies above 0 and at
      // most 1. Between (0, 1) and (2, 3), x = 0.5 gives t = 0.25 and a height of 1.5.
      const float t = span > 0.0f ? (x - crest[i].x) / span : 0.0f;
      return crest[i].y + (crest[i + 1].y - crest[i].y) * t;
    }
  }
  return crest.back().y;
}

}  // namespace content::scenes::art
