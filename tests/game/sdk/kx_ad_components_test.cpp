// bannerad and insterad: a scene asks for a banner or an interstitial by switching an
// object on, and a banner goes again when the object goes off.
#include <gtest/gtest.h>

#include "ad_fixture.h"
#include "engine/core/game_object.h"
#include "game/sdk/kx_widgets.h"

namespace {

using AdComponentsTest = AdTest;

TEST_F(AdComponentsTest, ActivationAsksForTheAdsAndDeactivationHidesTheBanner) {
  KxUtils::adManager = nullptr;
  Start(KxJson{{"interstitial_show_interval_time", 0}});
  engine::GameObject* go = engine::GameObject::Create("Ads");
  go->SetActive(false);
  go->AddComponent<bannerad>()->pos = KxAdLocation::Home;
  go->AddComponent<insterad>()->pos = KxAdLocation::Over;
  EXPECT_EQ(host->Count("showBanner"), 0) << "nothing while the object is off";
  go->SetActive(true);
  EXPECT_EQ(host->Count("showBanner"), 1);
  EXPECT_EQ(host->Count("showInterstitial"), 1);
  go->SetActive(false);
  EXPECT_EQ(host->Count("hideBanner"), 1);
  EXPECT_EQ(host->Count("showInterstitial"), 1) << "an interstitial is not taken back";
}

TEST_F(AdComponentsTest, WithTheServicesOffTheyAskForNothingAndNothingBreaks) {
  KxUtils::adManager = std::make_shared<KxAdManager>();
  engine::GameObject* go = engine::GameObject::Create("Ads");
  go->AddComponent<bannerad>()->pos = KxAdLocation::Home;
  go->AddComponent<insterad>()->pos = KxAdLocation::Over;
  go->SetActive(false);
  EXPECT_TRUE(host->calls.empty());
}

}  // namespace
