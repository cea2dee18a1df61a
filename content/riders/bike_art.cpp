/*
 * Draws the garage bikes as flat vertex-coloured meshes. FrameMesh picks a BikeLook and one of
 * five drawing functions, which lay down the shared engine, tubes and exhaust, then the model's
 * own bodywork, and finish with the fork. WheelMesh and SwingArmMesh draw the moving parts around
 * their own origins, so that they can turn apart from the frame. What covers what is decided by
 * the z given to each shape, and the kZ constants are the common scale for that. The model index
 * ties the looks, the frame shapes and the wheel styles together.
 */
#include "content/riders/bike_art.h"

#include "content/riders/bike_model.h"
#include "engine/render/shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::riders::art {
namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Mesh;
using glm::vec2;
using Outline = std::vector<vec2>;

// Depths inside one bike (smaller is nearer the camera): wheels at the back, then the
// engine, the bodywork, and the fork and swing arm in front of the wheels.
constexpr float kZWheel = 0.03f;
constexpr float kZEngine = 0.0f;
constexpr float kZFrame = -0.005f;
constexpr float kZBody = -0.01f;
// Details inside a layer are stacked in steps of 0.001 or 0.002. Keep such steps smaller than the
// 0.005 between the engine, frame, body and trim layers, or a detail ends up in the next layer.
constexpr float kZBodyTrim = -0.015f;
constexpr float kZFront = -0.04f;
constexpr int kWheelSegments = 20;

// Alpha is left alone. Factors above 1 brighten, and the result is not clamped here.
Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }
// A t of 0 gives a and 1 gives b, with alpha blended along with the colour.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

void Poly(Mesh& m, const Outline& pts, const Color& c, float z) { engine::shapes::AddPolygon(m, pts, c, z); }
void Grad(Mesh& m, const Outline& pts, const Color& bottom, const Color& top, float z) {
  engine::shapes::AddPolygonVerticalGradient(m, pts, bottom, top, z);
}
void Line(Mesh& m, const Outline& pts, float width, const Color& c, float z) {
  engine::shapes::AddPolyline(m, pts, width, c, false, z);
}

// Points on an arc about `centre`, degrees counter-clockwise from +x.
Outline Arc(vec2 centre, float radius, float fromDeg, float toDeg, int segments) {
  // Both ends are included, so 18 segments give 19 points. When fromDeg is larger than toDeg the
  // points run clockwise, which Fender uses. The segment count is a divisor and must not be zero.
  Outline out;
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments));
    out.push_back(centre + radius * vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

// A fender: a band over a wheel between two radii.
Outline Fender(vec2 centre, float inner, float outer, float fromDeg, float toDeg) {
  // The outer edge is walked forwards and the inner edge backwards, so the 15 + 15 points form one
  // closed band that does not cross itself. The band is concave, so the polygon fill must not
  // assume a convex outline.
  Outline out = Arc(centre, outer, fromDeg, toDeg, 14);
  Outline in = Arc(centre, inner, toDeg, fromDeg, 14);
  out.insert(out.end(), in.begin(), in.end());
  return out;
}

// The position in this table is the model index. The switch in FrameMesh and the spoke and tread
// choices in WheelMesh count on this order, so moving a row means changing them too. The colours
// are positional and follow the field order of BikeLook, from paint to metal.
const std::array<BikeLook, kBikeModelCount>& Looks() {
  static const std::array<BikeLook, kBikeModelCount> looks{{
      {"Trail", ColorFromHex(0xD7263D), ColorFromHex(0x8E1A2A), ColorFromHex(0xF4F4F4), ColorFromHex(0xB8BEC6),
       ColorFromHex(0x202020), ColorFromHex(0xC8CCD2), ColorFromHex(0x1E1E1E), ColorFromHex(0x7C848C)},
      {"Scrambler", ColorFromHex(0x2F6FD6), ColorFromHex(0x1C3F86), ColorFromHex(0xF2E3C6), ColorFromHex(0x2A2A2A),
       ColorFromHex(0x6B4226), ColorFromHex(0xD9DDE2), ColorFromHex(0x242424), ColorFromHex(0x8A9097)},
      {"Supermoto", ColorFromHex(0xF6C90E), ColorFromHex(0xB58E00), ColorFromHex(0x151515), ColorFromHex(0xE86A17),
       ColorFromHex(0x161616), ColorFromHex(0x1A1A1A), ColorFromHex(0x202020), ColorFromHex(0x6E747A)},
      {"Sport", ColorFromHex(0x27AE60), ColorFromHex(0x17703D), ColorFromHex(0xF5F5F5), ColorFromHex(0x3A3F44),
       ColorFromHex(0x1C1C1C), ColorFromHex(0x2ECC71), ColorFromHex(0x1B1B1B), ColorFromHex(0x5F666D)},
      {"Superbike", ColorFromHex(0x1E1E24), ColorFromHex(0x0B0B0E), ColorFromHex(0xE0B341), ColorFromHex(0xC9A03A),
       ColorFromHex(0x5A1010), ColorFromHex(0xE0B341), ColorFromHex(0x151515), ColorFromHex(0x4A4F55)},
  }};
  return looks;
}

// --- Parts every bike shares ---------------------------------------------------------

void Engine(Mesh& m, const BikeLook& k) {
  Grad(m, engine::shapes::RoundedRectOutline({-0.46f, 0.5f}, {0.22f, 0.9f}, 0.08f), Shade(k.metal, 0.7f),
       Shade(k.metal, 1.15f), kZEngine);
  for (int i = 0; i < 4; ++i) {
    // Puts four cooling lines at 0.62, 0.685, 0.75 and 0.815, inside the block that spans 0.5 to
    // 0.9.
    const float y = 0.62f + 0.065f * static_cast<float>(i);
    Line(m, {{-0.36f, y}, {0.12f, y}}, 0.02f, Shade(k.metal, 0.55f), kZEngine - 0.001f);
  }
  engine::shapes::AddCircle(m, {-0.2f, 0.6f}, 0.09f, Shade(k.metal, 1.3f), 20, kZEngine - 0.002f);
}

// The upper tube starts at kSwingArmPivot, the point SwingArmMesh takes as its origin, so frame
// and swing arm meet there. The cradle closes the loop under the engine; the Trail and Scrambler
// ask for it and the other three leave it out.
void Tubes(Mesh& m, const BikeLook& k, bool cradle) {
  const Color tube = k.frame;
  Line(m, {kSwingArmPivot, {-0.32f, 1.02f}, {0.6f, 1.24f}}, 0.07f, tube, kZFrame);
  Line(m, {{0.6f, 1.24f}, {0.32f, 0.52f}}, 0.07f, tube, kZFrame);
  if (cradle) Line(m, {{0.32f, 0.52f}, {-0.2f, 0.48f}, kSwingArmPivot}, 0.06f, Shade(tube, 0.8f), kZFrame);
  // Steering head.
  engine::shapes::AddRoundedRect(m, {0.55f, 1.12f}, {0.7f, 1.36f}, 0.04f, Shade(tube, 0.7f), 4, kZFrame - 0.001f);
}

void Fork(Mesh& m, const BikeLook& k, Color tube) {
  const vec2 top{0.64f, 1.32f};
  // Ends on the axle so the fork reaches the wheel's centre. The highlight below covers just the
  // upper half and sits 0.02 forward of the tube.
  const vec2 bottom = kFrontAxle;
  Line(m, {top, bottom}, 0.075f, Shade(tube, 0.85f), kZFront);
  Line(m, {top + vec2(0.02f, 0.0f), (top + bottom) * 0.5f + vec2(0.02f, 0.0f)}, 0.03f, Shade(tube, 1.25f),
       kZFront - 0.001f);
  // Bars and grip.
  Line(m, {{0.6f, 1.3f}, kHandlebarPoint + vec2(-0.06f, 0.04f)}, 0.045f, Shade(k.metal, 0.6f), kZFront);
  engine::shapes::AddCircle(m, kHandlebarPoint + vec2(-0.06f, 0.04f), 0.045f, ColorFromHex(0x111111), 12,
                            kZFront - 0.002f);
}

// The twin flag is read only for a low exhaust, so a high one has a single silencer whatever is
// passed. The pipe lies at kZBody + 0.002, or -0.008, in front of the frame tubes but tucked
// behind the bodywork. The dark pipe end is centred on the silencer's rear edge: the low silencer
// spans 0.6 to 0.8 and ends at x -1.04, giving (-1.04, 0.7). Move the two together.
void Exhaust(Mesh& m, const BikeLook& k, bool high, bool twin) {
  const Color pipe = Shade(k.metal, 1.25f);
  if (high) {
    Line(m, {{0.12f, 0.78f}, {-0.1f, 1.0f}, {-0.6f, 1.05f}}, 0.06f, pipe, kZBody + 0.002f);
    Grad(m, engine::shapes::RoundedRectOutline({-1.02f, 0.94f}, {-0.55f, 1.1f}, 0.06f), Shade(k.metal, 0.8f),
         Shade(k.metal, 1.4f), kZBodyTrim);
  } else {
    Line(m, {{0.16f, 0.62f}, {0.1f, 0.44f}, {-0.5f, 0.46f}, {-0.7f, 0.62f}}, 0.06f, pipe, kZBody + 0.002f);
    Grad(m, engine::shapes::RoundedRectOutline({-1.04f, 0.6f}, {-0.6f, 0.8f}, 0.08f), Shade(k.metal, 0.8f),
         Shade(k.metal, 1.4f), kZBodyTrim);
    if (twin) {
      // Stacked above the first silencer with a gap of 0.02, since that one ends at 0.8 and this
      // one starts at 0.82.
      Grad(m, engine::shapes::RoundedRectOutline({-1.06f, 0.82f}, {-0.64f, 0.96f}, 0.06f), Shade(k.metal, 0.8f),
           Shade(k.metal, 1.4f), kZBodyTrim - 0.001f);
    }
  }
  // Tail pipe end, where the smoke and the boost flame come out.
  engine::shapes::AddCircle(m, high ? vec2(-1.02f, 1.02f) : vec2(-1.04f, 0.7f), 0.04f, ColorFromHex(0x101010), 10,
                            kZBodyTrim - 0.002f);
}

// --- The five bikes ------------------------------------------------------------------

void Trail(Mesh& m, const BikeLook& k) {
  Engine(m, k);
  Tubes(m, k, true);
  Exhaust(m, k, true, false);
  // Slim tank and long flat seat of a dirt bike.
  Grad(m, {{-0.1f, 1.12f}, {0.2f, 1.06f}, {0.56f, 1.2f}, {0.5f, 1.34f}, {0.05f, 1.36f}, {-0.2f, 1.28f}}, k.paintDark,
       k.paint, kZBody);
  Poly(m, {{-0.95f, 1.18f}, {-0.2f, 1.26f}, {0.1f, 1.34f}, {0.08f, 1.4f}, {-0.3f, 1.38f}, {-0.96f, 1.27f}}, k.seat,
       kZBodyTrim);
  // Side panel with the number plate.
  Grad(m, {{-0.75f, 0.98f}, {-0.3f, 0.98f}, {-0.12f, 1.2f}, {-0.9f, 1.2f}}, k.paintDark, k.paint, kZBody);
  engine::shapes::AddRoundedRect(m, {-0.66f, 1.02f}, {-0.36f, 1.16f}, 0.03f, k.accent, 4, kZBodyTrim);
  // High fenders.
  Poly(m, {{-0.9f, 1.2f}, {-1.45f, 1.1f}, {-1.5f, 1.04f}, {-0.92f, 1.1f}}, k.paint, kZBodyTrim);
  // The front fender is at kZFront + 0.01, or -0.03: ahead of all the bodywork but behind the fork
  // at -0.04, so the fork legs cross over it.
  Grad(m, {{0.72f, 1.14f}, {1.25f, 1.02f}, {1.45f, 0.92f}, {1.32f, 0.9f}, {1.0f, 1.0f}, {0.7f, 1.06f}}, k.paintDark,
       k.paint, kZFront + 0.01f);
  // Front number plate.
  Poly(m, {{0.62f, 1.12f}, {0.8f, 1.18f}, {0.76f, 1.42f}, {0.6f, 1.38f}}, k.accent, kZFront + 0.005f);
  Fork(m, k, k.frame);
}

// The tank is a bare arc, and its polygon closes along the chord between the two end angles, which
// makes the nearly flat underside. The stripe lies close to that chord and has to move with it.
void Scrambler(Mesh& m, const BikeLook& k) {
  Engine(m, k);
  Tubes(m, k, true);
  Exhaust(m, k, false, false);
  // Teardrop tank with a cream stripe.
  Grad(m, Arc({0.18f, 1.12f}, 0.3f, 10.0f, 175.0f, 18), k.paintDark, k.paint, kZBody);
  Poly(m, {{-0.1f, 1.16f}, {0.46f, 1.16f}, {0.46f, 1.22f}, {-0.1f, 1.22f}}, k.accent, kZBodyTrim);
  // Flat brown seat with a chrome rail.
  Poly(m, {{-0.95f, 1.12f}, {-0.1f, 1.14f}, {-0.08f, 1.24f}, {-0.92f, 1.24f}}, k.seat, kZBodyTrim);
  Line(m, {{-1.0f, 1.1f}, {-0.2f, 1.1f}}, 0.03f, k.rim, kZBodyTrim);
  // Rear loop and short fenders.
  Line(m, {{-0.32f, 1.02f}, {-1.0f, 1.1f}}, 0.05f, k.frame, kZFrame);
  // The fender starts 0.06 outside the tyre radius. This bike's wheels have tread blocks that
  // stand out 0.03, so half of the gap is left as clearance. The fender belongs to the frame mesh
  // and does not turn with the wheel.
  Poly(m, Fender(kBackAxle, kWheelRadius + 0.06f, kWheelRadius + 0.12f, 50.0f, 150.0f), k.rim, kZBody);
  Poly(m, Fender(kFrontAxle, kWheelRadius + 0.06f, kWheelRadius + 0.12f, 30.0f, 120.0f), k.rim, kZFront + 0.01f);
  // Round headlight.
  engine::shapes::AddCircle(m, {0.8f, 1.16f}, 0.12f, Shade(k.rim, 0.8f), 24, kZFront + 0.004f);
  engine::shapes::AddCircle(m, {0.82f, 1.16f}, 0.085f, ColorFromHex(0xFFF3B0), 24, kZFront + 0.003f);
  Fork(m, k, k.rim);
}

void Supermoto(Mesh& m, const BikeLook& k) {
  Engine(m, k);
  Tubes(m, k, false);
  Exhaust(m, k, true, false);
  // Angular plastics with a black stripe.
  Grad(m, {{-0.15f, 1.05f}, {0.3f, 0.98f}, {0.66f, 1.18f}, {0.52f, 1.36f}, {0.0f, 1.34f}, {-0.28f, 1.22f}},
       k.paintDark, k.paint, kZBody);
  Poly(m, {{0.0f, 1.1f}, {0.36f, 1.04f}, {0.44f, 1.12f}, {0.06f, 1.18f}}, k.accent, kZBodyTrim);
  Grad(m, {{-1.05f, 1.12f}, {-0.55f, 0.98f}, {-0.2f, 1.04f}, {-0.3f, 1.22f}, {-1.1f, 1.24f}}, k.paintDark, k.paint,
       kZBody);
  Poly(m, {{-1.02f, 1.22f}, {-0.3f, 1.24f}, {0.02f, 1.36f}, {-0.04f, 1.42f}, {-0.4f, 1.36f}, {-1.0f, 1.3f}}, k.seat,
       kZBodyTrim);
  // Low beak fender and a sharp number board.
  Poly(m, {{0.74f, 0.98f}, {1.32f, 0.96f}, {1.4f, 0.9f}, {0.9f, 0.9f}}, k.paint, kZFront + 0.01f);
  Poly(m, {{0.6f, 1.1f}, {0.84f, 1.12f}, {0.8f, 1.4f}, {0.62f, 1.36f}}, k.paint, kZFront + 0.005f);
  // One step of 0.001 nearer than the board behind it, which is enough to show on top while
  // staying behind the fork.
  Poly(m, {{0.66f, 1.18f}, {0.78f, 1.2f}, {0.76f, 1.3f}, {0.66f, 1.28f}}, k.accent, kZFront + 0.004f);
  Fork(m, k, ColorFromHex(0x303030));
}

void Sport(Mesh& m, const BikeLook& k) {
  Engine(m, k);
  Tubes(m, k, false);
  Exhaust(m, k, false, false);
  // Full fairing wedge over the engine with a white flash and a tinted screen.
  Grad(m, {{-0.2f, 0.55f}, {0.42f, 0.5f}, {0.9f, 0.86f}, {0.92f, 1.12f}, {0.62f, 1.36f}, {0.3f, 1.22f}, {-0.1f, 1.0f}},
       k.paintDark, k.paint, kZBody);
  Poly(m, {{0.1f, 0.72f}, {0.6f, 0.66f}, {0.82f, 0.86f}, {0.3f, 0.86f}}, k.accent, kZBodyTrim);
  Poly(m, {{0.62f, 1.36f}, {0.88f, 1.14f}, {0.95f, 1.16f}, {0.74f, 1.46f}}, ColorFromHex(0x8FD3FF, 1.0f),
       kZBodyTrim);
  // Tank hump and tail.
  Grad(m, Arc({0.1f, 1.12f}, 0.26f, 20.0f, 170.0f, 16), k.paintDark, k.paint, kZBodyTrim + 0.002f);
  Grad(m, {{-1.15f, 1.32f}, {-0.6f, 1.08f}, {-0.2f, 1.1f}, {-0.3f, 1.22f}, {-1.1f, 1.4f}}, k.paintDark, k.paint,
       kZBody);
  Poly(m, {{-0.7f, 1.2f}, {-0.2f, 1.18f}, {-0.16f, 1.26f}, {-0.66f, 1.3f}}, k.seat, kZBodyTrim);
  // A gap of 0.04 is tighter than the Scrambler's and suits the smooth tyre, which has no blocks
  // standing out.
  Poly(m, Fender(kFrontAxle, kWheelRadius + 0.04f, kWheelRadius + 0.09f, 40.0f, 130.0f), k.paint, kZFront + 0.01f);
  Fork(m, k, ColorFromHex(0xC9A03A));
}

// The tank hump is drawn at kZBodyTrim + 0.002, or -0.013, so it covers the fairing at -0.01 while
// the seat and the gold lines at -0.015 stay on top of it.
void Superbike(Mesh& m, const BikeLook& k) {
  Engine(m, k);
  Tubes(m, k, false);
  Exhaust(m, k, false, true);
  // Long low fairing in black with gold trim down its length.
  Grad(m,
       {{-0.3f, 0.52f}, {0.5f, 0.46f}, {0.98f, 0.8f}, {1.0f, 1.08f}, {0.66f, 1.3f}, {0.2f, 1.24f}, {-0.2f, 1.02f}},
       k.paintDark, k.paint, kZBody);
  Line(m, {{-0.22f, 0.62f}, {0.52f, 0.56f}, {0.94f, 0.86f}}, 0.045f, k.accent, kZBodyTrim);
  Line(m, {{0.0f, 1.0f}, {0.5f, 1.1f}, {0.9f, 1.06f}}, 0.03f, k.accent, kZBodyTrim);
  Poly(m, {{0.66f, 1.3f}, {0.96f, 1.1f}, {1.02f, 1.12f}, {0.78f, 1.42f}}, ColorFromHex(0x6B6B78), kZBodyTrim);
  // Sharp tail, twin headlights.
  Grad(m, {{-1.2f, 1.36f}, {-0.6f, 1.06f}, {-0.2f, 1.1f}, {-0.3f, 1.2f}, {-1.14f, 1.44f}}, k.paintDark, k.paint,
       kZBody);
  Line(m, {{-1.16f, 1.4f}, {-0.5f, 1.14f}}, 0.025f, k.accent, kZBodyTrim);
  Poly(m, {{-0.66f, 1.18f}, {-0.2f, 1.16f}, {-0.16f, 1.24f}, {-0.62f, 1.28f}}, k.seat, kZBodyTrim);
  Poly(m, {{0.9f, 0.94f}, {1.0f, 0.96f}, {0.99f, 1.02f}, {0.88f, 1.0f}}, ColorFromHex(0xFFF6C8), kZBodyTrim - 0.001f);
  Grad(m, Arc({0.14f, 1.1f}, 0.24f, 20.0f, 170.0f, 16), k.paintDark, Mix(k.paint, k.accent, 0.15f),
       kZBodyTrim + 0.002f);
  Poly(m, Fender(kFrontAxle, kWheelRadius + 0.04f, kWheelRadius + 0.09f, 40.0f, 130.0f), k.paint, kZFront + 0.01f);
  Fork(m, k, k.accent);
}

}  // namespace

// An index past the end gives the last look, so with five bikes 7 is read as 4. That agrees with
// FrameMesh, where the default case draws the last bike.
const BikeLook& LookOf(int k) { return Looks()[static_cast<size_t>(std::clamp(k, 0, kBikeModelCount - 1))]; }

const std::shared_ptr<engine::Material>& BikeMaterial() {
  // Created on the first call and kept for the life of the program. A change to it reaches each
  // bike part that uses it.
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = engine::Material::Create(engine::BlendMode::Opaque);
    m->name = "Bike";
    return m;
  }();
  return material;
}

// Each call draws the shapes again, so a caller that wants to share a mesh should keep the
// returned pointer.
std::shared_ptr<Mesh> FrameMesh(int k) {
  const BikeLook& look = LookOf(k);
  auto mesh = Mesh::Create("BikeBody_" + look.name);
  switch (k) {
    case 0: Trail(*mesh, look); break;
    case 1: Scrambler(*mesh, look); break;
    case 2: Supermoto(*mesh, look); break;
    case 3: Sport(*mesh, look); break;
    default: Superbike(*mesh, look); break;
  }
  return mesh;
}

// Everything is centred on the origin, which must sit on the axle for the wheel to turn without
// wobbling. Each layer inwards from the tyre is a little nearer the camera, from kZWheel down to
// kZWheel - 0.006, which is 0.024 and still behind the engine at 0.
std::shared_ptr<Mesh> WheelMesh(int k, bool front) {
  const BikeLook& look = LookOf(k);
  auto mesh = Mesh::Create(std::string(front ? "FrontWheel_" : "BackWheel_") + look.name);
  Mesh& m = *mesh;
  const float r = kWheelRadius;
  // The first two models share the dirt style: tread blocks here and thin wire spokes further
  // down.
  const bool knobby = k <= 1;
  // Tyre: a dark ring, a lighter sidewall line, and tread blocks on the dirt bikes.
  // Segment counts are kept low on purpose: a turning wheel is re-transformed every frame.
  engine::shapes::AddRing(m, {0.0f, 0.0f}, r * 0.72f, r, look.tyre, kWheelSegments, kZWheel);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, r * 0.8f, r * 0.83f, Shade(look.tyre, 1.9f), kWheelSegments,
                          kZWheel - 0.001f);
  if (knobby) {
    for (int i = 0; i < 12; ++i) {
      // Twelve blocks stand 30 degrees apart. For each one, dir points outwards and side is the
      // same vector turned by 90 degrees, so the block can be laid out along the tyre's edge.
      const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
      const vec2 dir(std::cos(a), std::sin(a));
      const vec2 side(-dir.y, dir.x);
      // The base sits 0.005 inside the tyre radius so the block overlaps the ring. It narrows from
      // 0.07 wide at the base to 0.06 at the top, 0.03 outside the tyre.
      Poly(m, {dir * (r - 0.005f) - side * 0.035f, dir * (r + 0.03f) - side * 0.03f, dir * (r + 0.03f) + side * 0.03f,
               dir * (r - 0.005f) + side * 0.035f},
           look.tyre, kZWheel);
    }
  }
  // Rim, spokes (wire on the older bikes, cast on the newer ones), hub and disc.
  engine::shapes::AddRing(m, {0.0f, 0.0f}, r * 0.66f, r * 0.72f, look.rim, kWheelSegments, kZWheel - 0.002f);
  // Models 0 and 1 get 16 spokes, then 7, 5 and 10 for models 2, 3 and 4. The width follows the
  // count: 0.012 for wire, 0.055 for the few cast spokes and 0.03 for the ten.
  const int spokes = k <= 1 ? 16 : (k == 2 ? 7 : (k == 3 ? 5 : 10));
  const float width = k <= 1 ? 0.012f : (k == 4 ? 0.03f : 0.055f);
  for (int i = 0; i < spokes; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(spokes);
    // Wire spokes cross, leaving the hub on a tangent.
    const float twist = k <= 1 ? ((i % 2) ? 0.35f : -0.35f) : 0.0f;
    // The hub end sits a quarter turn from the spoke's own angle, shifted by the twist of about 20
    // degrees. Spoke 0 therefore leaves the hub at 70 degrees and meets the rim at 0, while odd
    // spokes shift the other way and cross it.
    const vec2 hub = 0.07f * vec2(std::cos(a + twist + glm::half_pi<float>()), std::sin(a + twist + glm::half_pi<float>()));
    // At 0.68 of the radius the outer end falls within the rim ring, which spans 0.66 to 0.72, so
    // no gap shows between spoke and rim.
    const vec2 rim = r * 0.68f * vec2(std::cos(a), std::sin(a));
    // Cast spokes multiply the hub point by zero and so start at the centre, where the hub circle
    // hides their inner ends.
    Line(m, {hub * (k <= 1 ? 1.0f : 0.0f), rim}, width, Shade(look.rim, k <= 1 ? 0.95f : 1.0f), kZWheel - 0.003f);
  }
  // Only the front wheel gets the brake disc, a ring from 0.1 to 0.16 that leaves a gap around the
  // hub's 0.075.
  if (front) {
    engine::shapes::AddRing(m, {0.0f, 0.0f}, 0.1f, 0.16f, Shade(look.metal, 1.3f), 16, kZWheel - 0.004f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, 0.075f, Shade(look.metal, 1.1f), 12, kZWheel - 0.005f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, 0.03f, Shade(look.metal, 0.6f), 8, kZWheel - 0.006f);
  return mesh;
}

std::shared_ptr<Mesh> SwingArmMesh() {
  auto mesh = Mesh::Create("BikeBack");
  // Only the horizontal distance counts, and it is positive because the pivot is ahead of the back
  // axle. The arm is drawn level, so any slope has to come from turning the object that holds it.
  const float length = kSwingArmPivot.x - kBackAxle.x;
  const Color arm = ColorFromHex(0x3C4147);
  // Tapers from 0.13 high at the pivot to 0.09 at the axle and ends in a point 0.04 beyond it.
  Grad(*mesh, {{0.06f, -0.06f}, {-length, -0.045f}, {-length - 0.04f, 0.0f}, {-length, 0.045f}, {0.06f, 0.07f}},
       Shade(arm, 0.8f), Shade(arm, 1.4f), -0.03f);
  // The pivot cap is just in front of the arm at -0.03, while the shock absorber at -0.029 is just
  // behind it, so the arm hides the shock's lower mounting.
  engine::shapes::AddCircle(*mesh, {0.0f, 0.0f}, 0.06f, ColorFromHex(0x8A9097), 14, -0.031f);
  // Shock absorber up to the frame.
  Line(*mesh, {{-0.35f, 0.02f}, {-0.1f, 0.42f}}, 0.05f, ColorFromHex(0xE8A317), -0.029f);
  return mesh;
}

}  // namespace content::riders::art
