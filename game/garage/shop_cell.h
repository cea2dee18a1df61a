#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/garage/garage_items.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ShopPanel;

// One selection cell of a shop panel (BikeGrid, DriverGrid): its item's picture, a
// padlock and price while locked, a tick once owned, a light while shown and a mark on
// the item chosen for riding.
class ShopCell : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ChoseLight;
  engine::Ref<engine::GameObject> Lock;
  engine::Ref<engine::GameObject> Mask;
  engine::Ref<engine::GameObject> GouHao;
  engine::Ref<engine::GameObject> currentSkin;
  engine::Ref<engine::Text> PriceTxt;
  engine::Ref<engine::GameObject> CoinImg;
  // The item's display number.
  int skinIndex = 1;
  int price = 0;
  engine::Ref<engine::GameObject> BuyBtn;
  engine::Ref<engine::GameObject> SpinBtn;

  virtual ShopPanel* Panel() const = 0;
  // Shows this cell's item; an owned one is chosen at once, a locked one offers its way
  // to be had (buy or wheel) and leaves the choice alone.
  void Browse();
  // The item one before / after the panel's, round the five.
  void Prev();
  void Next();
  // The cell as an owned item: no padlock or price, the tick.
  void ShowOwned();
  // Gives the item without charging and shows it owned (skin offer, rewards).
  void UnlockSkin();

 protected:
  explicit ShopCell(garage::Item item) : item_(item) {}
  void OnEnable() override;
  void Update() override;
  virtual void ShowModel(int n) = 0;

 private:
  garage::Item item_;
};
