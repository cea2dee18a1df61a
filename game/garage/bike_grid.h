/*
 * Ties the common shop cell to bikes: the bike-named calls forward to its browsing, and the
 * overrides supply the panel and the model.
 */
#pragma once

#include "game/garage/shop_cell.h"

class GaragePanel;
class ShopMotorcycle;

// A cell of the bike panel.
class BikeGrid : public ShopCell {
 public:
  BikeGrid() : ShopCell(garage::Item::Bike) {}
  engine::Ref<ShopMotorcycle> shopMotorModelMgr;
  engine::Ref<GaragePanel> garagePanel;

  void ChoseBike() { Browse(); }
  void PrevDriver() { Prev(); }
  void NextDriver() { Next(); }
  ShopPanel* Panel() const override;

 protected:
  void ShowModel(int n) override;
};
