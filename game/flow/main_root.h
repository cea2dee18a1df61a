#pragma once

#include "engine/core/component.h"

// The root of the menu scene: it creates the menu from the template "MainNew".
class MainRoot : public engine::Component {
 public:
  static constexpr const char* kMenuTemplate = "MainNew";

 protected:
  void Awake() override;
};
