/*
 * Copies the meshes found under the player's bike object into a translucent body and moves it
 * along the best run's poses. The copying waits in LateUpdate until there is both a ghost track
 * and a bike; after that, a frame only asks the track for the pose at the run timer's time and
 * sets the root transform. Hiding switches the body off rather than the root, so LateUpdate keeps
 * running and can show it again.
 */
#include "game/ghosts/ghost_rider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/platform/trace.h"
#include "game/ghosts/ghost_session.h"
#include "game/hud/input_panel.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"

#include <glm/trigonometric.hpp>

#include <map>

GhostRider* GhostRider::Spawn() {
  engine::GameObject* go = engine::GameObject::Create("Ghost");
  return go->AddComponent<GhostRider>();
}

bool GhostRider::Build() {
  engine::GameObject* root = engine::GameObject::Find("BikeAndCharacter");
  BikeAndCharacter* rider = root ? root->GetComponent<BikeAndCharacter>() : nullptr;
  ::Bike* bike = rider ? rider->Bike.Get() : nullptr;
  if (!bike) return false;
  const engine::Transform& frame = bike->transform();
  depth_ = frame.position().z;
  // The bike's rotation is its turn about z times the rest, so multiplying by the inverse turn
  // leaves the rest. LateUpdate puts the recorded angle in place of that turn.
  rest_ = glm::inverse(glm::angleAxis(glm::radians(frame.eulerAngles().z), glm::vec3(0, 0, 1))) * frame.rotation();

  engine::GameObject* body = engine::GameObject::Create("GhostBody", &transform());
  body_ = body;
  // One translucent material per original, so the copies batch as the originals do.
  std::map<const engine::Material*, std::shared_ptr<engine::Material>> tints;
  int parts = 0;
  for (engine::MeshRenderer* source : root->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!source->mesh || !source->material) continue;
    std::shared_ptr<engine::Material>& tint = tints[source->material.get()];
    if (!tint) {
      glm::vec4 color = source->material->color;
      // Moves the colour 35% towards pale blue: a red of 0.25 becomes 0.25 * 0.65 + 0.75 * 0.35 =
      // 0.425.
      color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(0.75f, 0.9f, 1.0f), 0.35f), color.a * alpha);
      tint = engine::Material::Create(engine::BlendMode::Alpha, color, source->material->mainTexture);
      tint->name = "Ghost";
    }
    const engine::Transform& t = source->transform();
    engine::GameObject* part = engine::GameObject::Create("GhostPart", &body->transform());
    // Taken relative to the bike and not to the part's own parent, because the copies all hang
    // directly under one body.
    part->transform().SetLocalPosition(frame.InverseTransformPoint(t.position()));
    part->transform().SetLocalRotation(glm::inverse(frame.rotation()) * t.rotation());
    part->transform().SetLocalScale(t.lossyScale() / frame.lossyScale());
    auto* copy = part->AddComponent<engine::MeshRenderer>();
    copy->mesh = source->mesh;
    copy->material = tint;
    // Behind the player's own transparent bits.
    copy->sortingOrder = source->sortingOrder - 1;
    ++parts;
  }
  engine::Trace::Event("ghost_built", {{"parts", parts}});
  return true;
}

void GhostRider::Show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  if (engine::GameObject* b = body_.Get()) b->SetActive(on);
}

void GhostRider::LateUpdate() {
  const GhostTrack* ghost = GhostSession::enabled() ? GhostSession::ghost() : nullptr;
  if (!ghost) {
    Show(false);
    return;
  }
  if (!built_) {
    built_ = Build();
    // The rider may not have spawned yet; built_ stays false and the next frame tries again.
    if (!built_) return;
  }
  const InputPanel* hud = InputPanel::instance();
  // Until the timer starts the run counts as being at 0 s, so the ghost waits at the start if its
  // track has a sample there.
  const double runTime = hud && hud->startTiming ? hud->totalTime_second : 0.0;
  const std::optional<RunPose> pose = ghost->PoseAt(runTime);
  Show(pose.has_value());
  if (!pose) return;
  transform().SetPositionAndRotation({pose->x, pose->y, depth_},
                                     glm::angleAxis(pose->angle, glm::vec3(0, 0, 1)) * rest_);
}
