#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The services' own widgets over the game's screens. The privacy and more-games buttons
// are made from the facade's templates (drawn from code, see kx_widget_templates) and
// placed by KxUtils::setNodeTransform; clicks reach OnBtnClickListener with the button's
// object name.
class PrivacyWidget final : public engine::Component {
 public:
  void OnBtnClickListener(std::string_view btnName);
};

class MoreGameWidget final : public engine::Component {
 public:
  void OnBtnClickListener(std::string_view btnName);
};

// A wobbling cross-promotion icon: six swings, five seconds at rest, and again.
class RecommentIcon final : public engine::Component {
 public:
  std::string gameId;
  std::string gameTitle;
  engine::Ref<engine::GameObject> backGround;
  engine::Ref<engine::Text> txtTitle;
  glm::vec3 dir{0.0f};
  float ra_speed = 2;
  int dirZ = 0;
  int maxRotate = 3;
  int count = 0;
  bool isRotate = true;

  void OnBtnClickListener(std::string_view btnName);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int restTimer_ = 0;
};

// Ask for a banner (hidden again on deactivation) or an interstitial by becoming active.
class bannerad final : public engine::Component {
 public:
  int pos = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class insterad final : public engine::Component {
 public:
  int pos = 0;

 protected:
  void OnEnable() override;
};

namespace kx_widget_templates {
/// The privacy-agreement button: a rounded tile with a shield and "Privacy".
engine::TemplatePtr Privacy();
/// The more-games button: a rounded tile with four squares and "More games".
engine::TemplatePtr MoreGames();
/// A cross-promotion icon for `gameId` titled by the text key `titleKey`.
engine::TemplatePtr CrossPromotion();
}  // namespace kx_widget_templates
