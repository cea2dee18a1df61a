#pragma once

#include "engine/core/object.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine
class GaragePanel;
class DriverPanel;
class MainPanel;
class ShopMotorcycle;
class ShopCharacters;

// The offer before some solo levels (GlobalValuesManager::SkinTrialCtrl): one locked bike
// or rider, shown with its bars. A video makes it the player's for good (owned and chosen
// as if bought); "try once" rides the coming level on it without owning it; declining,
// a failed video or either of those then starts the level, exactly once.
class SkinTrialPanel : public PanelUILayer {
 public:
  SkinTrialPanel();

  engine::Ref<engine::GameObject> getBtn;
  engine::Ref<engine::GameObject> returnBtn;
  // The trial ride: the level on the offered item, the player's own choice kept in the store.
  engine::Ref<engine::GameObject> returnBtnT;
  engine::Ref<engine::GameObject> moto_bgimg, moto_img, rider_bgimg, rider_img;
  engine::Ref<GaragePanel> garagePanel;
  engine::Ref<DriverPanel> driverPanel;
  engine::Ref<ShopMotorcycle> Bike_;
  engine::Ref<ShopCharacters> Rider;
  engine::Ref<MainPanel> mainPanel;
  bool mOrR = true;
  int curBikeID = 0;
  int curRiderID = 0;
  engine::Ref<engine::GameObject> cam_Bike, cam_Rider;
  engine::Ref<engine::GameObject> bikeAttributePanel, riderAttributePanel;
  engine::Ref<engine::Slider> speedSlider, accelSlider, brakeSlider;
  engine::Ref<engine::Text> BikeValueText[3];
  engine::Ref<engine::Slider> healSlider, skillSlider, stableSlider;
  engine::Ref<engine::Text> valueText[3];

  void GetSkin();
  void Decline();
  void TryOnce();
  void LoadGameScene();
  void LoadScene();
  void changeBikeValue(int bikeId);
  void changeRiderValue(int riderId);

  // The item being offered: a bike (true) or a rider, and its display number (0: none).
  int OfferedNumber() const { return mOrR ? curBikeID : curRiderID; }

  // A trial ride ends when the menu comes back: the stored choice is ridden again.
  static void EndTrialRide();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void PickItem();
  bool leaving_ = false;
};
