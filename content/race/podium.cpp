// The podium: a small stage far below the track with a camera of its own. Three stepped
// blocks lit by spotlights, the place badges on their fronts and a cheering rider on each,
// drawn from the garage riders' own part meshes.
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/riders/rider_models.h"
#include "content/riders/rider_skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"
#include "game/race/prize_platform_msg.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string>

namespace content::race {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::GameObject;
using glm::vec2;
using glm::vec3;
namespace sk = content::riders::skeleton;
using content::riders::BodyPart;

// Out of the track's way: no camera that follows a rider ever looks this low.
constexpr vec3 kStage{0.0f, -400.0f, 0.0f};
constexpr int kPodiumLayer = 30;
// The riders are built in frame units and shown at the assembly's scale.
constexpr float kRiderScale = 1.15f;

struct Step {
  float x, height;
  Color top, front;
};
// Second on the left, first in the middle, third on the right.
const std::array<Step, 3> kSteps{{{0.0f, 1.7f, ColorFromHex(0xFFE08A), ColorFromHex(0xF2B705)},
                                  {-2.9f, 1.15f, ColorFromHex(0xEEF2F7), ColorFromHex(0xAEB8C4)},
                                  {2.9f, 0.75f, ColorFromHex(0xF3C29A), ColorFromHex(0xC97B3A)}}};
constexpr float kStepWidth = 2.7f;
constexpr float kStepDepth = 0.7f;

std::shared_ptr<engine::Material> Opaque() {
  static const auto m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Opaque);
    mat->name = "Podium";
    return mat;
  }();
  return m;
}

std::shared_ptr<engine::Material> Light() {
  static const auto m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Additive);
    mat->name = "PodiumLight";
    return mat;
  }();
  return m;
}

GameObject* MeshObject(const char* name, GameObject& parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> material, vec3 at, int order = 0) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  go->SetLayer(kPodiumLayer);
  go->transform().SetLocalPosition(at);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(material);
  r->sortingOrder = order;
  return go;
}

// A block seen a little from above: its lit top, its front, and a shaded edge.
std::shared_ptr<engine::Mesh> BlockMesh(const Step& s) {
  auto m = engine::Mesh::Create("PodiumStep");
  const float w = kStepWidth * 0.5f;
  engine::shapes::AddGradientRect(*m, {-w, 0.0f}, {w, s.height}, engine::WithAlpha(s.front * 0.8f, 1.0f), s.front);
  const vec2 top[] = {{-w, s.height}, {w, s.height}, {w - 0.25f, s.height + kStepDepth * 0.45f},
                      {-w + 0.25f, s.height + kStepDepth * 0.45f}};
  engine::shapes::AddPolygon(*m, top, s.top, -0.001f);
  engine::shapes::AddGradientRect(*m, {-w, s.height - 0.08f}, {w, s.height}, Color(1.0f, 1.0f, 1.0f, 1.0f),
                                  engine::WithAlpha(s.top, 1.0f), engine::shapes::GradientDirection::Vertical, -0.002f);
  return m;
}

std::shared_ptr<engine::Mesh> BackdropMesh() {
  auto m = engine::Mesh::Create("PodiumBackdrop");
  engine::shapes::AddGradientRect(*m, {-40.0f, -14.0f}, {40.0f, 20.0f}, ColorFromHex(0x2B1B6E), ColorFromHex(0x0B0826));
  // The stage floor, a lighter band the blocks stand on.
  engine::shapes::AddGradientRect(*m, {-40.0f, -14.0f}, {40.0f, 0.0f}, ColorFromHex(0x1A1240), ColorFromHex(0x4A3A9A),
                                  engine::shapes::GradientDirection::Vertical, -0.01f);
  // Distant crowd lights.
  for (int i = 0; i < 60; ++i) {
    const float x = -30.0f + static_cast<float>((i * 37) % 60);
    const float y = 2.0f + static_cast<float>((i * 53) % 9) * 0.9f;
    engine::shapes::AddCircle(*m, {x, y}, 0.06f + 0.02f * static_cast<float>(i % 3),
                              engine::WithAlpha(i % 4 ? ColorFromHex(0xFFE9A8) : ColorFromHex(0x9AD8FF), 1.0f), 8,
                              -0.02f);
  }
  return m;
}

// A cone of light from above onto a block: bright at the floor, gone at its source.
std::shared_ptr<engine::Mesh> SpotMesh(float x, float floor, Color colour) {
  auto m = engine::Mesh::Create("PodiumSpot");
  const vec2 cone[] = {{x - 1.7f, floor}, {x + 1.7f, floor}, {x + 0.35f, 9.0f}, {x - 0.35f, 9.0f}};
  engine::shapes::AddPolygonVerticalGradient(*m, cone, engine::WithAlpha(colour, 0.32f), engine::WithAlpha(colour, 0.0f));
  engine::shapes::AddCircle(*m, {x, floor + 0.02f}, 1.6f, engine::WithAlpha(colour, 0.18f), 40, -0.01f);
  return m;
}

// One part of a standing figure: at `from`, turned `degrees`, at its usual depth.
engine::MeshRenderer* Part(GameObject& figure, const char* name, BodyPart part, vec2 from, float degrees, float z) {
  GameObject* go = MeshObject(name, figure, riders::RiderPartMesh(0, part), Opaque(), {from.x, from.y, z});
  go->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), vec3(0.0f, 0.0f, 1.0f)));
  return go->GetComponent<engine::MeshRenderer>();
}

// A rider on the podium, feet on the block, both fists up: in the figure's own frame units.
void Figure(GameObject& place, PrizePlatformMsg& podium, std::size_t p, float top) {
  GameObject* figure = GameObject::Create("Figure", &place.transform());
  figure->SetLayer(kPodiumLayer);
  // Boots reach a little below the foot point.
  figure->transform().SetLocalPosition({0.0f, top + 0.12f, -0.4f});
  figure->transform().SetLocalScale(vec3(kRiderScale));
  const float lowerLeg = sk::kLowerLegSegment.Length();
  const float upperLeg = sk::kUpperLegSegment.Length();
  const float torso = sk::kTorsoSegment.Length();
  const float upperArm = sk::kUpperArmSegment.Length();
  const vec2 knee{0.02f, lowerLeg};
  const vec2 hip{0.0f, lowerLeg + upperLeg};
  const vec2 shoulder = hip + vec2(0.04f, torso);
  const vec2 elbow = shoulder + upperArm * vec2(std::cos(glm::radians(62.0f)), std::sin(glm::radians(62.0f)));
  auto* lowerL = Part(*figure, "LowerLeg", BodyPart::LowerLeg, knee, -92.0f, -0.08f);
  auto* upperL = Part(*figure, "UpperLeg", BodyPart::UpperLeg, hip, -88.0f, -0.06f);
  auto* body = Part(*figure, "Torso", BodyPart::Torso, hip, 86.0f, 0.0f);
  auto* head = Part(*figure, "Head", BodyPart::Head, shoulder + vec2(0.07f, 0.3f), 0.0f, -0.02f);
  auto* upperA = Part(*figure, "UpperArm", BodyPart::UpperArm, shoulder, 62.0f, -0.12f);
  auto* lowerA = Part(*figure, "LowerArm", BodyPart::LowerArm, elbow, 98.0f, -0.14f);
  podium.headMesh[p] = head;
  podium.bodyMesh[p] = body;
  podium.limbMesh[p] = {upperA, lowerA, upperL, lowerL};
  std::vector<engine::Ref<GameObject>>& list =
      p == 0 ? podium.numberOneList : (p == 1 ? podium.numberTwoList : podium.numberThreeList);
  list.emplace_back(figure);
  // The holder of the special figures; this game has none yet, so it stays empty.
  GameObject* special = GameObject::Create("X_character", &place.transform());
  special->SetLayer(kPodiumLayer);
  special->SetActive(false);
  podium.X_characterList[p] = special;
}

}  // namespace

PrizePlatformMsg* BuildPodium(GameObject& root) {
  GameObject* stage = GameObject::Create("Podium", &root.transform());
  stage->SetLayer(kPodiumLayer);
  stage->transform().SetPosition(kStage);
  auto* podium = stage->AddComponent<PrizePlatformMsg>();
  for (int k = 0; k < riders::kRiderModelCount; ++k) {
    podium->characterHead.push_back(riders::RiderPartMesh(k, BodyPart::Head));
    podium->characterBody.push_back(riders::RiderPartMesh(k, BodyPart::Torso));
    podium->characterLimbs.push_back({riders::RiderPartMesh(k, BodyPart::UpperArm),
                                      riders::RiderPartMesh(k, BodyPart::LowerArm),
                                      riders::RiderPartMesh(k, BodyPart::UpperLeg),
                                      riders::RiderPartMesh(k, BodyPart::LowerLeg)});
  }

  GameObject* cam = GameObject::Create("PodiumCamera", &stage->transform());
  // The stage fills the left half of a 16:9 screen (wider ones only add room); the win card
  // sits on the right.
  cam->transform().SetLocalPosition({4.85f, 2.6f, -15.0f});
  cam->transform().SetLocalRotation(glm::angleAxis(glm::radians(4.0f), vec3(1.0f, 0.0f, 0.0f)));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 40.0f;
  camera->depth = 5.0f;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = ColorFromHex(0x0B0826);
  camera->cullingMask = 1u << kPodiumLayer;

  MeshObject("Backdrop", *stage, BackdropMesh(), Opaque(), {0.0f, 0.0f, 6.0f});
  const std::array<Color, 3> beams{ColorFromHex(0xFFE08A), ColorFromHex(0xBFE3FF), ColorFromHex(0xFFC9A0)};
  for (std::size_t p = 0; p < kSteps.size(); ++p) {
    const Step& s = kSteps[p];
    GameObject* place = GameObject::Create("Place" + std::to_string(p + 1), &stage->transform());
    place->SetLayer(kPodiumLayer);
    place->transform().SetLocalPosition({s.x, 0.0f, 0.0f});
    MeshObject("Step", *place, BlockMesh(s), Opaque(), {0.0f, 0.0f, 0.0f});
    GameObject* badge = GameObject::Create("Badge", &place->transform());
    badge->SetLayer(kPodiumLayer);
    badge->transform().SetLocalPosition({0.0f, s.height * 0.5f, -0.05f});
    auto* sprite = badge->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = art::PlaceBadge(static_cast<int>(p) + 1);
    sprite->sortingOrder = 2;
    const float side = std::min(1.0f, s.height * 0.8f) / sprite->sprite->size().y;
    badge->transform().SetLocalScale(vec3(side));
    Figure(*place, *podium, p, s.height);
    MeshObject("Spot", *stage, SpotMesh(s.x, 0.0f, beams[p]), Light(), {0.0f, 0.0f, -1.0f}, 5);
  }
  stage->SetActive(false);
  return podium;
}

}  // namespace content::race
