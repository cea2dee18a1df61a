#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/panel_ui_layer.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class PrizePlatformMsg;

// The race win screen, for places 1 to 3: the place badge, the five riders lined up by
// place and cheering, the place's coins plus the flips' counted up, a video that pays them
// once more, a rematch and the way home. The reward is paid when the player leaves.
class WinPanel : public PanelUILayer {
 public:
  WinPanel();

  engine::Ref<engine::Image> rankGlod;
  // Badge pictures by place (1st to 5th).
  std::vector<std::shared_ptr<engine::Sprite>> rankGlodImgs;
  // The marker under each place of the line-up; the player's is shown.
  std::vector<engine::Ref<engine::GameObject>> Arrors;
  // One slot per place; child k of a slot is rider k.
  std::vector<engine::Ref<engine::GameObject>> rankPerson;
  engine::Ref<engine::Text> rankCoin;
  engine::Ref<engine::Text> filpCoin;
  engine::Ref<engine::Text> totalCoin;
  engine::Ref<engine::Text> twoTotalCoin;
  int sumCoin = 0;
  int ranking = 1;
  float countTime = 0.5f;
  // The race root's match screen, which a rematch opens.
  engine::Ref<engine::GameObject> GameMatchPanel;
  // The podium the first three stand on (optional).
  engine::Ref<PrizePlatformMsg> prizePlatform;
  engine::Ref<engine::Button> doubleBtn;
  engine::Ref<engine::GameObject> msgPanel;

  void HomeBtnClick();
  void ReMatch();
  void DoubleCoin();
  void ShowAd();
  void HideAd();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine CountCoins(int placeCoins, int flipCoins);
  // Pays once, however many buttons are pressed on the way out.
  bool Leave();
  bool leaving_ = false;
};
