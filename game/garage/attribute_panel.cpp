/*
 * Copies the attributes of the item a shop panel shows into three sliders and their texts. Update
 * redraws only when the shown number differs from the last one handled; the subclasses supply the
 * panel and the order of the sliders.
 */
#include "game/garage/attribute_panel.h"

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/garage/driver_panel.h"
#include "game/garage/garage_panel.h"

void ItemAttributes::Update() {
  const ShopPanel* panel = Panel();
  if (!panel || panel->shownIndex == lastBikeId) return;
  changeValue(panel->shownIndex);
}

void ItemAttributes::changeValue(int bikeId) {
  garage::Attributes a;
  if (garage::AttributesOf(item_, bikeId, a)) {
    const float values[3] = {a.first, a.second, a.third};
    const auto sliders = Sliders();
    for (int i = 0; i < 3; ++i) {
      if (sliders[i]) sliders[i]->SetValueWithoutNotify(values[i]);
      if (engine::Text* t = valueText[i].Get()) t->text = garage::AttributeText(values[i]);
    }
  }
  // Stored even when the number has no attributes, so Update does not try it again every frame.
  lastBikeId = bikeId;
}

ShopPanel* AttributePanel::Panel() const { return garagePanel.Get(); }
std::array<engine::Slider*, 3> AttributePanel::Sliders() const {
  return {speedSlider.Get(), accelSlider.Get(), brakeSlider.Get()};
}

ShopPanel* DriverAttributePanel::Panel() const { return driverPanel.Get(); }
std::array<engine::Slider*, 3> DriverAttributePanel::Sliders() const {
  return {healSlider.Get(), skillSlider.Get(), stableSlider.Get()};
}
