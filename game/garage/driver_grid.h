#pragma once

#include "game/garage/shop_cell.h"

class DriverPanel;
class ShopCharacters;

// A cell of the rider panel.
class DriverGrid : public ShopCell {
 public:
  DriverGrid() : ShopCell(garage::Item::Rider) {}
  engine::Ref<ShopCharacters> shopCharacterModelMgr;
  engine::Ref<DriverPanel> driverPanel;
  // The first rider cell of the scene, found on first use.
  static DriverGrid* instance();

  void ChoseDriver() { Browse(); }
  void PrevDriver() { Prev(); }
  void NextDriver() { Next(); }
  ShopPanel* Panel() const override;

 protected:
  void ShowModel(int n) override;
};
