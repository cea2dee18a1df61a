#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

// Shows the Chinese or the English version of a piece of UI by GlobalValuesManager::isEnglish.
class LanguageLocalization : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> CNobjs;
  std::vector<engine::Ref<engine::GameObject>> ENobjs;

 protected:
  void Start() override;
};

// Picks the "en" or "cn" skin of the skeletal animation on its object each time it shows.
class SkeletonLanguageLocalization : public engine::Component {
 public:
  static constexpr const char* kEnglishSkin = "en";
  static constexpr const char* kChineseSkin = "cn";

 protected:
  void OnEnable() override;
};
