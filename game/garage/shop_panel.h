#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/garage/garage_items.h"
#include "game/menus/panel_ui_layer.h"

#include <functional>

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
class MainCameraControl;
class MainPanel;
class MsgPanel;
class ShopCell;

// What the bike panel (GaragePanel) and the rider panel (DriverPanel) share: one item
// shown at a time with its cells, the coin balance, buying, coins for a video, the way
// back to the menu and across to the other panel. The subclasses name the fields the way
// each panel calls them.
class ShopPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  // The display number of the item being shown (1 to 5).
  int shownIndex = 1;
  // What the last purchase attempt would have cost.
  int currentPrice = 0;
  // The other panel, and the models of the other kind (hidden while this panel is up).
  engine::Ref<engine::GameObject> otherPanel;
  engine::Ref<engine::GameObject> otherModels;

  engine::Ref<engine::GameObject> AddCoinPanel;
  engine::Ref<MainPanel> mainPanel;
  engine::Ref<engine::GameObject> UI_CoinTween;
  engine::Ref<MainCameraControl> mainCameraControl;
  engine::Ref<engine::GameObject> MainPanel_;
  engine::Ref<engine::GameObject> selectPanel;
  engine::Ref<engine::GameObject> setPanel;
  engine::Ref<engine::Text> cointxt;
  // On the coin text: its bool "NotEnough" plays the shake while too few coins are shown.
  engine::Ref<engine::Animator> coinTxt_Ani;
  // The panel's one buy button and its price, the lucky-wheel button and the "in use"
  // mark; the cells show and hide them for the item shown.
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::Text> buyPriceTxt;
  engine::Ref<engine::GameObject> spinButton;
  engine::Ref<engine::GameObject> chosenMark;
  // A toast for a purchase the store could not keep.
  engine::Ref<MsgPanel> noticePanel;

  static constexpr int kVideoCoins = 3000;

  garage::Item item() const { return item_; }
  // The cell of item `n`, if the panel has one.
  virtual ShopCell* Cell(int n) const = 0;

  void BackBtnClick();
  // Leaves like BackBtnClick and then calls `callback`.
  void BackBtnClick(std::function<void()> callback);
  void PlayBtnClick();
  void SetBtnClick();
  void Buy();
  // Counts the coin text down by `cionNum` over a second, `duration` seconds from now.
  void RefreshCoin(int cionNum, float duration);
  // The lucky wheel for a locked item won there: back to the menu, then the wheel.
  void SpinBtn();
  void GetCoinBtnClick();
  void AddCoin();
  void ShowUI_CoinTween();
  void PlayBtnClickSound();
  // Across to the other panel, the camera and the models with it.
  void SwitchPanel();
  // Gives item `n` without charging (the skin offer): owned, chosen and shown.
  void UnlockItem(int n);
  void OnCancel() override { BackBtnClick(); }

 protected:
  explicit ShopPanel(garage::Item item) : item_(item) {}
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The display models of this panel's kind.
  virtual void ShowModel(int n) = 0;
  virtual void HideModels() = 0;
  virtual engine::GameObject* ModelsObject() const = 0;
  virtual void CameraToOther() = 0;

 private:
  garage::Item item_;
  bool leaving_ = false;
  float notEnoughUntil_ = -1.0f;
};
