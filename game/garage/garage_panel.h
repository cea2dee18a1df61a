#pragma once

#include "game/garage/shop_panel.h"

#include <vector>

class BikeGrid;
class ShopMotorcycle;

// The bike panel of the garage: the five bikes, their bars, buying and choosing.
class GaragePanel : public ShopPanel {
 public:
  GaragePanel() : ShopPanel(garage::Item::Bike) {}
  int& showBikeIndex = shownIndex;
  int& currentBikePrice = currentPrice;
  engine::Ref<engine::GameObject>& driverPanel = otherPanel;
  // The rider models.
  engine::Ref<engine::GameObject>& shopCharacter = otherModels;
  engine::Ref<ShopMotorcycle> shopMotorMgr;
  // Cell k − 1 belongs to bike k.
  std::vector<engine::Ref<BikeGrid>> bikeGridList;

  void DRIVERBtnClick() { SwitchPanel(); }
  void UnlockBike(int showBikeIndex) { UnlockItem(showBikeIndex); }
  ShopCell* Cell(int n) const override;

 protected:
  void ShowModel(int n) override;
  void HideModels() override;
  engine::GameObject* ModelsObject() const override;
  void CameraToOther() override;
};
