#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// A short message: shows GlobalValuesManager::rewardStr for two and a half seconds.
class MsgPanel : public engine::Component {
 public:
  MsgPanel();

  engine::Ref<engine::Text> msgTxt;

  static constexpr float kShowSeconds = 2.5f;

  void Close();

 protected:
  void OnEnable() override;
};
