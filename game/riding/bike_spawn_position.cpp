/*
 * Puts the player's rider into a level and points the follow camera at its torso. Awake finds the
 * camera, creates the rider unless one is already there, then looks the rider up by name, so a
 * placed rider and a spawned one reach the camera by the same route.
 */
#include "game/riding/bike_spawn_position.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "game/camera/camera2d_new.h"

#include <glm/gtc/quaternion.hpp>

const char* BikeSpawnPosition::RiderTemplatePath(int type) {
  switch (type) {
    case 0:
      return "BikeAndCharacter";
    case 1:
      return "Sand/BikeAndCharacter";
    case 2:
      return "Snow/BikeAndCharacter";
    default:
      return "";
  }
}

// The existing rider has to be looked for before a copy is made, since both answer to the same
// name.
void BikeSpawnPosition::Awake() {
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) cameraNew = cam->GetComponent<Camera2DNew>();

  const std::string path = RiderTemplatePath(bikeAndCharacterType);
  if (!path.empty()) {
    if (engine::GameObject* existing = engine::GameObject::Find("BikeAndCharacter")) {
      engine::Log::Warningf("BikeSpawnPosition: the level already holds \"{}\"; no second rider is made",
                            existing->Path());
    } else {
      obj = engine::Resources::Load<engine::Template>(path);
      if (obj) {
        // The copy takes the spawn point's position but not its rotation: the quaternion is the
        // identity, with w given first.
        engine::GameObject* copy =
            engine::Instantiate(*obj, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 at = transform().position();
        engine::Trace::Event("rider_spawned", {{"template", path},
                                               {"name", copy ? copy->name : std::string()},
                                               {"x", at.x},
                                               {"y", at.y}});
      }
    }
  }

  // Searching again by name relies on the copy having dropped its "(Clone)" suffix in
  // BikeAndCharacter::Awake by now.
  engine::GameObject* rider = engine::GameObject::Find("BikeAndCharacter");
  engine::Transform* character = rider ? rider->transform().Find("Character") : nullptr;
  engine::Transform* torso = character ? character->Find("Torso") : nullptr;
  engine::Rigidbody2D* body = torso ? torso->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
  // If any link from rider to torso body is missing, the camera's target is left as it was.
  if (Camera2DNew* cam = cameraNew.Get(); cam && body) cam->SetObjectToTrack(body);
}

void RegisterBikeSpawnPosition(engine::ComponentRegistry& registry) {
  registry.Register<BikeSpawnPosition>("BikeSpawnPosition").Field("bikeAndCharacterType",
                                                                  &BikeSpawnPosition::bikeAndCharacterType, 0);
}
