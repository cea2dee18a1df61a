/*
 * Offers a locked bike or rider before a level and then starts that level. OnEnable chooses the
 * kind and, after a short delay, PickItem draws the item and shows its model and bars. GetSkin,
 * TryOnce and a plain refusal all leave through Decline, where leaving_ lets only the first call
 * queue the level. A trial changes the choice in memory alone, and the file-wide trialRide flag
 * makes the next Awake read the stored choice back.
 */
#include "game/daily/skin_trial_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/garage/garage_items.h"
#include "game/garage/shop_models.h"
#include "game/menus/main_panel.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/tarn_tools.h"

#include <vector>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

// Kept outside the panel object, so it is still set when a new panel wakes after the ride.
bool trialRide = false;

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

void ShowBars(const garage::Attributes& a, engine::Slider* s0, engine::Slider* s1, engine::Slider* s2,
              const engine::Ref<engine::Text> (&texts)[3]) {
  const float v[3] = {a.first, a.second, a.third};
  engine::Slider* s[3] = {s0, s1, s2};
  for (int k = 0; k < 3; ++k) {
    // Set without notifying, so filling the bars does not run the sliders' change handlers. A
    // missing slider or text is skipped on its own and the others are still filled.
    if (s[k]) s[k]->SetValueWithoutNotify(v[k]);
    if (engine::Text* t = texts[k].Get()) t->text = garage::AttributeText(v[k]);
  }
}

}  // namespace

SkinTrialPanel::SkinTrialPanel() {
  enter = AniDir::Up;
  exit = AniDir::Up;
}

void SkinTrialPanel::EndTrialRide() {
  // Without a trial behind it the choice in memory is left alone, so calling this at every Awake
  // does no harm.
  if (!trialRide) return;
  trialRide = false;
  GVM::choseBike = engine::PlayerPrefs::GetInt("ChoseBike", 0);
  GVM::choseCharacter = engine::PlayerPrefs::GetInt("ChoseCharacter", 0);
  engine::Log::Info("SkinTrialPanel: the trial ride is over; the player's own bike and rider are back");
}

void SkinTrialPanel::Awake() {
  PanelUILayer::Awake();
  // The menu is back: whatever was tried rode its level.
  EndTrialRide();
  if (!mainPanel.Get()) mainPanel = engine::FindObjectOfType<MainPanel>(true);
  if (!Bike_.Get()) Bike_ = engine::FindObjectOfType<ShopMotorcycle>(true);
  if (!Rider.Get()) Rider = engine::FindObjectOfType<ShopCharacters>(true);
  if (MainPanel* m = mainPanel.Get()) {
    if (!cam_Bike.Get()) cam_Bike = m->cam_Bike;
    if (!cam_Rider.Get()) cam_Rider = m->cam_Rider;
  }
}

void SkinTrialPanel::OnEnable() {
  leaving_ = false;
  // 0 means no item is offered. Until PickItem has run, GetSkin therefore grants nothing and
  // TryOnce leaves the choice as it is.
  curBikeID = 0;
  curRiderID = 0;
  OpenPanel();
  for (auto* o : {&rider_img, &moto_img, &moto_bgimg, &rider_bgimg, &bikeAttributePanel, &riderAttributePanel}) {
    SetActive(*o, false);
  }
  const int level = GVM::currentLevel;
  // With a chance of 3, level 6 offers a bike and level 7 a rider. A chance of 0 gives a rider,
  // and the test before the remainder avoids dividing by zero.
  mOrR = GVM::shinTrialOpenChance != 0 && level % GVM::shinTrialOpenChance == 0;
  if (GVM::GetUnlockBike() == -1) mOrR = false;
  // Comes second and so wins when both calls return -1: the kind is then bike.
  if (GVM::GetUnlockCharacter() == -1) mOrR = true;
  if (ShopMotorcycle* b = Bike_.Get()) b->HideAllBike();
  if (ShopCharacters* r = Rider.Get()) r->HideAllDriver();
  SetActive(cam_Bike, mOrR);
  SetActive(cam_Rider, !mOrR);
  const engine::Ref<SkinTrialPanel> self(this);
  TarnTools::DelayTo(
      [self] {
        if (SkinTrialPanel* p = self.Get()) p->PickItem();
      },
      0.1f, this);
}

void SkinTrialPanel::PickItem() {
  const garage::Item item = mOrR ? garage::Item::Bike : garage::Item::Rider;
  std::vector<int> locked;
  // Starts at 2, so item 1 is not offered even if it counts as not owned.
  for (int n = 2; n <= garage::kItemCount; ++n) {
    if (!garage::Owns(item, n)) locked.push_back(n);
  }
  // Nothing of this kind is locked: the panel shows no item, its buttons still lead on.
  if (locked.empty()) return;
  // One draw among the locked ones: the same as drawing 2 to 5 until a locked one comes.
  const int n = locked[engine::Random::Range(0, static_cast<int>(locked.size()))];
  if (mOrR) {
    SetActive(moto_img, true);
    SetActive(moto_bgimg, true);
    if (ShopMotorcycle* b = Bike_.Get()) b->ChangeBike(n);
    curBikeID = n;
    SetActive(bikeAttributePanel, true);
    changeBikeValue(n);
  } else {
    SetActive(rider_img, true);
    SetActive(rider_bgimg, true);
    if (ShopCharacters* r = Rider.Get()) r->ChangeDriver(n);
    curRiderID = n;
    SetActive(riderAttributePanel, true);
    changeRiderValue(n);
  }
  engine::Trace::Event("skin_offer", {{"kind", mOrR ? "bike" : "rider"}, {"number", n}, {"level", GVM::currentLevel}});
}

void SkinTrialPanel::changeBikeValue(int bikeId) {
  garage::Attributes a;
  // For a number without attributes the bars keep what they showed before.
  if (!garage::AttributesOf(garage::Item::Bike, bikeId, a)) return;
  ShowBars(a, speedSlider.Get(), accelSlider.Get(), brakeSlider.Get(), BikeValueText);
}

void SkinTrialPanel::changeRiderValue(int riderId) {
  garage::Attributes a;
  if (!garage::AttributesOf(garage::Item::Rider, riderId, a)) return;
  ShowBars(a, healSlider.Get(), skillSlider.Get(), stableSlider.Get(), valueText);
}

void SkinTrialPanel::GetSkin() {
  if (leaving_) return;
  Click();
  const engine::Ref<SkinTrialPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        SkinTrialPanel* p = self.Get();
        if (!p) return;
        const garage::Item item = p->mOrR ? garage::Item::Bike : garage::Item::Rider;
        // Read when the video ends, not when it starts. The grant must come before Decline, which
        // shows the chosen models and queues the level.
        const int n = p->OfferedNumber();
        // Owned and chosen in one commit, as a purchase is: the level starts on it.
        const bool granted = n > 0 && garage::Grant(item, n);
        engine::Trace::Event("skin_unlocked", {{"kind", p->mOrR ? "bike" : "rider"}, {"number", n}, {"granted", granted}});
        // If the player declined while the video was pending, the item is still granted, and
        // leaving_ makes this call return without queuing a second level.
        p->Decline();
      },
      [self](const std::string& message) {
        KxUtils::showMsg(message);
        engine::Trace::Event("skin_video_failed", {{"message", message}});
        // A failed video also leads on to the level, without a grant.
        if (SkinTrialPanel* p = self.Get()) p->Decline();
      }));
}

void SkinTrialPanel::TryOnce() {
  if (leaving_) return;
  const int n = OfferedNumber();
  if (n > 0) {
    // In memory only: the store keeps the player's own choice, which the menu puts back.
    (mOrR ? GVM::choseBike : GVM::choseCharacter) = n - 1;
    trialRide = true;
    engine::Trace::Event("skin_trial_ride", {{"kind", mOrR ? "bike" : "rider"}, {"number", n}});
  }
  // Both choices are copied, as only one of them is the trial's, and written back after Decline,
  // so the ride does not depend on what the model calls there do to them.
  const int bike = GVM::choseBike;
  const int rider = GVM::choseCharacter;
  Decline();
  // Decline shows the stored models again; the trial's choice stands for the ride.
  GVM::choseBike = bike;
  GVM::choseCharacter = rider;
}

void SkinTrialPanel::Decline() {
  if (leaving_) return;
  // Set before anything else happens, so a second button press or a late video callback stops at
  // the test above.
  leaving_ = true;
  Click();
  if (ShopMotorcycle* b = Bike_.Get()) b->ChangeBike(GVM::choseBike + 1);
  if (ShopCharacters* r = Rider.Get()) r->ChangeDriver(GVM::choseCharacter + 1);
  const engine::Ref<SkinTrialPanel> self(this);
  ClosePanel([self] {
    SkinTrialPanel* p = self.Get();
    if (!p) return;
    SetActive(p->cam_Bike, false);
    SetActive(p->cam_Rider, false);
    SetActive(p->bikeAttributePanel, false);
    SetActive(p->riderAttributePanel, false);
    p->gameObject().SetActive(false);
    GVM::skinTrialOpen = false;
  });
  // Queued at once rather than from ClosePanel's callback, so the level starts even if that
  // callback does not come.
  LoadGameScene();
}

void SkinTrialPanel::LoadGameScene() {
  // The menu reference is copied, so the delayed call does not touch this panel.
  const engine::Ref<MainPanel> menu = mainPanel;
  // On the menu's object: this panel is switched off before the level starts.
  TarnTools::DelayTo(
      [menu] {
        GVM::skinTrialOpen = false;
        if (MainPanel* m = menu.Get()) m->LoadScene();
      },
      0.5f, menu.Get());
}

// The direct way to the level: no delay, and the panel is neither closed nor are its models
// changed.
void SkinTrialPanel::LoadScene() {
  GVM::skinTrialOpen = false;
  if (MainPanel* m = mainPanel.Get()) m->LoadScene();
}
