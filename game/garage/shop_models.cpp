/*
 * Shows one display model of a list and switches the others off, for bikes and riders alike; when
 * a showroom comes on, it goes back to the chosen item.
 */
#include "game/garage/shop_models.h"

#include "engine/core/game_object.h"
#include "game/state/global_values_manager.h"

namespace {

// Entry i has number i + 1, so 3 lights entry 2, and 0 matches none, which is how the two HideAll
// methods work.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& list, int shown) {
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (engine::GameObject* go = list[i].Get()) go->SetActive(i + 1 == shown);
  }
}

}  // namespace

void ShopMotorcycle::ChangeBike(int bikeId) { ShowOnly(shopBikeList, bikeId); }
void ShopMotorcycle::HideAllBike() { ShowOnly(shopBikeList, 0); }
void ShopMotorcycle::OnEnable() { ChangeBike(GlobalValuesManager::choseBike + 1); }

void ShopCharacters::ChangeDriver(int DriverId) { ShowOnly(shopDriverList, DriverId); }
void ShopCharacters::HideAllDriver() { ShowOnly(shopDriverList, 0); }
void ShopCharacters::OnEnable() { ChangeDriver(GlobalValuesManager::choseCharacter + 1); }
