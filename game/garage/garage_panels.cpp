/*
 * Fills in what ShopPanel and ShopCell leave open for bikes and riders: finding a cell by display
 * number, switching the display models and sending the camera across. The shared code calls these
 * overrides, and they pass the work on to ShopMotorcycle, ShopCharacters or MainCameraControl.
 * References are looked up at the moment of use, and an empty one makes the call do nothing or
 * return null.
 */
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/garage/bike_grid.h"
#include "game/garage/driver_grid.h"
#include "game/garage/driver_panel.h"
#include "game/garage/garage_panel.h"
#include "game/garage/shop_models.h"
#include "game/menus/main_camera_control.h"

// --- Bikes --------------------------------------------------------------------------------

ShopCell* GaragePanel::Cell(int n) const {
  // Display numbers start at 1 and the list at 0, so bike 3 is entry 2. A number past the filled
  // list gives null, as does an empty entry, so callers have to test the result.
  if (n < 1 || n > static_cast<int>(bikeGridList.size())) return nullptr;
  return bikeGridList[n - 1].Get();
}

void GaragePanel::ShowModel(int n) {
  if (ShopMotorcycle* m = shopMotorMgr.Get()) m->ChangeBike(n);
}

void GaragePanel::HideModels() {
  if (ShopMotorcycle* m = shopMotorMgr.Get()) m->HideAllBike();
}

engine::GameObject* GaragePanel::ModelsObject() const {
  ShopMotorcycle* m = shopMotorMgr.Get();
  return m ? &m->gameObject() : nullptr;
}

void GaragePanel::CameraToOther() {
  if (MainCameraControl* cam = mainCameraControl.Get()) cam->MoveToDriver();
}

ShopPanel* BikeGrid::Panel() const { return garagePanel.Get(); }

void BikeGrid::ShowModel(int n) {
  if (ShopMotorcycle* m = shopMotorModelMgr.Get()) m->ChangeBike(n);
}

// --- Riders -------------------------------------------------------------------------------

DriverPanel* DriverPanel::instance() { return engine::FindObjectOfType<DriverPanel>(true); }

ShopCell* DriverPanel::Cell(int n) const {
  if (n < 1 || n > static_cast<int>(driverGridList.size())) return nullptr;
  return driverGridList[n - 1].Get();
}

// The base call only starts the leaving; menu and wheel follow half a slide later, so the cell is
// browsed while the panel is still up.
void DriverPanel::SpinBtn() {
  ShopPanel::SpinBtn();
  if (ShopCell* cell = Cell(showDriverIndex)) cell->Browse();
}

void DriverPanel::ShowModel(int n) {
  if (ShopCharacters* m = shopCharacterMgr.Get()) m->ChangeDriver(n);
}

void DriverPanel::HideModels() {
  if (ShopCharacters* m = shopCharacterMgr.Get()) m->HideAllDriver();
}

engine::GameObject* DriverPanel::ModelsObject() const {
  ShopCharacters* m = shopCharacterMgr.Get();
  return m ? &m->gameObject() : nullptr;
}

void DriverPanel::CameraToOther() {
  if (MainCameraControl* cam = mainCameraControl.Get()) cam->MoveToMotor();
}

DriverGrid* DriverGrid::instance() { return engine::FindObjectOfType<DriverGrid>(true); }

ShopPanel* DriverGrid::Panel() const { return driverPanel.Get(); }

void DriverGrid::ShowModel(int n) {
  if (ShopCharacters* m = shopCharacterModelMgr.Get()) m->ChangeDriver(n);
}
