#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The race lower-place screen (places 4 and 5): the place and 100 coins a flip, paid when
// the player leaves through Home or the rematch, which also breaks the win streak. This is
// the part the race's finishing order needs; the riders lined up by place and the
// count-up come with the results screens.
class FailPanel : public engine::Component {
 public:
  int ranking = 0;
  int sumCoin = 0;
  engine::Ref<engine::Text> filpCoin;
  engine::Ref<engine::Text> totalCoin;
  engine::Ref<engine::Text> placeText;
  engine::Ref<engine::GameObject> GameMatchPanel;

  void HomeBtnClick();
  void ReMatch();

 protected:
  void OnEnable() override;

 private:
  bool Pay();
  bool paid_ = false;
};
