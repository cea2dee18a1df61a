/*
 * Builds the two shops, for bikes and for riders, and the coin offer as trees of UI objects, each
 * left switched off once it is complete. Both shops share one layout, and the item kind picks the
 * component types, captions, colours and attribute bars. The panel component goes on first because
 * the cells, bars and click handlers all refer to it; as the widgets are made, the panel and its
 * cells are handed the labels, buttons and markers they work with. Clicks are passed on to methods
 * of the panel or cell, so the choice of what to buy, show or spin is not made here.
 */
#include "content/scenes/menu_templates.h"

#include "content/riders/bike_art.h"
#include "content/riders/rider_models.h"
#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/garage/attribute_panel.h"
#include "game/garage/bike_grid.h"
#include "game/garage/coin_offer_panel.h"
#include "game/garage/driver_grid.h"
#include "game/garage/driver_panel.h"
#include "game/garage/garage_items.h"
#include "game/garage/garage_panel.h"
#include "game/menus/msg_panel.h"

#include <string>

namespace content::scenes::menu {

namespace {

using content::ui::At;
using content::ui::CaptionStyle;
using content::ui::IconStyle;
using content::ui::Img;
using content::ui::PlainStyle;
using content::ui::RoundedImg;
using engine::ColorFromHex;
namespace palette = content::ui::palette;
namespace art = content::ui::art;

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Lets the compiler deduce T, so a lambda capture can turn a raw component pointer into a Ref
// without spelling out its type.
template <class T>
engine::Ref<T> RefOf(T* p) {
  return engine::Ref<T>(p);
}

// The coin balance: a dark pill with the coin and the number, top right.
engine::Text* CoinBar(engine::GameObject& parent) {
  // The top row is set out from the right edge with gaps of 30: this bar covers 60 to 460 units
  // from the edge, the video button 490 to 750 and the settings button 780 to 890. A change to one
  // width means moving the buttons to its left.
  engine::RectTransform* coins = At("CoinBar", parent, {1, 1}, {-60, -60}, {400, 110});
  ui::Panel(coins->gameObject(), ColorFromHex(0x17243F, 0.82f), 0.3f);
  engine::RectTransform* icon = ui::Rect("CoinIcon", coins->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0},
                                         {80, 80});
  Img(icon->gameObject(), art::Coin(), engine::Color(1.0f));
  // Stretched over the whole pill, then made 140 narrower and moved right by 50: of the 400 units
  // the number gets 120 to 380, clear of the coin, which covers 18 to 98.
  engine::RectTransform* amount = ui::Rect("CoinText", coins->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0},
                                           {-140, 0});
  // Only a starting text; the label is returned so that the panel can hold it as cointxt.
  return ui::Label(amount->gameObject(), "Text", "0", 60, engine::TextAnchor::MiddleRight, palette::kWhite, true,
                   false);
}

// One selection cell: a card with the item's picture in its colours and its number.
template <class Cell>
Cell* BuildCell(engine::GameObject& parent, garage::Item item, int n, glm::vec2 at, ShopPanel* panel) {
  // The cell type is a template argument so that bikes and riders share this layout; a Cell needs
  // skinIndex, Browse and the label and marker fields filled in below. Numbers start at 1, so the
  // names run from Cell1.
  const std::string name = "Cell" + std::to_string(n);
  // Made without a click handler, because the cell component that handles the click is added to
  // the button's own object afterwards. The listener is attached at the end of this function.
  engine::Button* b = content::ui::MakeButton(parent, name.c_str(), kCentre, at, {180.0f, 160.0f},
                                              PlainStyle(ColorFromHex(0xFFF8EC)), nullptr);
  engine::GameObject& go = b->gameObject();
  auto* cell = go.AddComponent<Cell>();
  cell->skinIndex = n;
  // The cell's n counts from 1 but both look tables count from 0, hence n - 1: cell 1 takes the
  // colour of look 0. The picture is one shared icon for each kind of item, so this tint is what
  // tells the items apart.
  const engine::Color tint = item == garage::Item::Bike ? riders::art::LookOf(n - 1).paint
                                                         : riders::RiderLookOf(n - 1).suit;
  engine::RectTransform* pic = At("Picture", go, kCentre, {0.0f, 12.0f}, {110.0f, 110.0f});
  Img(pic->gameObject(), item == garage::Item::Bike ? art::BikeIcon() : art::HelmetIcon(), tint);
  engine::RectTransform* num = At("Num", go, {0, 1}, {30.0f, -26.0f}, {50.0f, 44.0f});
  ui::Label(num->gameObject(), "Text", std::to_string(n), 34, engine::TextAnchor::MiddleCenter, palette::kInk, true,
            false);

  engine::RectTransform* price = At("Price", go, {0.5f, 0.0f}, {14.0f, 24.0f}, {120.0f, 40.0f});
  // The text is worked out once, while building; the cell keeps the label in PriceTxt, so it can
  // be changed afterwards.
  cell->PriceTxt = ui::Label(price->gameObject(), "Text", garage::PriceLabel(item, n), 30,
                             engine::TextAnchor::MiddleCenter, palette::kInk, true, false);
  engine::RectTransform* coin = At("CoinImg", go, {0.5f, 0.0f}, {-62.0f, 24.0f}, {36.0f, 36.0f});
  Img(coin->gameObject(), art::Coin(), engine::Color(1.0f));
  cell->CoinImg = &coin->gameObject();

  // The shade comes after the picture, number and price so that it dims them, and before the lock
  // and tick so that they stay bright. None of the markers from here down is switched off in this
  // function; the cell receives each one as a handle and they need setting before they mean
  // anything.
  engine::RectTransform* mask = content::ui::Fill("Mask", go);
  RoundedImg(mask->gameObject(), ColorFromHex(0x0B1020, 0.45f), 1.0f);
  cell->Mask = &mask->gameObject();
  engine::RectTransform* lock = At("Lock", go, {1, 1}, {-30.0f, -30.0f}, {52.0f, 52.0f});
  Img(lock->gameObject(), art::LockIcon(), ColorFromHex(0xF3F5FA));
  cell->Lock = &lock->gameObject();
  engine::RectTransform* tick = At("GouHao", go, {1, 0}, {-28.0f, 28.0f}, {48.0f, 48.0f});
  Img(tick->gameObject(), art::Disc(), palette::kGreen);
  // Hung under the green disc, so switching GouHao on or off takes the tick with it. The margin of
  // 9 on each side leaves 30 of the disc's 48 units for the icon.
  engine::RectTransform* tickIcon = content::ui::Fill("Icon", tick->gameObject(), 9.0f);
  Img(tickIcon->gameObject(), art::TickIcon(), palette::kWhite);
  cell->GouHao = &tick->gameObject();
  engine::RectTransform* inUse = At("CurrentSkin", go, {0.5f, 1.0f}, {0.0f, 6.0f}, {120.0f, 14.0f});
  RoundedImg(inUse->gameObject(), palette::kOrange, 0.4f);
  cell->currentSkin = &inUse->gameObject();
  // Painted on the first call and kept for the rest of the run. A static in a template exists once
  // per cell type, so the bike cells share one sprite and the rider cells another.
  static const auto frameSprite = [] {
    art::Painter painter(256);
    painter.RoundRectFrame({0.02f, 0.02f}, {0.98f, 0.98f}, 0.14f, 0.05f);
    return painter.Sprite();
  }();
  // The negative margin pushes the frame 12 units outside the card on each side. Cells stand 20
  // units apart, so 8 units remain before the next card; a larger margin would soon run into it.
  engine::RectTransform* light = content::ui::Fill("ChoseLight", go, -12.0f);
  Img(light->gameObject(), frameSprite, palette::kGold);
  cell->ChoseLight = &light->gameObject();
  (void)panel;
  // The handler keeps a Ref instead of the raw pointer and looks it up at click time, so a click
  // does nothing if the cell is gone.
  b->onClick.AddListener([c = RefOf(cell)] {
    if (Cell* x = c.Get()) x->Browse();
  });
  return cell;
}

// A bar with its caption and value.
engine::Slider* AttributeRow(engine::GameObject& card, int row, const char* key, engine::Color colour,
                             engine::Ref<engine::Text>& value) {
  // Rows are 92 units apart, going down from 90: rows 0, 1 and 2 get y = 90, -2 and -94. The
  // caption and value sit 24 above that line and the bar 16 below it, so row 2 has its caption at
  // -70 and its bar at -110, still inside the 340-unit card.
  const float y = 90.0f - 92.0f * static_cast<float>(row);
  engine::RectTransform* cap = At(("Caption" + std::to_string(row)).c_str(), card, kCentre, {-150.0f, y + 24.0f},
                                  {220.0f, 44.0f});
  // TextLabel is given a text key to look up, while Label takes the words to show as they are; the
  // value beside this caption is a plain number and so uses Label.
  ui::TextLabel(cap->gameObject(), "Text", key, 34, engine::TextAnchor::MiddleLeft, palette::kInk, true, false);
  engine::RectTransform* val = At(("Value" + std::to_string(row)).c_str(), card, kCentre, {200.0f, y + 24.0f},
                                  {100.0f, 44.0f});
  // Handed back through the reference parameter, since the return value is already taken by the
  // bar's slider.
  value = ui::Label(val->gameObject(), "Text", "0", 34, engine::TextAnchor::MiddleRight, palette::kInk, true, false);
  return ui::MakeProgressBar(card, ("Bar" + std::to_string(row)).c_str(), kCentre, {0.0f, y - 16.0f},
                             {460.0f, 34.0f}, ColorFromHex(0x1B2233, 0.15f), colour);
}

}  // namespace

// Returns the finished panel through its shared base type, with its object inactive. The steps
// depend on each other: the panel component, then the cells, then the offer buttons, and last the
// loop that gives those buttons to the cells.
ShopPanel* BuildShopPanel(engine::GameObject& canvas, garage::Item item) {
  const bool bikes = item == garage::Item::Bike;
  engine::RectTransform* root = content::ui::Fill(bikes ? "GaragePanel" : "DriverPanel", canvas);
  engine::GameObject& go = root->gameObject();
  // All three point at one component. panel serves the code common to both shops, and exactly one
  // of the other two is set, so a test of driverPanel further down means the rider shop.
  ShopPanel* panel = nullptr;
  GaragePanel* garagePanel = nullptr;
  DriverPanel* driverPanel = nullptr;
  if (bikes) {
    panel = garagePanel = go.AddComponent<GaragePanel>();
  } else {
    panel = driverPanel = go.AddComponent<DriverPanel>();
  }
  panel->enter = AniDir::Right;
  panel->exit = AniDir::Right;
  const engine::Ref<ShopPanel> p(panel);
  // Turns a ShopPanel method without arguments into a click handler. The Ref and the method
  // pointer are captured by value, since the handler outlives this function, and the Ref is
  // checked on each click.
  auto on = [p](void (ShopPanel::*fn)()) {
    return [p, fn] {
      if (ShopPanel* q = p.Get()) (q->*fn)();
    };
  };

  content::ui::MakeButton(go, "BackBtn", {0, 1}, {70.0f, -60.0f}, {120.0f, 120.0f},
                          IconStyle(palette::kRed, art::BackIcon(), 70.0f, true), [p] {
                            if (ShopPanel* q = p.Get()) q->BackBtnClick();
                          });
  engine::RectTransform* title = At("Title", go, {0, 1}, {220.0f, -60.0f}, {620.0f, 120.0f});
  ui::TextLabel(title->gameObject(), "Text", bikes ? "garage.title" : "garage.riders_title", 84,
                engine::TextAnchor::MiddleLeft, palette::kWhite);

  panel->cointxt = CoinBar(go);
  auto* ani = panel->cointxt->gameObject().AddComponent<engine::Animator>();
  ani->AddState("Idle", 1.0f);
  ani->AddState("NotEnough", 0.5f);
  // The NotEnough flag drives both directions: true leads out of Idle and false leads back.
  // Whoever sets it must also clear it, or the balance does not return to Idle.
  ani->AddTransition("Idle", "NotEnough", "NotEnough", true);
  ani->AddTransition("NotEnough", "Idle", "NotEnough", false);
  // Keeps the animation running even when game time is stopped or slowed.
  ani->useUnscaledTime = true;
  panel->coinTxt_Ani = ani;
  engine::Button* video = content::ui::MakeButton(go, "GetCoinBtn", {1, 1}, {-490.0f, -60.0f}, {260.0f, 110.0f},
                                                  IconStyle(palette::kGreen, art::VideoIcon(), 64.0f),
                                                  on(&ShopPanel::GetCoinBtnClick));
  engine::RectTransform* plus = content::ui::CaptionBesideIcon(*video, -78.0f, 40.0f, 100.0f);
  // Fixed text, not read from the reward itself. The coin offer panel below shows the same figure,
  // so a changed reward means editing both labels.
  ui::Label(plus->gameObject(), "Text", "+3000", 44, engine::TextAnchor::MiddleCenter, palette::kWhite);
  content::ui::MakeButton(go, "SetBtn", {1, 1}, {-780.0f, -60.0f}, {110.0f, 110.0f},
                          IconStyle(ColorFromHex(0x17243F, 0.82f), art::GearIcon(), 76.0f, true),
                          on(&ShopPanel::SetBtnClick));

  // The attributes of the item shown, right of the model.
  engine::RectTransform* attrs = At("Attributes", go, {1, 0.5f}, {-60.0f, 95.0f}, {560.0f, 340.0f});
  ui::Panel(attrs->gameObject(), ColorFromHex(0xFFF8EC, 0.94f), 0.35f);
  engine::GameObject& a = attrs->gameObject();
  if (bikes) {
    auto* bars = a.AddComponent<AttributePanel>();
    bars->garagePanel = garagePanel;
    // The row number sets the position, and the valueText index must name the same attribute as
    // the slider, or a bar and its number would show different things.
    bars->speedSlider = AttributeRow(a, 0, "garage.speed", palette::kOrange, bars->valueText[0]);
    bars->accelSlider = AttributeRow(a, 1, "garage.accel", palette::kBlue, bars->valueText[1]);
    bars->brakeSlider = AttributeRow(a, 2, "garage.brake", palette::kGreen, bars->valueText[2]);
  } else {
    auto* bars = a.AddComponent<DriverAttributePanel>();
    bars->driverPanel = driverPanel;
    bars->healSlider = AttributeRow(a, 0, "garage.heal", palette::kRed, bars->valueText[0]);
    bars->skillSlider = AttributeRow(a, 1, "garage.skill", palette::kPurple, bars->valueText[1]);
    bars->stableSlider = AttributeRow(a, 2, "garage.stable", palette::kBlue, bars->valueText[2]);
  }

  // The five cells along the bottom, with arrows either side.
  engine::RectTransform* cells = At("Cells", go, {0.5f, 0.0f}, {-250.0f, 110.0f}, {1000.0f, 180.0f});
  // Cells are added in rising order, so item n ends up at index n - 1 of the panel's grid list.
  for (int n = 1; n <= garage::kItemCount; ++n) {
    // Subtracting 3 centres a row of five: the cells land at x = -400, -200, 0, 200 and 400. Each
    // is 180 wide, so the row reaches 490 either way inside its 1000-unit holder. Another item
    // count needs a new middle value and room between the arrows.
    const glm::vec2 at((static_cast<float>(n) - 3.0f) * 200.0f, 0.0f);
    if (bikes) {
      auto* c = BuildCell<BikeGrid>(cells->gameObject(), item, n, at, panel);
      c->garagePanel = garagePanel;
      garagePanel->bikeGridList.emplace_back(c);
    } else {
      auto* c = BuildCell<DriverGrid>(cells->gameObject(), item, n, at, panel);
      c->driverPanel = driverPanel;
      driverPanel->driverGridList.emplace_back(c);
    }
  }
  content::ui::MakeButton(go, "PrevBtn", {0.5f, 0.0f}, {-800.0f, 110.0f}, {90.0f, 130.0f},
                          IconStyle(palette::kBlue, art::ArrowLeftIcon(), 60.0f), [p] {
                            if (ShopPanel* q = p.Get()) {
                              // shownIndex is read at the click, so the step starts from the item
                              // on show at that moment; if the panel has no cell for it, nothing
                              // happens.
                              if (ShopCell* c = q->Cell(q->shownIndex)) c->Prev();
                            }
                          });
  content::ui::MakeButton(go, "NextBtn", {0.5f, 0.0f}, {300.0f, 110.0f}, {90.0f, 130.0f},
                          IconStyle(palette::kBlue, art::ArrowRightIcon(), 60.0f), [p] {
                            if (ShopPanel* q = p.Get()) {
                              if (ShopCell* c = q->Cell(q->shownIndex)) c->Next();
                            }
                          });

  // Bottom right: Play, and over it what the item shown offers.
  content::ui::MakeButton(go, "PlayBtn", {1, 0}, {-80.0f, 60.0f}, {440.0f, 160.0f},
                          CaptionStyle(ColorFromHex(0xFF7A2E), "menu.play", 84), on(&ShopPanel::PlayBtnClick));
  // The buy button, the spin button and the in-use mark all stand in this one spot, 30 units above
  // Play, whose top edge is at 60 + 160 = 220. They would cover each other if shown together, so
  // the panel gets a handle to each and has to keep at most one visible.
  engine::Button* buy = content::ui::MakeButton(go, "BuyBtn", {1, 0}, {-80.0f, 250.0f}, {440.0f, 140.0f},
                                                IconStyle(palette::kGreen, art::Coin(), 84.0f), on(&ShopPanel::Buy));
  engine::RectTransform* priceCap = content::ui::CaptionBesideIcon(*buy, -150.0f, 50.0f, 120.0f);
  // Starts empty because the price depends on which item is on show.
  panel->buyPriceTxt = ui::Label(priceCap->gameObject(), "Price", "", 60, engine::TextAnchor::MiddleCenter,
                                 palette::kWhite);
  panel->buyButton = &buy->gameObject();
  engine::Button* spin = content::ui::MakeButton(go, "SpinBtn", {1, 0}, {-80.0f, 250.0f}, {440.0f, 140.0f},
                                                 IconStyle(palette::kPurple, art::WheelIcon(), 84.0f),
                                                 on(&ShopPanel::SpinBtn));
  if (driverPanel) {
    // The button was wired to the ShopPanel method above. That listener has to go first, or one
    // click would run both handlers; the new one calls SpinBtn through the DriverPanel type.
    spin->onClick.RemoveAllListeners();
    spin->onClick.AddListener([d = RefOf(driverPanel)] {
      if (DriverPanel* q = d.Get()) q->SpinBtn();
    });
  }
  engine::RectTransform* spinCap = content::ui::CaptionBesideIcon(*spin, -150.0f, 50.0f, 120.0f);
  ui::TextLabel(spinCap->gameObject(), "Text", "garage.spin", 40, engine::TextAnchor::MiddleCenter, palette::kWhite);
  panel->spinButton = &spin->gameObject();
  engine::RectTransform* inUse = At("InUse", go, {1, 0}, {-80.0f, 250.0f}, {440.0f, 110.0f});
  ui::Panel(inUse->gameObject(), ColorFromHex(0x17243F, 0.82f), 0.3f);
  ui::TextLabel(inUse->gameObject(), "Text", "garage.in_use", 48, engine::TextAnchor::MiddleCenter, palette::kGold);
  panel->chosenMark = &inUse->gameObject();
  // A second pass over the cells, because they were built before these two buttons existed. Every
  // cell gets the same shared pair, not buttons of its own.
  for (int n = 1; n <= garage::kItemCount; ++n) {
    if (ShopCell* c = panel->Cell(n)) {
      c->BuyBtn = panel->buyButton;
      c->SpinBtn = panel->spinButton;
    }
  }

  // Across to the other shop.
  engine::Button* other = content::ui::MakeButton(
      go, "SwitchBtn", {0, 0}, {70.0f, 300.0f}, {330.0f, 130.0f},
      IconStyle(bikes ? palette::kPurple : palette::kBlue, bikes ? art::HelmetIcon() : art::BikeIcon(), 84.0f),
      on(&ShopPanel::SwitchPanel));
  engine::RectTransform* otherCap = content::ui::CaptionBesideIcon(*other, -100.0f, 50.0f, 120.0f);
  // The icon and caption name the shop this button leads to, so the bike shop shows the helmet and
  // the riders' text.
  ui::TextLabel(otherCap->gameObject(), "Text", bikes ? "menu.riders" : "menu.garage", 46,
                engine::TextAnchor::MiddleCenter, palette::kWhite);

  panel->noticePanel = BuildToast(go, "Notice");
  // Switched off only after everything is built and wired; the inactive object is what the caller
  // receives.
  go.SetActive(false);
  return panel;
}

engine::GameObject* BuildAddCoinPanel(engine::GameObject& canvas) {
  engine::RectTransform* root = content::ui::DimmedPanel(canvas, "AddCoinPanel");
  engine::GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<CoinOfferPanel>();
  panel->enter = AniDir::Up;
  panel->exit = AniDir::Up;
  engine::GameObject& card = content::ui::Card(go, {1100.0f, 600.0f}, "garage.not_enough_title");
  // A long title: kept clear of the close button on both sides, so it stays centred.
  if (engine::Transform* title = card.transform().Find("Header/Title")) {
    // The title is stretched across its header, so a width of -300 means 300 less than the header,
    // 150 on each side.
    title->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {-300.0f, 0.0f};
  }
  engine::RectTransform* msg = At("Message", card, kCentre, {0.0f, 60.0f}, {860.0f, 160.0f});
  // The message is a whole sentence whose length varies with the language, so it wraps within its
  // 860 units.
  content::ui::WrapLines(ui::TextLabel(msg->gameObject(), "Text", "garage.not_enough", 48,
                                       engine::TextAnchor::MiddleCenter, palette::kInk, true, false));
  // Both handlers below copy this Ref and check it before calling the panel.
  const engine::Ref<CoinOfferPanel> p(panel);
  content::ui::CardCloseButton(card, [p] { if (CoinOfferPanel* q = p.Get()) q->Close(); });
  engine::Button* video = content::ui::MakeButton(card, "GetCoinBtn", kCentre, {0.0f, -160.0f}, {460.0f, 140.0f},
                                                  IconStyle(palette::kGreen, art::VideoIcon(), 84.0f), [p] {
                                                    if (CoinOfferPanel* q = p.Get()) q->WatchVideo();
                                                  });
  engine::RectTransform* plus = content::ui::CaptionBesideIcon(*video, -150.0f, 50.0f, 120.0f);
  ui::Label(plus->gameObject(), "Text", "+3000", 60, engine::TextAnchor::MiddleCenter, palette::kWhite);
  go.SetActive(false);
  return &go;
}

}  // namespace content::scenes::menu
