#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string_view>

namespace engine {
class RectTransform;
class Text;
}

// A message that floats up from the centre and vanishes: "video not ready" and the like.
class VideoMsg : public engine::Component {
 public:
  engine::Ref<engine::Text> msg_en;
  engine::Ref<engine::Text> msg_cn;
  // What floats; its own rect when not set.
  engine::Ref<engine::RectTransform> rect;
  float duration = 1.0f;

  static constexpr float kRiseSpeed = 500.0f;
  static constexpr float kTopY = 300.0f;

  void ShowMsg(std::string_view msg, bool isEnglish);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
};
