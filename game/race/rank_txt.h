#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// Marks the standings row that shows the player: a red name, a green place number and the
// arrow beside the row ("LeftPointtriangle", a sibling of the label). Other rows are white
// on the blue number.
class RankTxt : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> numberImg;
  engine::Ref<engine::GameObject> leftPointTriangle;

  // Whether a row label names the player, in either language.
  static bool IsPlayerLabel(const std::string& label);

 protected:
  void Awake() override;
  void Update() override;
};
