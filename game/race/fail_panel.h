#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/panel_ui_layer.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class RankMgr;

// The race screen for 4th and 5th place: the place badge, the riders lined up by place,
// the flips' coins counted up, a rematch and the way home. The AI engines go quiet. A
// rematch breaks the win streak.
class FailPanel : public PanelUILayer {
 public:
  FailPanel();

  engine::Ref<engine::Image> rankGlod;
  std::vector<std::shared_ptr<engine::Sprite>> rankGlodImgs;
  std::vector<engine::Ref<engine::GameObject>> rankPerson;
  engine::Ref<engine::Text> filpCoin;
  engine::Ref<engine::Text> totalCoin;
  int sumCoin = 0;
  int ranking = 5;
  float countTime = 0.5f;
  engine::Ref<engine::GameObject> GameMatchPanel;
  engine::Ref<RankMgr> rankMgr;

  void HomeBtnClick();
  void ReMatch();
  void HideAd();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine CountCoins();
  bool Leave();
  bool leaving_ = false;
};
