#pragma once

#include "engine/core/component.h"
#include "engine/render/render_types.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// A view of the scene. The camera looks along its +z with y up and x right (left-handed,
/// as in the usual engines): from the default pose world +x is on the right of the screen,
/// +y up, and objects farther along +z are farther away, so backgrounds placed at larger z
/// scroll slower and parallax comes for free.
///
/// Screen points are window coordinates with the origin at the top-left, y down (the same
/// space as pointer positions); their z is the distance in front of the camera along its
/// forward axis, in world units.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;   ///< vertical, degrees
  float nearClipPlane = 0.3f;  ///< world units
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view height, world units
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras draw in increasing depth; later ones draw over earlier ones.
  float depth = -1.0f;
  /// Bit i set: objects on layer i are drawn.
  std::uint32_t cullingMask = 0xFFFFFFFFu;

  /// The first enabled camera tagged "MainCamera", else the first enabled camera; null
  /// when there is none.
  static Camera* main();
  /// Enabled cameras of the current runtime in the order they were enabled.
  static std::vector<Camera*> allCameras();

  /// Width / height of the screen the camera draws to.
  float aspect() const;
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  /// World point to window coordinates (top-left origin); z = distance in front, world units.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// Window coordinates plus distance in front (z, world units) to a world point.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// Where the ray through a window point meets the plane z = planeZ (the gameplay plane
  /// by default); the camera's own position if the ray runs parallel to it.
  glm::vec3 ScreenToWorldOnPlane(const glm::vec2& screen, float planeZ = 0.0f) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
