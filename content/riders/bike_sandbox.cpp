#include "content/riders/bike_sandbox.h"

#include "content/riders/assembly_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "game/state/terrain_shape.h"

#include <cmath>
#include <vector>

namespace content::riders {
namespace {

using engine::GameObject;
using glm::vec2;

// Stand-in rider, in the frame's local units: a torso-sized block over the seat and the
// helmet where the rider's head sits.
constexpr vec2 kStandInCentre{-0.05f, 1.42f};
constexpr vec2 kStandInSize{0.4f, 0.8f};
constexpr vec2 kStandInHead{0.28f, 1.88f};
constexpr float kStandInHeadRadius = 0.23f;

// The run-in is a circular arc that leaves the flat level and steepens to the lip angle a. Such an
// arc climbs r * (1 - cos a), so the height gives r: 4 m at 30 degrees is 4 / 0.134, about 29.9 m.
// An angle of 0 would divide by zero.
float ArcRadius(const BikeRigLayout& l) {
  return l.kickerHeight / (1.0f - std::cos(glm::radians(l.kickerLipAngle)));
}

// Copies the HUD flags and the keyboard onto the bike in the rider root's order, so the
// setter rules resolve throttle-and-brake and both leans the way the game does.
class BikeRigDriver final : public engine::Component {
 public:
  engine::Ref<::Bike> bike;

 protected:
  void Update() override {
    ::Bike* b = bike.Get();
    if (!b) return;
    using engine::Input;
    using engine::KeyCode;
    // The setters get the current state, false included, so letting go of a key clears its flag on
    // the next frame.
    b->IsBraking(GlobalValuesManager::IsBraking || Input::GetKey(KeyCode::A));
    b->IsSpeedingUp(GlobalValuesManager::isSpeedUp || Input::GetKey(KeyCode::D) || GlobalValuesManager::IsGas);
    b->IsGas(GlobalValuesManager::IsGas || Input::GetKey(KeyCode::LeftShift));
    b->IsRotatingCW(GlobalValuesManager::IsRotatingCW || Input::GetKey(KeyCode::W));
    b->IsRotatingCCW(GlobalValuesManager::IsRotatingCCW || Input::GetKey(KeyCode::S));
  }
};

void AddStandIn(GameObject& root, GameObject& bike, const RigRiderOptions& options) {
  GameObject* rider = GameObject::Create("RiderStandIn", &root.transform());
  rider->SetLayer(options.bike.layer);
  // The rider hangs under the root beside the bike, so the bike's own offset is added to reach the
  // seat.
  rider->transform().SetLocalPosition(glm::vec3(options.bike.localPosition + kSeatPoint, 0.0f));
  engine::Rigidbody2DDef def;
  def.mass = options.riderMass;
  def.interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  auto* body = rider->AddComponent<engine::Rigidbody2D>(def);
  (void)body;
  // Triggers only: the stand-in carries weight and senses the ground, but never props the
  // bike up.
  engine::BoxCollider2DDef torso;
  torso.size = kStandInSize;
  // Offsets count from the rider's origin, which is the seat: (-0.05, 1.42) less (-0.3, 1.08)
  // gives (0.25, 0.34).
  torso.offset = kStandInCentre - kSeatPoint;
  torso.isTrigger = true;
  rider->AddComponent<engine::BoxCollider2D>(torso);
  GameObject* head = GameObject::Create("Head", &rider->transform());
  head->SetLayer(options.bike.layer);
  head->transform().SetLocalPosition(glm::vec3(kStandInHead - kSeatPoint, 0.0f));
  engine::CircleCollider2DDef helmet;
  helmet.radius = kStandInHeadRadius;
  helmet.isTrigger = true;
  helmet.density = 0.2f;
  head->AddComponent<engine::CircleCollider2D>(helmet);

  engine::HingeJoint2DDef seat;
  seat.connectedBody = bike.GetComponent<engine::Rigidbody2D>();
  seat.useLimits = true;
  // Equal limits leave the hinge no swing, so the rider's weight turns with the frame.
  seat.limits = {0.0f, 0.0f};
  rider->AddComponent<engine::HingeJoint2D>(seat);
}

}  // namespace

float KickerLipX(const BikeRigLayout& l) {
  return l.kickerStart + ArcRadius(l) * std::sin(glm::radians(l.kickerLipAngle));
}

float RigGroundHeight(const BikeRigLayout& l, float x) {
  const float lip = KickerLipX(l);
  // The far side drops at 65 degrees: by default the lip is near x = 214.9 and the back near
  // 216.8. BuildBikeRig repeats this formula, so change both together.
  const float back = lip + l.kickerHeight / std::tan(glm::radians(65.0f));
  if (x <= l.kickerStart || x >= back) return 0.0f;
  if (x <= lip) {
    const float r = ArcRadius(l);
    const float dx = x - l.kickerStart;
    // At x = 210, dx is 10 and r about 29.86, which gives a height of about 1.72 m. The max keeps
    // a rounding error from putting a negative number under the root.
    return r - std::sqrt(std::max(0.0f, r * r - dx * dx));
  }
  return l.kickerHeight * (back - x) / (back - lip);
}

GameObject* BuildBikeRig(const BikeRigLayout& l, engine::Transform* parent) {
  // The terrain builds its collider when it wakes: set the points first.
  engine::Runtime::ConstructionScope scope(engine::Runtime::Current());
  GameObject* rig = GameObject::Create("BikeRig", parent);
  const float lip = KickerLipX(l);
  const float back = lip + l.kickerHeight / std::tan(glm::radians(65.0f));

  std::vector<vec2> surface{{l.groundStart, 0.0f}};
  // Stops short of kickerStart because the arc's first sample adds that point itself.
  for (float x = l.groundStart + 20.0f; x < l.kickerStart; x += 20.0f) surface.push_back({x, 0.0f});
  constexpr int kArcSteps = 24;
  for (int i = 0; i <= kArcSteps; ++i) {
    const float x = l.kickerStart + (lip - l.kickerStart) * static_cast<float>(i) / kArcSteps;
    // The last sample is the lip, where the arc and the back slope both give kickerHeight, so
    // rounding to either side of it does no harm.
    surface.push_back({x, RigGroundHeight(l, x)});
  }
  surface.push_back({back, 0.0f});
  for (float x = back + 20.0f; x < l.groundEnd; x += 20.0f) surface.push_back({x, 0.0f});
  surface.push_back({l.groundEnd, 0.0f});

  GameObject* ground = GameObject::Create("Ground", &rig->transform());
  ground->SetLayer(engine::Layers::Ground);
  auto* terrain = ground->AddComponent<TerrainShape>();
  terrain->points = surface;
  terrain->bottom = -20.0f;

  GameObject* wall = GameObject::Create("Wall", &rig->transform());
  wall->SetLayer(engine::Layers::Ground);
  auto* block = wall->AddComponent<TerrainShape>();
  block->closed = true;
  block->points = {{l.wallX, -1.0f}, {l.wallX + 4.0f, -1.0f}, {l.wallX + 4.0f, l.wallHeight}, {l.wallX, l.wallHeight}};
  return rig;
}

GameObject* BuildRigRider(vec2 position, const RigRiderOptions& options) {
  engine::Runtime::ConstructionScope scope(engine::Runtime::Current());
  GameObject* root = GameObject::Create("BikeAndCharacter");
  root->SetLayer(options.bike.layer);
  root->transform().SetPosition(glm::vec3(position, 0.0f));
  root->transform().SetLocalScale(glm::vec3(kAssemblyScale));
  // The driver goes on first so it writes the flags before the bike reads them each frame.
  auto* driver = root->AddComponent<BikeRigDriver>();
  GameObject* bike = BuildBikeSubtree(root->transform(), options.bike);
  driver->bike = bike->GetComponent<::Bike>();
  ShowBikeModel(*bike, options.model);
  if (options.standIn) AddStandIn(*root, *bike, options);
  return root;
}

engine::Collider2D* RigRiderHead(GameObject& root) {
  engine::Transform* head = root.transform().Find("RiderStandIn/Head");
  return head ? head->gameObject().GetComponent<engine::Collider2D>() : nullptr;
}

void RegisterBikeSandbox() {
  engine::Resources::RegisterTemplate("Sandbox/BikeRig", [](GameObject& root) {
    const BikeRigLayout layout;
    BuildBikeRig(layout, &root.transform());
    GameObject* rider = BuildRigRider({0.0f, 0.0f});
    // Passing false keeps the local values, so the assembly scale survives the move. The rider
    // then starts 0.3 m up and drops onto the strip.
    rider->transform().SetParent(&root.transform(), false);
    rider->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
  });
}

}  // namespace content::riders
