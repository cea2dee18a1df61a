#include "content/scenes/scenes.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "game/camera/camera2d_new.h"
#include "game/flow/game_root.h"
#include "game/flow/main_root.h"

namespace content::scenes {

namespace {

// The follow camera's framing. The rig rides 15.5 units in front of the gameplay plane and
// 2.4 above the rider's torso, looking 3.5° down and turned 16° toward the way ahead. The
// offset parameter keeps it 3.5 to 4 units behind the rider, so the turn brings the rider
// to the middle of the screen with about 15 units of track ahead and 9 behind, and a
// 2-unit bike and rider fill about a sixth of the screen height: readable on a phone. A
// level opens 6 units farther out (zoom 2) and glides in over its first two seconds.
constexpr float kFieldOfView = 42.0f;
constexpr float kBaseDepth = -15.5f;
constexpr float kHeight = 2.4f;
constexpr float kStartZoom = 2.0f;
constexpr float kPitch = 3.5f;
constexpr float kYaw = 16.0f;
// Where a level's spawn point usually is; the camera waits framing it until the rider's
// torso is handed over.
constexpr glm::vec3 kSpawn{0.0f, 1.5f, 0.0f};

void BuildFollowCamera() {
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<engine::Camera>();
  cam->fieldOfView = kFieldOfView;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 400.0f;
  cam->backgroundColor = engine::ColorFromHex(0x7EC8F0);

  auto* follow = go->AddComponent<Camera2DNew>();
  follow->cameraToMove = go;
  follow->ZoomFactor = kStartZoom;
  follow->Offset = {0.0f, 1.0f, kBaseDepth};
  follow->SpeedZoomOffset = {1.5f, 3.0f};
  follow->OffsetY = kHeight;
  follow->targetY = 0.0f;
  follow->durationTime = 2.0f;

  go->transform().SetPosition(
      {kSpawn.x, kSpawn.y + kHeight, kSpawn.z + kBaseDepth - kStartZoom * follow->SpeedZoomOffset.y});
  go->transform().SetEulerAngles({kPitch, kYaw, 0.0f});
}

}  // namespace

void BuildMenuScene() { engine::GameObject::Create("MainRoot")->AddComponent<MainRoot>(); }

void BuildGameScene() {
  engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
  BuildFollowCamera();
}

}  // namespace content::scenes
