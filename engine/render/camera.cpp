/*
 * Registers enabled cameras with the RenderService and converts points between the world and the
 * window. Both matrices are rebuilt from the transform and the public fields on each call, so
 * edits take effect at once. ScreenToWorldPoint undoes the projection by hand and inverts only the
 * view matrix; ScreenToWorldOnPlane builds its ray from two such points.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::OnEnable() { gameObject().runtime().GetService<RenderService>().RegisterCamera(*this); }

void Camera::OnDisable() {
  // FindService can return null, so disabling does not depend on the service being there.
  if (auto* s = gameObject().runtime().FindService<RenderService>()) s->UnregisterCamera(*this);
}

Camera* Camera::main() {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  auto* s = rt->FindService<RenderService>();
  return s ? s->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return {};
  auto* s = rt->FindService<RenderService>();
  return s ? s->cameras() : std::vector<Camera*>{};
}

float Camera::aspect() const {
  const glm::ivec2 size = gameObject().runtime().GetService<RenderService>().screenSize();
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Scale on a camera object must not squash the view.
  const Transform& t = transform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  const float n = std::max(nearClipPlane, 1e-4f);
  // Far stays beyond near, since equal planes would divide by zero in the matrix.
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::ivec2 size = gameObject().runtime().GetService<RenderService>().screenSize();
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point level with a perspective camera has w near 0; the floor avoids dividing by it.
  const float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  // Window y runs down, so ndc.y is flipped: ndc (0, 0) at 1280x720 gives (640, 360). z is the
  // view-space distance, not the clip depth.
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(size.x), (1.0f - ndc.y) * 0.5f * static_cast<float>(size.y),
          view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::ivec2 size = gameObject().runtime().GetService<RenderService>().screenSize();
  const float sx = size.x > 0 ? static_cast<float>(size.x) : 1.0f;
  const float sy = size.y > 0 ? static_cast<float>(size.y) : 1.0f;
  const glm::vec2 ndc(screen.x / sx * 2.0f - 1.0f, 1.0f - screen.y / sy * 2.0f);
  const float a = aspect();
  glm::vec3 view;
  if (orthographic) {
    view = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, screen.z};
  } else {
    // Half the view height at distance 1: at 60 degrees t is about 0.577, so 10 units away it is
    // 5.77.
    const float t = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    view = {ndc.x * screen.z * t * a, ndc.y * screen.z * t, screen.z};
  }
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToWorldOnPlane(const glm::vec2& screen, float planeZ) const {
  // Any two distances would define the ray. With an unrotated camera at z = -10 the points lie at
  // z -9 and -8, so plane 0 gives t = 9. t is not limited, so a plane behind the camera also
  // yields a point.
  const glm::vec3 nearP = ScreenToWorldPoint({screen, 1.0f});
  const glm::vec3 farP = ScreenToWorldPoint({screen, 2.0f});
  const glm::vec3 dir = farP - nearP;
  if (std::fabs(dir.z) < 1e-7f) return transform().position();
  const float t = (planeZ - nearP.z) / dir.z;
  return nearP + dir * t;
}

}  // namespace engine
