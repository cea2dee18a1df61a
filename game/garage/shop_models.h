#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

// The showroom's display models: one shown at a time, the chosen one when it comes on.
// Numbers are display numbers, 1 to 5.
class ShopMotorcycle : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> shopBikeList;

  // Hides every model and shows model `bikeId` (none for a number outside the list).
  void ChangeBike(int bikeId);
  void HideAllBike();

 protected:
  void OnEnable() override;
};

class ShopCharacters : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> shopDriverList;

  void ChangeDriver(int DriverId);
  void HideAllDriver();

 protected:
  void OnEnable() override;
};
