/*
 * Runs the add-coins panel, with plain closing and the video request sharing one guarded way out.
 */
#include "game/garage/coin_offer_panel.h"

#include "engine/core/game_object.h"
#include "game/audio/music_manager.h"
#include "game/garage/shop_panel.h"

void CoinOfferPanel::OnEnable() {
  // The flag stays set after a close, so without this a reopened panel would ignore its buttons.
  closing_ = false;
  OpenPanel();
}

void CoinOfferPanel::Close() { SlideOut(false); }

void CoinOfferPanel::WatchVideo() { SlideOut(true); }

void CoinOfferPanel::SlideOut(bool thenVideo) {
  if (closing_) return;
  closing_ = true;
  if (thenVideo) {
    // The shop's own button plays the click.
    if (ShopPanel* shop = opener.Get()) shop->GetCoinBtnClick();
  } else if (MusicManager* m = MusicManager::instance.Get()) {
    m->PlayClickSound();
  }
  ClosePanel([this] { gameObject().SetActive(false); });
}
