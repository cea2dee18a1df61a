/*
 * Keeps one shop cell in step with what the player owns, is looking at and has chosen. OnEnable
 * draws the owned or locked look, while Update follows the panel's shownIndex and the stored
 * choice. Browse is the centre: it moves the panel to this item, and Prev and Next go through it
 * on the neighbouring cell, so that model, buttons and choice change together.
 */
#include "game/garage/shop_cell.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/garage/shop_panel.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* g = ref.Get()) g->SetActive(on);
}

}  // namespace

void ShopCell::OnEnable() {
  if (!ChoseLight.Get()) return;
  const bool owned = garage::Owns(item_, skinIndex);
  Show(Lock, !owned);
  Show(Mask, !owned);
  // Item 1 is owned from the start, so it carries no tick.
  Show(GouHao, owned && skinIndex != 1);
  // The price tag shows only on the items sold for coins; the wheel's items carry the
  // wheel's mark instead.
  const bool forSale = !owned && !garage::IsWheelItem(skinIndex);
  Show(CoinImg, forSale);
  if (engine::Text* t = PriceTxt.Get()) {
    t->gameObject().SetActive(forSale);
    t->text = garage::PriceLabel(item_, skinIndex);
  }
}

void ShopCell::Update() {
  if (!ChoseLight.Get()) return;
  const ShopPanel* panel = Panel();
  Show(ChoseLight, panel && panel->shownIndex == skinIndex);
  if (currentSkin.Get()) {
    // The store holds the choice 0-based: a stored 2 means item 3. The fallback loses 1 and gains
    // it again, so a missing key ends as the record's own number.
    const int chosen = engine::PlayerPrefs::GetInt(garage::ChosenKey(item_), garage::ChosenNumber(item_) - 1) + 1;
    Show(currentSkin, chosen == skinIndex);
  }
}

void ShopCell::Browse() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  ShopPanel* panel = Panel();
  if (panel) panel->shownIndex = skinIndex;
  ShowModel(skinIndex);
  const bool owned = garage::Owns(item_, skinIndex);
  if (owned) {
    // Every branch sets both buttons, or one left on by the item browsed before would stay.
    Show(BuyBtn, false);
    Show(SpinBtn, false);
    garage::Choose(item_, skinIndex);
  } else if (garage::IsWheelItem(skinIndex)) {
    Show(SpinBtn, true);
    Show(BuyBtn, false);
  } else {
    Show(BuyBtn, true);
    Show(SpinBtn, false);
    price = garage::PurchaseCharge(item_, skinIndex);
    if (panel) {
      if (engine::Text* t = panel->buyPriceTxt.Get()) t->text = garage::PriceLabel(item_, skinIndex);
    }
  }
  if (panel) Show(panel->chosenMark, owned);
}

void ShopCell::Prev() {
  ShopPanel* panel = Panel();
  if (!panel) return;
  const int n = panel->shownIndex <= 1 ? garage::kItemCount : panel->shownIndex - 1;
  if (ShopCell* cell = panel->Cell(n)) cell->Browse();
}

void ShopCell::Next() {
  ShopPanel* panel = Panel();
  if (!panel) return;
  const int n = panel->shownIndex >= garage::kItemCount ? 1 : panel->shownIndex + 1;
  if (ShopCell* cell = panel->Cell(n)) cell->Browse();
}

void ShopCell::ShowOwned() {
  Show(SpinBtn, false);
  Show(Lock, false);
  Show(BuyBtn, false);
  Show(Mask, false);
  Show(GouHao, true);
  Show(CoinImg, false);
  if (engine::Text* t = PriceTxt.Get()) t->gameObject().SetActive(false);
}

void ShopCell::UnlockSkin() {
  // A refused grant leaves the cell's look alone, so it does not show as owned an item that was
  // not given.
  if (!garage::Grant(item_, skinIndex)) return;
  ShowOwned();
}
