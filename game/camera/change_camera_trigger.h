#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class Camera2DNew;

namespace engine {
class ComponentRegistry;
}

// A zone of a level that reframes the follow camera when the player rides in: it turns
// the camera about its vertical axis and, unless `endValue` is negative, starts a glide to
// a new zoom and offset. Needs a trigger collider on the same object.
class ChangeCameraTrigger : public engine::Component {
 public:
  // Target zoom; negative leaves zoom and offset alone and only turns the camera.
  float endValue = 0.0f;
  float durationTime = 2.0f;
  // The new horizontal offset parameter of the camera.
  float offsetX = 2.0f;
  // Degrees about the camera's own vertical axis, applied on every entry.
  float rotationX = 0.0f;
  // Found on "Main Camera" at the first frame.
  engine::Ref<Camera2DNew> camera2DNew;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
};

// Lets level documents place camera triggers ("ChangeCameraTrigger" with the four settings).
void RegisterCameraComponents(engine::ComponentRegistry& registry);
