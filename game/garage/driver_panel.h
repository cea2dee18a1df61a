#pragma once

#include "game/garage/shop_panel.h"

#include <vector>

class DriverGrid;
class ShopCharacters;

// The rider panel of the garage: the five riders, their bars, buying and choosing.
class DriverPanel : public ShopPanel {
 public:
  DriverPanel() : ShopPanel(garage::Item::Rider) {}
  int& showDriverIndex = shownIndex;
  int& currentDriverPrice = currentPrice;
  engine::Ref<engine::GameObject>& GaragePanel_ = otherPanel;
  // The bike models.
  engine::Ref<engine::GameObject>& shopMotorcycle = otherModels;
  engine::Ref<ShopCharacters> shopCharacterMgr;
  std::vector<engine::Ref<DriverGrid>> driverGridList;
  // The first rider panel of the scene, found on first use.
  static DriverPanel* instance();

  void GarageBtnClick() { SwitchPanel(); }
  void UnlockRider(int showRiderIndex) { UnlockItem(showRiderIndex); }
  // The wheel, then the shown rider browsed again so the panel matches on return.
  void SpinBtn();
  ShopCell* Cell(int n) const override;

 protected:
  void ShowModel(int n) override;
  void HideModels() override;
  engine::GameObject* ModelsObject() const override;
  void CameraToOther() override;
};
