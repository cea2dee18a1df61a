#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

class ShopPanel;

// The garage's add-coins panel ("AddCoinPanel"): it says the coins are too few for the item
// and offers the video's 3000. It slides in over the shop that opened it and out again.
class CoinOfferPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  // The shop whose purchase fell short; the video's coins go through it.
  engine::Ref<ShopPanel> opener;

  void Close();
  // Closes, then asks the shop for the video.
  void WatchVideo();
  void OnCancel() override { Close(); }

 protected:
  void OnEnable() override;

 private:
  void SlideOut(bool thenVideo);
  bool closing_ = false;
};
