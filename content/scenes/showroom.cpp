/*
 * Builds the 3D corner behind the menu: room, light, a turntable with the bikes, a pad with the
 * riders, and the cameras. Light and shade are baked into vertex colours by Quad and FloorDisc, so
 * no lamp is set up. BuildShowroom places everything from one view direction, kViewYaw, and
 * returns the bike list, the rider list and the camera control in a Showroom. All bikes and riders
 * are created at once and switched off, so none shows until one is activated.
 */
#include "content/scenes/showroom.h"

#include "content/riders/bike_art.h"
#include "content/riders/bike_model.h"
#include "content/riders/rider_models.h"
#include "content/riders/rider_skeleton.h"
#include "content/scenes/scenery.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/garage/shop_models.h"
#include "game/menus/main_camera_control.h"
#include "game/menus/showroom_turntable.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace content::scenes {

namespace {

using engine::ColorFromHex;

// Every pose faces the corner at this yaw, inside the camera's sway of 290° to 315°.
constexpr float kViewYaw = 302.0f;

// Unit direction on the floor plane: yaw 0 gives +z and yaw 90 gives +x. For kViewYaw it is about
// (-0.85, 0, 0.53).
glm::vec3 Forward(float yawDegrees) {
  const float a = glm::radians(yawDegrees);
  return {std::sin(a), 0.0f, std::cos(a)};
}

// Pitch is applied first and yaw second, which keeps the horizon level. A positive pitch looks
// down.
glm::quat YawPitch(float yaw, float pitch) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

// A quad from four corners with a colour per corner: the light lives in the vertices.
void Quad(engine::Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 ca, glm::vec4 cb,
          glm::vec4 cc, glm::vec4 cd) {
  // Taken before the corners are appended, so the indices point at them even in a mesh that
  // already has content. With 8 vertices present the triangles are 8, 9, 10 and 8, 10, 11.
  // Vertices and colours must grow by the same amount.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.colors.insert(m.colors.end(), {ca, cb, cc, cd});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A flat ring or disc on the floor plane, lighter towards `lightDir`.
void FloorDisc(engine::Mesh& m, glm::vec3 centre, float inner, float outer, glm::vec4 lit, glm::vec4 dark, int n = 64) {
  // The last step uses i + 1 = n, a full turn, which closes the ring. With `inner` at 0 two
  // corners of each quad meet in the centre and one of its triangles has no area, so the same code
  // makes a disc.
  for (int i = 0; i < n; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(n);
    auto at = [&](float a, float r) { return centre + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r); };
    // The light direction is fixed at 2.4 radians: the tint is fully `lit` there, fully `dark` on
    // the opposite side, and the same from the inner to the outer edge.
    auto shade = [&](float a) { return glm::mix(dark, lit, 0.5f + 0.5f * std::cos(a - 2.4f)); };
    Quad(m, at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner), shade(a0), shade(a0), shade(a1), shade(a1));
  }
}

// Places the mesh at the parent's origin, so its vertices are plain coordinates of that parent.
engine::GameObject* Draw(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                         engine::BlendMode blend = engine::BlendMode::Opaque) {
  return art::MeshObject(name, parent, std::move(mesh), {0, 0, 0}, blend);
}

void BuildRoom(engine::GameObject& root) {
  auto room = engine::Mesh::Create("ShowroomRoom");
  const float w = 9.0f, h = 6.0f;
  // The corner sits behind the turntable as the camera sees it.
  const glm::vec3 corner = Forward(kViewYaw) * 5.5f;
  // The two wall directions are close to a right angle, about 87°, and both start at `corner`.
  const glm::vec3 alongBack = glm::normalize(glm::vec3(1.0f, 0.0f, 0.25f));
  const glm::vec3 alongSide = glm::normalize(glm::vec3(0.3f, 0.0f, -1.0f));
  const glm::vec4 wallTop = ColorFromHex(0x2B3550), wallLow = ColorFromHex(0x3C4A70), wallLit = ColorFromHex(0x5666A0);
  const glm::vec4 sideTop = ColorFromHex(0x222A40), sideLow = ColorFromHex(0x313C5C);
  const glm::vec3 up(0, h, 0);
  // Both walls use wallLit at the foot of the corner and wallTop above it, so no colour step shows
  // where they meet.
  Quad(*room, corner, corner + alongBack * w, corner + alongBack * w + up, corner + up, wallLit, wallLow, wallTop,
       wallTop);
  Quad(*room, corner + alongSide * w, corner, corner + up, corner + alongSide * w + up, sideLow, wallLit, wallTop,
       sideTop);
  // Floor: a wide quad fading from the lit middle to dark edges.
  const glm::vec4 floorLit = ColorFromHex(0x4A5068), floorDark = ColorFromHex(0x1A1D2A);
  const glm::vec3 f0 = corner + alongSide * w, f1 = corner, f2 = corner + alongBack * w;
  // The fourth floor corner completes the parallelogram spanned by the two walls.
  const glm::vec3 f3 = f0 + (f2 - f1);
  Quad(*room, f0, f1, f2, f3, floorDark, floorLit, floorDark, floorDark);
  Draw("Room", &root.transform(), room);

  // Stripes on the back wall: the team's colours behind the bike.
  auto stripes = engine::Mesh::Create("ShowroomStripes");
  const glm::vec4 orange = ColorFromHex(0xFF7A2E), blue = ColorFromHex(0x2E8FEA);
  // Pulls the stripes slightly off the wall towards the viewer; in the same plane the two would
  // flicker.
  const glm::vec3 off = -glm::normalize(Forward(kViewYaw)) * 0.02f;
  for (int i = 0; i < 2; ++i) {
    // The stripes start at heights 1.3 and 1.8 and are 0.28 tall, which leaves a gap of 0.22. Each
    // climbs 1.2 along the wall, so the upper one ends at 3.28, well under the wall's 6.
    const float y0 = 1.3f + 0.5f * static_cast<float>(i), y1 = y0 + 0.28f;
    const glm::vec4 c = i == 0 ? orange : blue;
    Quad(*stripes, corner + off + glm::vec3(0, y0, 0), corner + off + alongBack * w + glm::vec3(0, y0 + 1.2f, 0),
         corner + off + alongBack * w + glm::vec3(0, y1 + 1.2f, 0), corner + off + glm::vec3(0, y1, 0), c, c, c, c);
  }
  Draw("Stripes", &root.transform(), stripes);
}

// The spotlight: a pool of light on the floor and a faint beam.
void BuildLight(engine::GameObject& root) {
  auto pool = engine::Mesh::Create("ShowroomPool");
  // Raised 0.005 above the floor so that the two surfaces do not share a plane. At radius 3.2 it
  // reaches beyond the turntable's 2.4.
  FloorDisc(*pool, {0, 0.005f, 0}, 0.0f, 3.2f, ColorFromHex(0xFFE9B8, 0.35f), ColorFromHex(0xFFE9B8, 0.12f));
  Draw("LightPool", &root.transform(), pool, engine::BlendMode::Additive);
  auto beam = engine::Mesh::Create("ShowroomBeam");
  const glm::vec3 top = glm::vec3(0, 7.0f, 0) + Forward(kViewYaw) * 1.5f;
  // A level direction at right angles to the view, so the beam's flat quad faces the camera when
  // it looks along kViewYaw.
  const glm::vec3 side = glm::cross(Forward(kViewYaw), glm::vec3(0, 1, 0));
  const glm::vec4 bright = ColorFromHex(0xFFE9B8, 0.16f), none = ColorFromHex(0xFFE9B8, 0.0f);
  // Widens from 0.8 at the top to 6 at the floor, while its alpha falls from 0.16 to 0, so it has
  // no visible lower edge.
  Quad(*beam, top - side * 0.4f, top + side * 0.4f, side * 3.0f, -side * 3.0f, bright, bright, none, none);
  Draw("LightBeam", &root.transform(), beam, engine::BlendMode::Additive);
}

void BuildTurntable(engine::Transform& parent) {
  auto table = engine::Mesh::Create("ShowroomTurntable");
  const glm::vec4 rimLit = ColorFromHex(0x8A94B8), rimDark = ColorFromHex(0x2A3048);
  // The top lies at 0.12 with radius 2.4; the side below and the height of the bikes in
  // BuildShowroom repeat these numbers and must change with them. The coloured ring sits 0.005
  // higher to stay clear of the top.
  FloorDisc(*table, {0, 0.12f, 0}, 0.0f, 2.4f, ColorFromHex(0x5C6484), ColorFromHex(0x30364E));
  FloorDisc(*table, {0, 0.125f, 0}, 2.2f, 2.32f, ColorFromHex(0xFFB766), ColorFromHex(0xB86A2A));
  // The side of the disc.
  const int n = 64;
  for (int i = 0; i < n; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(n);
    auto at = [](float a, float y) { return glm::vec3(std::cos(a) * 2.4f, y, std::sin(a) * 2.4f); };
    // The same shading as in FloorDisc, so the bright part of the side lines up with the bright
    // part of the top. The lower edge is darkened to 0.7 of it.
    const glm::vec4 c0 = glm::mix(rimDark, rimLit, 0.5f + 0.5f * std::cos(a0 - 2.4f));
    const glm::vec4 c1 = glm::mix(rimDark, rimLit, 0.5f + 0.5f * std::cos(a1 - 2.4f));
    Quad(*table, at(a0, 0.0f), at(a1, 0.0f), at(a1, 0.12f), at(a0, 0.12f), c0 * 0.7f, c1 * 0.7f, c1, c0);
  }
  art::MeshObject("Turntable", &parent, table, {0, 0, 0});
}

// A rider standing beside the bike, built from the same part meshes the ragdoll wears.
struct Bone {
  riders::BodyPart part;
  // The joint the part hangs from, in the rider's upright plane; for the head, its centre.
  glm::vec2 at;
  float degrees;
  // Offset along the rider's z. The rider is turned only 20° from the view direction, so positive
  // values lie farther from the camera: the far arm and leg have them.
  float depth;
};

void BuildStandingRider(engine::Transform& parent, int model) {
  namespace sk = riders::skeleton;
  using P = riders::BodyPart;
  const float upperLeg = sk::kUpperLegSegment.Length(), lowerLeg = sk::kLowerLegSegment.Length();
  const float torso = sk::kTorsoSegment.Length();
  const float upperArm = sk::kUpperArmSegment.Length(), lowerArm = sk::kLowerArmSegment.Length();
  // Finds the far end of a segment from its joint. Angles count from +x towards +y, so -90° points
  // straight down.
  auto step = [](glm::vec2 from, float len, float deg) {
    return from + len * glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg)));
  };
  // The hip height is the length of both legs plus 0.02, so the nearly straight legs end just
  // above the floor.
  const glm::vec2 hip(0.0f, upperLeg + lowerLeg + 0.02f);
  // The angles used for knee, shoulder and elbow appear again in the table below. Change them in
  // both places, or the lower part comes away from the upper one.
  const glm::vec2 knee = step(hip, upperLeg, -92.0f);
  const glm::vec2 shoulder = step(hip, torso, 86.0f);
  const glm::vec2 elbow = step(shoulder, upperArm, -105.0f);
  // The head sits where it sits on the torso when riding, turned with the torso.
  const float turn = glm::radians(86.0f - sk::kTorsoSegment.AngleDegrees());
  // The neck offset is measured in the riding pose and then rotated by the difference between the
  // two torso angles, so the head keeps its place relative to the shoulders.
  const glm::vec2 neckOffset = sk::kHeadCentre - sk::kShoulder;
  const glm::vec2 head = shoulder + glm::vec2(std::cos(turn) * neckOffset.x - std::sin(turn) * neckOffset.y,
                                              std::sin(turn) * neckOffset.x + std::cos(turn) * neckOffset.y);
  const Bone bones[] = {
      {P::UpperLeg, hip, -84.0f, 0.12f},  {P::LowerLeg, step(hip, upperLeg, -84.0f), -92.0f, 0.12f},
      {P::UpperArm, shoulder, -80.0f, 0.1f}, {P::LowerArm, step(shoulder, upperArm, -80.0f), -60.0f, 0.1f},
      {P::Torso, hip, 86.0f, 0.0f},       {P::Head, head, 0.0f, -0.02f},
      {P::UpperLeg, hip, -92.0f, -0.08f}, {P::LowerLeg, knee, -90.0f, -0.08f},
      {P::UpperArm, shoulder, -105.0f, -0.1f}, {P::LowerArm, elbow, -40.0f, -0.1f},
  };
  (void)lowerArm;
  int i = 0;
  for (const Bone& b : bones) {
    const std::string name = "Part" + std::to_string(i++);
    // The mesh origin goes on the joint, and the rotation below turns the part about it, by the
    // same angle that `step` used to find the next joint.
    engine::GameObject* go = art::MeshObject(name.c_str(), &parent, riders::RiderPartMesh(model, b.part),
                                             {b.at.x, b.at.y, b.depth});
    go->transform().SetLocalEulerAngles({0.0f, 0.0f, b.degrees});
  }
}

void BuildBikeModel(engine::Transform& parent, int k) {
  art::MeshObject("Frame", &parent, riders::art::FrameMesh(k), {0, 0, 0});
  const glm::vec2 back = riders::kBackAxle, front = riders::kFrontAxle;
  // The small depth offsets of wheels and swing arm keep them out of the frame's plane.
  art::MeshObject("BackWheel", &parent, riders::art::WheelMesh(k, false), {back.x, back.y, 0.01f});
  art::MeshObject("FrontWheel", &parent, riders::art::WheelMesh(k, true), {front.x, front.y, 0.01f});
  engine::GameObject* arm = art::MeshObject("SwingArm", &parent, riders::art::SwingArmMesh(),
                                            {riders::kSwingArmPivot.x, riders::kSwingArmPivot.y, 0.005f});
  const glm::vec2 d = back - riders::kSwingArmPivot;
  // The arm's mesh points towards -x, so 180° is its rest angle. An axle straight behind the pivot
  // gives 180 - 180 = 0, no turn; a lower axle at (-1, -0.1) from the pivot gives about 5.7° after
  // a full turn is taken off.
  arm->transform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(d.y, d.x)) - 180.0f});
}

// A camera pose: an empty object the menu camera glides to.
engine::Transform* Pose(engine::GameObject& root, const char* name, glm::vec3 lookAt, float distance, float pitch,
                        float yaw = kViewYaw) {
  engine::GameObject* go = engine::GameObject::Create(name, &root.transform());
  const glm::quat q = YawPitch(yaw, pitch);
  go->transform().SetLocalRotation(q);
  // Steps back from the target against the view direction, which keeps `lookAt` in the middle of
  // the picture. At distance 11.5 and pitch 9° the camera stands about 1.8 above its target.
  go->transform().SetLocalPosition(lookAt - (q * glm::vec3(0, 0, 1)) * distance);
  return &go->transform();
}

engine::GameObject* ModelCamera(engine::GameObject& root, const char* name, glm::vec3 lookAt) {
  engine::Transform* pose = Pose(root, name, lookAt, 5.0f, 8.0f);
  auto* cam = pose->gameObject().AddComponent<engine::Camera>();
  cam->fieldOfView = 34.0f;
  cam->depth = 1.0f;
  cam->backgroundColor = ColorFromHex(0x1B2033);
  // Starts off so that it does not render alongside the menu camera.
  pose->gameObject().SetActive(false);
  return &pose->gameObject();
}

}  // namespace

Showroom BuildShowroom(engine::GameObject& root) {
  Showroom out;
  engine::GameObject* stage = engine::GameObject::Create("Showroom", &root.transform());
  BuildRoom(*stage);
  BuildLight(*stage);

  // The bike on the turntable; the rider on the floor beside it, nearer the camera.
  engine::GameObject* table = engine::GameObject::Create("TurntableRoot", &stage->transform());
  auto* turn = table->AddComponent<ShowroomTurntable>();
  // The table's resting yaw is the view direction that the room and the poses share.
  turn->baseYaw = kViewYaw;
  BuildTurntable(table->transform());
  engine::GameObject* bikes = engine::GameObject::Create("ShopMotorcycle", &table->transform());
  // Lifts the bikes onto the turntable's top surface at 0.12.
  bikes->transform().SetLocalPosition({0.0f, 0.12f, 0.0f});
  bikes->transform().SetLocalScale(glm::vec3(1.05f));
  out.bikes = bikes->AddComponent<ShopMotorcycle>();
  for (int k = 0; k < riders::kBikeModelCount; ++k) {
    // Names count from 1 while models and list entries count from 0: "Bike1" is entry 0. The
    // riders below follow the same rule.
    engine::GameObject* model = engine::GameObject::Create("Bike" + std::to_string(k + 1), &bikes->transform());
    BuildBikeModel(model->transform(), k);
    model->SetActive(false);
    out.bikes->shopBikeList.emplace_back(model);
  }

  // 1.2 towards the camera and 2.6 to its right puts the rider about 2.86 from the centre, outside
  // the turntable's radius of 2.4.
  const glm::vec3 riderSpot = glm::vec3(0.0f) - Forward(kViewYaw) * 1.2f +
                              glm::cross(glm::vec3(0, 1, 0), Forward(kViewYaw)) * 2.6f;
  engine::GameObject* riders = engine::GameObject::Create("ShopCharacters", &stage->transform());
  riders->transform().SetLocalPosition(riderSpot);
  riders->transform().SetLocalEulerAngles({0.0f, kViewYaw - 20.0f, 0.0f});
  riders->transform().SetLocalScale(glm::vec3(1.2f));
  out.riders = riders->AddComponent<ShopCharacters>();
  auto pad = engine::Mesh::Create("RiderPad");
  FloorDisc(*pad, {0, 0.02f, 0}, 0.0f, 0.9f, ColorFromHex(0x5C6484), ColorFromHex(0x30364E));
  FloorDisc(*pad, {0, 0.025f, 0}, 0.8f, 0.88f, ColorFromHex(0x6FC3FF), ColorFromHex(0x2E6FB0));
  // Attached to the stage instead of the riders' object, so their scale of 1.2 does not enlarge
  // the pad.
  art::MeshObject("RiderPad", &stage->transform(), pad, riderSpot);
  for (int k = 0; k < riders::kRiderModelCount; ++k) {
    engine::GameObject* model = engine::GameObject::Create("Rider" + std::to_string(k + 1), &riders->transform());
    BuildStandingRider(model->transform(), k);
    model->SetActive(false);
    out.riders->shopDriverList.emplace_back(model);
  }

  // The menu camera and its three poses: the whole corner (the turntable a little left of
  // the middle, clear of the menu's buttons), the bike up close, the rider up close.
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), Forward(kViewYaw));
  engine::Transform* original = Pose(root, "CameraOriginalPoint", glm::vec3(0, 1.2f, 0) + right * 1.6f, 11.5f, 9.0f);
  engine::Transform* motor = Pose(root, "CameraMotorPoint", glm::vec3(0, 1.0f, 0) + right * 1.3f, 7.0f, 8.0f);
  engine::Transform* driver = Pose(root, "CameraDriverPoint", riderSpot + glm::vec3(0, 1.3f, 0) + right * 1.1f, 8.5f,
                                   7.0f);
  // Stays at the root's origin, which is also the middle of the turntable.
  engine::GameObject* center = engine::GameObject::Create("RotationCenter", &root.transform());

  engine::GameObject* camGo = engine::GameObject::Create("MenuCamera", &root.transform());
  camGo->tag = "MainCamera";
  // The menu starts exactly on the wide pose. A world position is stored as a local one here,
  // which agrees as long as the root itself is not moved, turned or scaled.
  camGo->transform().SetLocalPosition(original->position());
  camGo->transform().SetLocalRotation(original->rotation());
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->fieldOfView = 38.0f;
  cam->farClipPlane = 100.0f;
  cam->backgroundColor = ColorFromHex(0x141826);
  out.camera = camGo->AddComponent<MainCameraControl>();
  out.camera->rotationCenter = center;
  out.camera->CameraOriginalPoint = &original->gameObject();
  out.camera->CameraMotorPoint = &motor->gameObject();
  out.camera->CameraDriverPoint = &driver->gameObject();
  out.camera->rotateMain = true;

  // These two are not part of the returned Showroom; they can be found by name under the root.
  ModelCamera(root, "Camera_Bike", glm::vec3(0, 1.0f, 0));
  ModelCamera(root, "Camera_Rider", riderSpot + glm::vec3(0, 1.2f, 0));
  return out;
}

}  // namespace content::scenes
