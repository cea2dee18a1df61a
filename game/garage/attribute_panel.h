#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/garage/garage_items.h"

#include <array>

namespace engine {
class Slider;
class Text;
}  // namespace engine
class DriverPanel;
class GaragePanel;
class ShopPanel;

// The three bars of the item a shop panel shows, with their values as text; they follow
// the panel from frame to frame.
class ItemAttributes : public engine::Component {
 public:
  int lastBikeId = -1;
  std::array<engine::Ref<engine::Text>, 3> valueText;

  // Sets the bars and texts of item `bikeId` (1 to 5); another number changes nothing.
  void changeValue(int bikeId);

 protected:
  explicit ItemAttributes(garage::Item item) : item_(item) {}
  void OnEnable() override { lastBikeId = -1; }
  void Update() override;
  virtual ShopPanel* Panel() const = 0;
  virtual std::array<engine::Slider*, 3> Sliders() const = 0;

 private:
  garage::Item item_;
};

class AttributePanel : public ItemAttributes {
 public:
  AttributePanel() : ItemAttributes(garage::Item::Bike) {}
  engine::Ref<engine::Slider> speedSlider;
  engine::Ref<engine::Slider> accelSlider;
  engine::Ref<engine::Slider> brakeSlider;
  engine::Ref<GaragePanel> garagePanel;

 protected:
  ShopPanel* Panel() const override;
  std::array<engine::Slider*, 3> Sliders() const override;
};

class DriverAttributePanel : public ItemAttributes {
 public:
  DriverAttributePanel() : ItemAttributes(garage::Item::Rider) {}
  engine::Ref<engine::Slider> healSlider;
  engine::Ref<engine::Slider> skillSlider;
  engine::Ref<engine::Slider> stableSlider;
  engine::Ref<DriverPanel> driverPanel;

 protected:
  ShopPanel* Panel() const override;
  std::array<engine::Slider*, 3> Sliders() const override;
};
