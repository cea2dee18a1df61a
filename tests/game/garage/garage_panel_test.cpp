// The bike and rider panels in the built menu: what they show on opening and browsing,
// buying with enough and too few coins, leaving, and the menu camera's sway.
#include "../menus/ui_fixture.h"

#include "content/scenes/scenes.h"
#include "engine/render/animator.h"
#include "engine/ui/text.h"
#include "game/garage/driver_panel.h"
#include "game/garage/garage_panel.h"
#include "game/garage/shop_models.h"
#include "game/menus/main_camera_control.h"
#include "game/flow/main_root.h"

#include <string>

namespace {

using engine::GameObject;

class GaragePanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BootServices();
  }
  void OpenMenu() {
    content::scenes::RegisterSceneTemplates();
    ASSERT_NE(Instantiate(MainRoot::kMenuTemplate), nullptr);
    Frames(2);
  }
  void OpenGarage() {
    OpenMenu();
    Tap("Canvas/MainPanel/GarageBtn");
    Frames(20);
    garage = Get<GaragePanel>("Canvas/GaragePanel");
    ASSERT_NE(garage, nullptr);
  }
  static bool On(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  static std::string TextAt(const std::string& path) {
    auto* t = Get<engine::Text>(path);
    return t ? t->text : "<none>";
  }
  // The bike model the showroom shows (1 to 5), 0 for none.
  static int ShownBike() {
    int shown = 0;
    for (int n = 1; n <= 5; ++n) {
      if (On("Showroom/TurntableRoot/ShopMotorcycle/Bike" + std::to_string(n))) shown = shown ? -1 : n;
    }
    return shown;
  }
  GaragePanel* garage = nullptr;
};

TEST_F(GaragePanelTest, OpensOnTheChosenBikeWithItsBars) {
  GlobalValuesManager::choseBike = 2;
  store->SetInt("UnlockBike3", 1);
  OpenGarage();
  EXPECT_EQ(garage->showBikeIndex, 3);
  EXPECT_TRUE(On("Canvas/GaragePanel/Cells/Cell3/ChoseLight"));
  EXPECT_FALSE(On("Canvas/GaragePanel/Cells/Cell1/ChoseLight"));
  EXPECT_TRUE(On("Canvas/GaragePanel/Cells/Cell3/CurrentSkin"));
  EXPECT_EQ(ShownBike(), 3);
  const std::string bars = "Canvas/GaragePanel/Attributes/";
  EXPECT_EQ(TextAt(bars + "Value0/Text"), "80");
  EXPECT_EQ(TextAt(bars + "Value1/Text"), "60");
  EXPECT_EQ(TextAt(bars + "Value2/Text"), "60");
  EXPECT_TRUE(On("Canvas/GaragePanel/InUse"));
  EXPECT_FALSE(On("Canvas/GaragePanel/BuyBtn"));
}

// Showing a locked bike keeps the chosen one; leaving puts the chosen one back on show.
TEST_F(GaragePanelTest, BrowsingALockedBikeKeepsTheChoiceAndLeavingShowsTheChosenOneAgain) {
  OpenGarage();
  Tap("Canvas/GaragePanel/Cells/Cell5");
  EXPECT_EQ(garage->showBikeIndex, 5);
  EXPECT_EQ(ShownBike(), 5);
  EXPECT_EQ(GlobalValuesManager::choseBike, 0);
  EXPECT_TRUE(On("Canvas/GaragePanel/BuyBtn"));
  EXPECT_FALSE(On("Canvas/GaragePanel/SpinBtn"));
  EXPECT_EQ(TextAt("Canvas/GaragePanel/BuyBtn/Caption/Price"), "99999");
  // Bike 4 is won on the wheel: no price, the wheel's button.
  Tap("Canvas/GaragePanel/PrevBtn");
  EXPECT_EQ(garage->showBikeIndex, 4);
  EXPECT_TRUE(On("Canvas/GaragePanel/SpinBtn"));
  EXPECT_FALSE(On("Canvas/GaragePanel/BuyBtn"));
  // Round the five.
  Tap("Canvas/GaragePanel/NextBtn");
  Tap("Canvas/GaragePanel/NextBtn");
  EXPECT_EQ(garage->showBikeIndex, 1);
  Tap("Canvas/GaragePanel/Cells/Cell5");

  Tap("Canvas/GaragePanel/BackBtn");
  Seconds(0.5);
  EXPECT_FALSE(On("Canvas/GaragePanel"));
  EXPECT_TRUE(On("Canvas/MainPanel"));
  EXPECT_EQ(ShownBike(), 1);
  EXPECT_TRUE(On("Showroom/ShopCharacters"));
  EXPECT_EQ(GlobalValuesManager::choseBike, 0);
}

// The balance drops at once; the number shown counts down to it over a second.
TEST_F(GaragePanelTest, BuyingCountsTheCoinsDownWhileTheBalanceIsAlreadyReduced) {
  GlobalValuesManager::coin = 99999;
  OpenGarage();
  Tap("Canvas/GaragePanel/Cells/Cell5");
  Tap("Canvas/GaragePanel/BuyBtn");
  EXPECT_EQ(GlobalValuesManager::coin, 0);
  EXPECT_EQ(store->GetInt("Coin"), 0);
  EXPECT_EQ(store->GetInt("UnlockBike5"), 1);
  EXPECT_EQ(GlobalValuesManager::choseBike, 4);
  Seconds(0.5);
  const int shown = std::stoi(TextAt("Canvas/GaragePanel/CoinBar/CoinText/Text"));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 99999);
  Seconds(0.6);
  EXPECT_EQ(TextAt("Canvas/GaragePanel/CoinBar/CoinText/Text"), "0");
  EXPECT_TRUE(On("Canvas/GaragePanel/Cells/Cell5/GouHao"));
  EXPECT_FALSE(On("Canvas/GaragePanel/Cells/Cell5/Lock"));
  EXPECT_TRUE(On("Canvas/GaragePanel/InUse"));
}

// One coin short: the coin text shakes for half a second and the add-coins panel offers the
// video; its 3000 arrive 1.5 s after the video, and then the purchase goes through.
TEST_F(GaragePanelTest, TooFewCoinsShakeTheCounterAndOfferTheVideo) {
  GlobalValuesManager::coin = 97000;
  OpenGarage();
  Tap("Canvas/GaragePanel/Cells/Cell5");
  Tap("Canvas/GaragePanel/BuyBtn");
  EXPECT_EQ(GlobalValuesManager::coin, 97000);
  EXPECT_EQ(store->GetInt("UnlockBike5"), 0);
  auto* ani = Get<engine::Animator>("Canvas/GaragePanel/CoinBar/CoinText/Text");
  ASSERT_NE(ani, nullptr);
  EXPECT_TRUE(ani->GetBool("NotEnough"));
  Seconds(0.6);
  EXPECT_FALSE(ani->GetBool("NotEnough"));
  EXPECT_TRUE(On("Canvas/AddCoinPanel"));

  Tap("Canvas/AddCoinPanel/Card/GetCoinBtn");
  Seconds(0.5);
  EXPECT_FALSE(On("Canvas/AddCoinPanel"));
  EXPECT_EQ(GlobalValuesManager::coin, 97000);
  Seconds(1.2);
  EXPECT_EQ(GlobalValuesManager::coin, 100000);
  Tap("Canvas/GaragePanel/BuyBtn");
  EXPECT_EQ(GlobalValuesManager::coin, 1);
  EXPECT_EQ(store->GetInt("UnlockBike5"), 1);
}

TEST_F(GaragePanelTest, RiderThreeCostsWhatItsLabelSays) {
  GlobalValuesManager::coin = 70000;
  OpenMenu();
  Tap("Canvas/MainPanel/DriverBtn");
  Frames(20);
  EXPECT_EQ(TextAt("Canvas/DriverPanel/Cells/Cell3/Price/Text"), "70000");
  Tap("Canvas/DriverPanel/Cells/Cell3");
  EXPECT_EQ(TextAt("Canvas/DriverPanel/BuyBtn/Caption/Price"), "70000");
  Tap("Canvas/DriverPanel/BuyBtn");
  EXPECT_EQ(GlobalValuesManager::coin, 0);
  EXPECT_EQ(GlobalValuesManager::choseCharacter, 2);
  EXPECT_EQ(store->GetInt("ChoseCharacter"), 2);
  const std::string bars = "Canvas/DriverPanel/Attributes/";
  EXPECT_EQ(TextAt(bars + "Value0/Text"), "40");
  EXPECT_EQ(TextAt(bars + "Value1/Text"), "60");
  EXPECT_EQ(TextAt(bars + "Value2/Text"), "60");
}

// At rest the camera sways about the showroom's centre between yaw 290° and 315°, both
// ways, and never leaves that band.
TEST_F(GaragePanelTest, TheMenuCameraSwaysBetweenItsTwoYaws) {
  OpenMenu();
  auto* cam = Get<MainCameraControl>("MenuCamera");
  ASSERT_NE(cam, nullptr);
  float low = 360.0f, high = 0.0f;
  bool turnedLeft = false, turnedRight = false;
  for (int i = 0; i < 60 * 40; ++i) {
    const bool before = cam->rotateLeft;
    Frames(1);
    const float yaw = cam->transform().eulerAngles().y;
    low = std::min(low, yaw);
    high = std::max(high, yaw);
    if (before != cam->rotateLeft) (cam->rotateLeft ? turnedLeft : turnedRight) = true;
  }
  EXPECT_GE(low, 289.0f);
  EXPECT_LE(high, 316.0f);
  EXPECT_LT(low, 291.0f);
  EXPECT_GT(high, 314.0f);
  EXPECT_TRUE(turnedLeft);
  EXPECT_TRUE(turnedRight);
}

}  // namespace
