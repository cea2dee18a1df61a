/*
 * Draws riders as flat coloured meshes and hangs one hidden set per look on a character's body
 * parts. BuildRiderModels makes a switch object for each look and, under each part it is given, a
 * bone object whose mesh comes from RiderPartMesh. That function chooses the drawing routine for
 * the part, takes the colours from RiderLookOf and keeps the mesh for later callers. Activating a
 * switch object makes its RiderModel show the bones, and deactivating it hides them; showing one
 * look does not hide another.
 */
#include "content/riders/rider_models.h"

#include "content/riders/rider_skeleton.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/vec2.hpp>

#include <map>
#include <utility>

namespace content::riders {

namespace sk = skeleton;
using engine::Color;
using engine::ColorFromHex;
using glm::vec2;

// --- Models --------------------------------------------------------------------------------

void RiderModel::OnEnable() {
  // The bones hang under the body parts, not under this object, so its active state does not reach
  // them by itself and has to be passed on. A reference that no longer resolves is skipped.
  for (const auto& bone : bones) {
    if (engine::GameObject* b = bone.Get()) b->SetActive(true);
  }
}

void RiderModel::OnDisable() {
  for (const auto& bone : bones) {
    if (engine::GameObject* b = bone.Get()) b->SetActive(false);
  }
}

// --- Looks ---------------------------------------------------------------------------------

const RiderLook& RiderLookOf(int model) {
  using H = RiderLook::Helmet;
  // Each rider differs in suit colour, helmet colour and helmet shape, so they tell apart
  // at a glance on a phone screen and in the race standings.
  static const RiderLook looks[kRiderModelCount] = {
      {"Rider_Red", ColorFromHex(0xD62828), ColorFromHex(0xF4F4F4), ColorFromHex(0xF4F4F4), ColorFromHex(0xD62828),
       ColorFromHex(0x1B263B), ColorFromHex(0x222222), ColorFromHex(0x2B2B2B), H::Striped},
      {"Rider_Blue", ColorFromHex(0x1E6FD9), ColorFromHex(0xFFD23F), ColorFromHex(0xFFD23F), ColorFromHex(0x1E6FD9),
       ColorFromHex(0xF28C28), ColorFromHex(0x1A2F5A), ColorFromHex(0x1A2F5A), H::Peaked},
      {"Rider_Pink", ColorFromHex(0xE5589E), ColorFromHex(0xFFFFFF), ColorFromHex(0x7B2CBF), ColorFromHex(0xF2C14E),
       ColorFromHex(0x2E1A47), ColorFromHex(0x7B2CBF), ColorFromHex(0x4A1C6F), H::Ponytail},
      {"Rider_Green", ColorFromHex(0x2A9D3F), ColorFromHex(0x1A1A1A), ColorFromHex(0x1A1A1A), ColorFromHex(0x9EF01A),
       ColorFromHex(0x9EF01A), ColorFromHex(0x1A1A1A), ColorFromHex(0x1A1A1A), H::Mohawk},
      {"Rider_Orange", ColorFromHex(0xF77F00), ColorFromHex(0xFFFFFF), ColorFromHex(0x00A6A6), ColorFromHex(0xFFFFFF),
       ColorFromHex(0xFFC300), ColorFromHex(0x005F73), ColorFromHex(0x003D4C), H::Horned},
  };
  // An index out of range falls back to the first look, so the caller gets a valid reference, good
  // for the life of the process.
  if (model < 0 || model >= kRiderModelCount) model = 0;
  return looks[model];
}

// --- Drawing -------------------------------------------------------------------------------

namespace {

// Details sit a hair nearer the camera than the shape under them.
constexpr float kOver = -0.002f;
// For a detail that lies on another detail, such as the disc on the number plate, which would
// otherwise share its depth.
constexpr float kOver2 = -0.004f;

Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

template <size_t N>
void Line(engine::Mesh& m, const vec2 (&points)[N], float width, const Color& c, float z) {
  engine::shapes::AddPolyline(m, points, width, c, false, z);
}

// A capsule along +x from the part's joint at the origin to the next joint at `length`. It runs
// half a width past both joints and the corner radius is also half the width, so the round ends
// are centred on the joints and neighbouring limbs overlap when they bend. A length of 0.4 and a
// width of 0.2 cover x from -0.1 to 0.5.
void Limb(engine::Mesh& m, float length, float width, const Color& c, float z = 0.0f) {
  engine::shapes::AddRoundedRect(m, {-width * 0.5f, -width * 0.5f}, {length + width * 0.5f, width * 0.5f},
                                 width * 0.5f, c, 3, z);
}

void DrawTorso(engine::Mesh& m, const RiderLook& look) {
  const float L = sk::kTorsoSegment.Length();
  const float w = sk::kTorsoWidth;
  Limb(m, L, w, look.suit);
  // Local +y is the rider's back: a trim stripe down the spine, a number plate on the chest.
  engine::shapes::AddRoundedRect(m, {0.02f, w * 0.18f}, {L - 0.02f, w * 0.36f}, 0.03f, look.trim, 2, kOver);
  engine::shapes::AddRoundedRect(m, {L * 0.38f, -w * 0.42f}, {L * 0.78f, -w * 0.08f}, 0.04f, look.trim, 2, kOver);
  // Centred on the plate: 0.58 is midway between 0.38 and 0.78, and -0.25 midway between -0.42 and
  // -0.08.
  engine::shapes::AddCircle(m, {L * 0.58f, -w * 0.25f}, 0.055f, look.suit, 10, kOver2);
  // Belt and collar.
  engine::shapes::AddRoundedRect(m, {-w * 0.45f, -w * 0.5f}, {-w * 0.2f, w * 0.5f}, 0.03f, Shade(look.suit, 0.45f), 2,
                                 kOver);
  // The collar starts past L but stays within the torso's rounded end, which reaches L + w * 0.5.
  engine::shapes::AddRoundedRect(m, {L + w * 0.05f, -w * 0.32f}, {L + w * 0.32f, w * 0.32f}, 0.05f,
                                 Shade(look.trim, 0.8f), 2, kOver);
}

void DrawUpperArm(engine::Mesh& m, const RiderLook& look) {
  const float L = sk::kUpperArmSegment.Length();
  const float w = sk::kUpperArmWidth;
  Limb(m, L, w, look.suit);
  engine::shapes::AddRoundedRect(m, {L * 0.15f, w * 0.1f}, {L * 0.85f, w * 0.42f}, 0.02f, look.trim, 2, kOver);
}

void DrawLowerArm(engine::Mesh& m, const RiderLook& look) {
  const float L = sk::kLowerArmSegment.Length();
  const float w = sk::kLowerArmWidth;
  Limb(m, L, w, look.suit);
  // A padded cuff and the glove round the grip.
  engine::shapes::AddRoundedRect(m, {L * 0.55f, -w * 0.62f}, {L * 0.78f, w * 0.62f}, 0.03f, look.gloves, 2, kOver);
  // Wider than the sleeve's rounded end (0.75 against 0.5 of the width), so the glove covers it
  // completely.
  engine::shapes::AddCircle(m, {L, 0.0f}, w * 0.75f, look.gloves, 12, kOver);
}

void DrawUpperLeg(engine::Mesh& m, const RiderLook& look) {
  const float L = sk::kUpperLegSegment.Length();
  const float w = sk::kUpperLegWidth;
  // Both leg segments use the same darker shade of the suit, which sets them off from the torso.
  Limb(m, L, w, Shade(look.suit, 0.85f));
  engine::shapes::AddRoundedRect(m, {L * 0.1f, -w * 0.42f}, {L * 0.8f, -w * 0.15f}, 0.02f, look.trim, 2, kOver);
  // Knee guard.
  engine::shapes::AddCircle(m, {L, 0.0f}, w * 0.62f, look.trim, 12, kOver);
  engine::shapes::AddCircle(m, {L, 0.0f}, w * 0.38f, Shade(look.trim, 0.75f), 12, kOver2);
}

void DrawLowerLeg(engine::Mesh& m, const RiderLook& look) {
  const float L = sk::kLowerLegSegment.Length();
  const float w = sk::kLowerLegWidth;
  Limb(m, L, w, Shade(look.suit, 0.85f));
  // The boot: from mid-shin to the peg, with the toe pointing forward along the bike. The
  // shin runs down and back, so "forward" is to the left of the limb in its own frame.
  const vec2 boot[] = {{L * 0.45f, -w * 0.62f}, {L + w * 0.35f, -w * 0.62f}, {L + w * 0.6f, -w * 0.1f},
                       {L + w * 0.55f, w * 1.9f}, {L + w * 0.05f, w * 2.05f}, {L - w * 0.3f, w * 0.62f},
                       {L * 0.45f, w * 0.62f}};
  engine::shapes::AddPolygon(m, boot, look.boots, kOver);
  // Slightly wider than the boot's shaft (0.64 against 0.62 of the width), so the strap covers
  // both edges, and one layer higher because it lies on the boot.
  engine::shapes::AddRoundedRect(m, {L * 0.55f, -w * 0.64f}, {L * 0.68f, w * 0.64f}, 0.01f, look.trim, 2, kOver2);
}

// The head is centred on the origin and faces +x, with all sizes in multiples of the helmet
// radius, so changing that constant scales the whole drawing. The shell sits at z = 0: positive z
// goes behind it, negative z in front.
void DrawHead(engine::Mesh& m, const RiderLook& look) {
  using H = RiderLook::Helmet;
  const float r = sk::kHelmetRadius;
  // Behind the shell first, so it peeks out.
  if (look.style == H::Ponytail) {
    const vec2 tail[] = {{-r * 0.7f, r * 0.35f}, {-r * 1.55f, r * 0.05f}, {-r * 1.9f, -r * 0.6f},
                         {-r * 1.45f, -r * 0.35f}, {-r * 0.8f, -r * 0.25f}};
    engine::shapes::AddPolygon(m, tail, look.helmetTrim, 0.002f);
    engine::shapes::AddCircle(m, {-r * 0.78f, r * 0.1f}, r * 0.2f, Shade(look.helmetTrim, 0.7f), 10, 0.001f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, r, look.helmet, 22);
  // Chin guard reaching forward under the visor.
  engine::shapes::AddRoundedRect(m, {-r * 0.1f, -r * 1.0f}, {r * 1.12f, -r * 0.35f}, r * 0.3f, look.helmet, 3);
  // Visor.
  const vec2 visor[] = {{r * 0.25f, -r * 0.3f}, {r * 1.05f, -r * 0.25f}, {r * 1.08f, r * 0.32f}, {r * 0.45f, r * 0.38f}};
  engine::shapes::AddPolygon(m, visor, look.visor, kOver);
  const vec2 glint[] = {{r * 0.6f, r * 0.25f}, {r * 0.95f, r * 0.2f}};
  Line(m, glint, r * 0.07f, Color(1.0f, 1.0f, 1.0f, 1.0f), kOver2);

  // Adds what sets one helmet apart on top of the shared shell, chin guard and visor. The ponytail
  // itself is already drawn above; only its band is left for here.
  switch (look.style) {
    case H::Striped: {
      const vec2 stripe[] = {{-r * 0.95f, r * 0.05f}, {-r * 0.5f, r * 0.8f}, {r * 0.2f, r * 0.98f}};
      Line(m, stripe, r * 0.22f, look.helmetTrim, kOver);
      break;
    }
    case H::Peaked: {
      // A motocross peak over the goggles.
      const vec2 peak[] = {{r * 0.1f, r * 0.7f}, {r * 1.5f, r * 0.62f}, {r * 1.45f, r * 0.45f}, {r * 0.3f, r * 0.42f}};
      // The peak's lower edge is at 0.42 r or higher and the visor's top at 0.38 r, so the two can
      // share a depth without overlapping.
      engine::shapes::AddPolygon(m, peak, look.helmetTrim, kOver);
      const vec2 strap[] = {{-r * 0.95f, r * 0.05f}, {r * 0.3f, r * 0.05f}};
      // Ends at 0.3 r, just short of the visor's rear edge, which is near 0.35 r at this height.
      Line(m, strap, r * 0.14f, Shade(look.helmetTrim, 0.6f), kOver);
      break;
    }
    case H::Ponytail: {
      const vec2 band[] = {{-r * 0.9f, -r * 0.2f}, {-r * 0.4f, r * 0.75f}, {r * 0.35f, r * 0.92f}};
      Line(m, band, r * 0.12f, look.helmetTrim, kOver);
      break;
    }
    case H::Mohawk: {
      const vec2 fin[] = {{-r * 0.75f, r * 0.55f}, {-r * 0.55f, r * 1.45f}, {-r * 0.15f, r * 1.2f},
                          {r * 0.05f, r * 1.5f},   {r * 0.3f, r * 1.15f},   {r * 0.45f, r * 0.85f}};
      // Set behind the shell so that it hides the base. The end points lie about 0.93 r and 0.96 r
      // from the centre, inside the helmet, and only the spikes stand out.
      engine::shapes::AddPolygon(m, fin, look.helmetTrim, 0.001f);
      break;
    }
    case H::Horned: {
      const vec2 hornBack[] = {{-r * 0.6f, r * 0.7f}, {-r * 0.95f, r * 1.45f}, {-r * 0.2f, r * 0.92f}};
      const vec2 hornFront[] = {{r * 0.05f, r * 0.98f}, {r * 0.35f, r * 1.6f}, {r * 0.55f, r * 0.82f}};
      // Like the fin, the horns have their bases inside the shell's outline and behind it, so they
      // seem to grow out of the helmet.
      engine::shapes::AddPolygon(m, hornBack, look.helmetTrim, 0.001f);
      engine::shapes::AddPolygon(m, hornFront, look.helmetTrim, 0.001f);
      engine::shapes::AddCircle(m, {-r * 0.35f, -r * 0.15f}, r * 0.18f, look.gloves, 10, kOver);
      break;
    }
  }
}

// One material is enough for all looks because the colours are drawn into the meshes.
std::shared_ptr<engine::Material> RiderMaterial() {
  static const auto material = [] {
    auto m = engine::Material::Create(engine::BlendMode::Opaque);
    m->name = "Rider";
    return m;
  }();
  return material;
}

}  // namespace

// Callers share the returned mesh, so changing it would change every rider that uses the same look
// and part. The cache is a plain map without a lock: keep calls on one thread.
std::shared_ptr<engine::Mesh> RiderPartMesh(int model, BodyPart part) {
  // Built once per process and shared by every rider on screen.
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> cache;
  // Done before the lookup, so a bad index shares the first look's entry instead of adding its
  // own.
  if (model < 0 || model >= kRiderModelCount) model = 0;
  // The first request inserts an empty pointer here. The reference stays valid while the mesh is
  // drawn, since map entries do not move.
  auto& slot = cache[{model, static_cast<int>(part)}];
  if (slot) return slot;
  const RiderLook& look = RiderLookOf(model);
  auto mesh = engine::Mesh::Create(look.name);
  switch (part) {
    case BodyPart::Head:
      DrawHead(*mesh, look);
      break;
    case BodyPart::Torso:
      DrawTorso(*mesh, look);
      break;
    case BodyPart::UpperArm:
      DrawUpperArm(*mesh, look);
      break;
    case BodyPart::LowerArm:
      DrawLowerArm(*mesh, look);
      break;
    case BodyPart::UpperLeg:
      DrawUpperLeg(*mesh, look);
      break;
    case BodyPart::LowerLeg:
      DrawLowerLeg(*mesh, look);
      break;
  }
  slot = mesh;
  return slot;
}

// Entry k of the result is the switch object for look k. The parts must already have their final
// scale, because it is read once here to work out the depths. `parts` and kDepth are both indexed
// by the BodyPart value, so a change to that enum's order has to be carried over to them.
std::vector<engine::GameObject*> BuildRiderModels(engine::Transform& character,
                                                  const std::array<engine::GameObject*, kBodyPartCount>& parts,
                                                  int layer) {
  // Nearer the camera than the bike (world units), and the near arm over the torso and
  // the near leg.
  static constexpr float kDepth[kBodyPartCount] = {-0.32f, -0.30f, -0.42f, -0.44f, -0.36f, -0.38f};
  std::vector<engine::GameObject*> models;
  for (int k = 0; k < kRiderModelCount; ++k) {
    const std::string& name = RiderLookOf(k).name;
    engine::GameObject* model = engine::GameObject::Create(name, &character);
    model->SetLayer(layer);
    auto* owner = model->AddComponent<RiderModel>();
    for (int p = 0; p < kBodyPartCount; ++p) {
      engine::GameObject* part = parts[static_cast<size_t>(p)];
      // A missing part gets no bone, so positions in `bones` need not match BodyPart values.
      if (!part) continue;
      engine::GameObject* bone = engine::GameObject::Create(name, &part->transform());
      bone->SetLayer(layer);
      // The part's own scale (the rider root's) applies to the depth as well.
      const float scale = part->transform().lossyScale().z;
      // Dividing cancels the inherited scale: a depth of -0.30 under a scale of 0.5 becomes -0.60
      // locally and -0.30 again in the world. A zero scale counts as 1 to avoid dividing by zero.
      bone->transform().SetLocalPosition({0.0f, 0.0f, kDepth[p] / (scale != 0.0f ? scale : 1.0f)});
      auto* renderer = bone->AddComponent<engine::MeshRenderer>();
      renderer->mesh = RiderPartMesh(k, static_cast<BodyPart>(p));
      renderer->material = RiderMaterial();
      // Hidden one by one, since switching off the model object below does not reach objects under
      // the body parts.
      bone->SetActive(false);
      owner->bones.emplace_back(bone);
    }
    model->SetActive(false);
    models.push_back(model);
  }
  return models;
}

}  // namespace content::riders
