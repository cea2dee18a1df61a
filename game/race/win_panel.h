#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The race win screen (places 1 to 3): the place, the place reward plus 100 coins a flip,
// paid when the player leaves through Home or the rematch. This is the part the race's
// finishing order needs; the badges, the riders cheering by place, the count-up and the
// double-reward video come with the results screens.
class WinPanel : public engine::Component {
 public:
  // 1 to 5.
  int ranking = 0;
  int sumCoin = 0;
  engine::Ref<engine::Text> rankCoin;
  engine::Ref<engine::Text> filpCoin;
  engine::Ref<engine::Text> totalCoin;
  engine::Ref<engine::Text> placeText;
  // The race root's match screen, opened by the rematch when there is one.
  engine::Ref<engine::GameObject> GameMatchPanel;

  // 2000, 1500 and 1000 coins for places 1, 2 and 3; nothing below.
  static int PlaceReward(int place);

  void HomeBtnClick();
  void ReMatch();

 protected:
  void OnEnable() override;

 private:
  bool Pay();
  bool paid_ = false;
};
