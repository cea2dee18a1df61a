#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

// Shows the Chinese or the English version of a piece of UI by GlobalValuesManager::isEnglish,
// from its first frame on, and switches them over in the frame after the language changes.
class LanguageLocalization : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> CNobjs;
  std::vector<engine::Ref<engine::GameObject>> ENobjs;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
  bool shownEnglish_ = false;
};

// Picks the "en" or "cn" skin of the skeletal animation on its object each time it shows,
// and again when the language changes while it is showing.
class SkeletonLanguageLocalization : public engine::Component {
 public:
  static constexpr const char* kEnglishSkin = "en";
  static constexpr const char* kChineseSkin = "cn";

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  bool shownEnglish_ = false;
};
