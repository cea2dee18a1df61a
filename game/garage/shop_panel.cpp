/*
 * Runs a shop panel from opening to leaving, with the purchase in between. Opening browses the
 * chosen item's cell; from then on shownIndex, which the cells write, tells Buy what to sell.
 * Garage rules decide and store a purchase, and this code only turns the result into text, shake,
 * notice or offer. Leaving, the wheel and the video finish in later callbacks, which hold a Ref to
 * the panel and give up if it is gone by then.
 */
#include "game/garage/shop_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/color.h"
#include "game/audio/music_manager.h"
#include "game/garage/coin_offer_panel.h"
#include "game/garage/shop_cell.h"
#include "game/menus/coin_count.h"
#include "game/menus/main_camera_control.h"
#include "game/menus/main_panel.h"
#include "game/menus/msg_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/tarn_tools.h"
#include "game/texts/texts.h"

#include <cmath>
#include <string>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

const char* KindName(garage::Item item) { return item == garage::Item::Bike ? "bike" : "rider"; }

}  // namespace

void ShopPanel::Awake() {
  PanelUILayer::Awake();
  if (!mainPanel.Get()) mainPanel = engine::FindObjectOfType<MainPanel>(true);
  // GetCoinBtnClick invokes AddCoin by this name, so the two strings have to stay the same.
  RegisterMethod("AddCoin", [this] { AddCoin(); });
}

void ShopPanel::OnEnable() {
  // BackBtnClick sets the flag and leaves it set; without this line a reopened panel could not be
  // left again.
  leaving_ = false;
  OpenPanel();
  // Opening starts from the chosen item, not from a locked one that was being looked at when the
  // panel last closed.
  shownIndex = garage::ChosenNumber(item_);
  if (engine::Text* t = cointxt.Get()) t->text = std::to_string(GVM::coin);
  if (ShopCell* cell = Cell(shownIndex)) cell->Browse();
}

void ShopPanel::Update() {
  // The shake of "too few coins" runs for its half second and stops.
  if (notEnoughUntil_ >= 0.0f && engine::Time::unscaledTime() >= notEnoughUntil_) {
    notEnoughUntil_ = -1.0f;
    if (engine::Animator* a = coinTxt_Ani.Get()) a->SetBool("NotEnough", false);
  }
  // While it runs the balance turns red and jitters sideways.
  engine::Text* t = cointxt.Get();
  engine::Animator* a = coinTxt_Ani.Get();
  if (!t || !a) return;
  // The animator's flag is the one source for both effects, so when the timer above clears it, the
  // same frame puts colour and position back.
  const bool shaking = a->GetBool("NotEnough");
  t->color = shaking ? engine::ColorFromHex(0xFF5A4A) : engine::Color(1.0f);
  if (auto* r = t->GetComponent<engine::RectTransform>()) {
    r->anchoredPosition.x = shaking ? 10.0f * std::sin(engine::Time::unscaledTime() * 50.0f) : 0.0f;
  }
}

void ShopPanel::BackBtnClick() { BackBtnClick(nullptr); }

void ShopPanel::BackBtnClick(std::function<void()> callback) {
  // A second press during the slide is dropped together with its callback, so the menu is brought
  // back once per visit.
  if (leaving_) return;
  leaving_ = true;
  ClosePanel();
  const engine::Ref<ShopPanel> self(this);
  // Half way through the slide the menu comes back; the rest of the slide is hidden by it.
  TarnTools::DelayTo(
      [self, callback = std::move(callback)] {
        ShopPanel* p = self.Get();
        if (!p) return;
        Click();
        const int chosen = garage::ChosenNumber(p->item_);
        // Browsing a locked item changes the model but not the choice. With rider 2 chosen and 4
        // on show, model 2 is put back before the menu appears.
        if (p->shownIndex != chosen) p->ShowModel(chosen);
        if (MainCameraControl* cam = p->mainCameraControl.Get()) cam->MoveBack();
        if (engine::GameObject* o = p->otherModels.Get()) o->SetActive(true);
        if (engine::GameObject* m = p->MainPanel_.Get()) m->SetActive(true);
        // The callback comes last, when the menu is already on and this panel off; SpinBtn counts
        // on that to press the menu's wheel button.
        p->gameObject().SetActive(false);
        if (callback) callback();
      },
      duration * 0.5f);
}

void ShopPanel::PlayBtnClick() {
  if (MainPanel* m = mainPanel.Get()) m->PlayClick();
}

void ShopPanel::SetBtnClick() {
  Click();
  if (engine::GameObject* p = setPanel.Get()) p->SetActive(true);
}

void ShopPanel::PlayBtnClickSound() { Click(); }

void ShopPanel::Buy() {
  Click();
  // The price is worked out afresh from the item on show, because both the coin test and the later
  // countdown use currentPrice.
  if (shownIndex >= 2 && shownIndex <= garage::kItemCount) currentPrice = garage::PurchaseCharge(item_, shownIndex);
  if (GVM::coin < currentPrice) {
    if (engine::Animator* a = coinTxt_Ani.Get()) a->SetBool("NotEnough", true);
    // Unscaled time keeps the half second running even while game time is slowed or stopped;
    // Update compares against the same clock.
    notEnoughUntil_ = static_cast<float>(engine::Time::unscaledTime()) + 0.5f;
    if (engine::GameObject* p = AddCoinPanel.Get()) {
      // The opener is set before the offer is switched on, so it is already there when the offer's
      // own start-up code runs.
      if (CoinOfferPanel* offer = p->GetComponent<CoinOfferPanel>()) offer->opener = this;
      p->SetActive(true);
    }
    engine::Trace::Event("shop_refused", {{"item", KindName(item_)}, {"number", shownIndex}, {"coins", GVM::coin}});
    return;
  }
  switch (garage::Buy(item_, shownIndex)) {
    case garage::BuyResult::Bought:
      RefreshCoin(currentPrice, 0.0f);
      // ShowOwned changes the cell's look; Browse then finds the item owned, hides the buy button
      // and puts up the chosen mark.
      if (ShopCell* cell = Cell(shownIndex)) {
        cell->ShowOwned();
        cell->Browse();
      }
      engine::Trace::Event("shop_bought",
                           {{"item", KindName(item_)}, {"number", shownIndex}, {"coins", GVM::coin}});
      break;
    case garage::BuyResult::StoreRefused:
      if (MsgPanel* msg = noticePanel.Get()) {
        GVM::rewardStr = Texts::Get("garage.store_failed");
        // Off and on again, so that a notice still up from an earlier refusal starts anew. The
        // text is set first, ready for that start.
        msg->gameObject().SetActive(false);
        msg->gameObject().SetActive(true);
      }
      break;
    // Nothing was charged or given in these cases, so the panel stays as it is. Too few coins has
    // normally been answered above already.
    case garage::BuyResult::NotEnoughCoins:
    case garage::BuyResult::AlreadyOwned:
    case garage::BuyResult::NotForSale:
      break;
  }
}

void ShopPanel::RefreshCoin(int cionNum, float duration) {
  engine::Text* t = cointxt.Get();
  if (!t) return;
  // Runs after the balance has dropped. With 5000 coins and a price of 3000, GVM::coin is already
  // 2000, so adding cionNum hands Shown the old 5000.
  coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin + cionNum) - cionNum, 1.0f, duration);
}

void ShopPanel::SpinBtn() {
  const engine::Ref<ShopPanel> self(this);
  BackBtnClick([self] {
    ShopPanel* p = self.Get();
    if (!p) return;
    if (engine::GameObject* o = p->otherModels.Get()) o->SetActive(true);
    if (MainPanel* m = p->mainPanel.Get()) m->SpinBtnClick();
  });
}

void ShopPanel::GetCoinBtnClick() {
  Click();
  const engine::Ref<ShopPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        ShopPanel* p = self.Get();
        if (!p) return;
        p->ShowUI_CoinTween();
        // Coins are added only on this success path, and after a delay that lets the coin
        // animation started above run first.
        p->Invoke("AddCoin", MainPanel::kVideoCoinDelay);
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void ShopPanel::AddCoin() {
  GVM::AddCoin(kVideoCoins);
  MainPanel::OnCoinChange.Invoke();
  if (engine::Text* t = cointxt.Get()) coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin) + kVideoCoins, 1.0f);
}

void ShopPanel::ShowUI_CoinTween() {
  if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
    UI_CoinTween = engine::Instantiate(*templ, transform().parent());
  }
}

void ShopPanel::SwitchPanel() {
  Click();
  // This kind's models are hidden and their object switched off, so coming back runs its OnEnable,
  // which shows the chosen item even if a locked one was on show before.
  HideModels();
  if (engine::GameObject* own = ModelsObject()) own->SetActive(false);
  if (engine::GameObject* o = otherModels.Get()) o->SetActive(true);
  CameraToOther();
  // This panel goes off before the other comes on, so the two are not active together.
  gameObject().SetActive(false);
  if (engine::GameObject* p = otherPanel.Get()) p->SetActive(true);
}

void ShopPanel::UnlockItem(int n) {
  ShopCell* cell = Cell(n);
  if (!cell) return;
  cell->UnlockSkin();
  // Runs even if the grant was refused: the item is then shown as still locked, and the choice
  // does not move.
  cell->Browse();
}
