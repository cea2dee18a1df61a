/*
 * Builds the full main menu: a showroom with the bike and rider models, one canvas, and on it the
 * main panel together with every panel that can be opened from it. BuildMainPanel makes the
 * buttons and ties their clicks to MainPanel methods, but it leaves the pointers to other panels
 * unset. BuildMainMenu creates all panels first and connects them afterwards, because many of them
 * point at each other. The showroom's camera and its two model managers are shared by the main
 * panel, the shops and the skin trial panel.
 */
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/scenes/menu_templates.h"
#include "content/scenes/daily_templates.h"
#include "content/scenes/scenes.h"
#include "content/scenes/showroom.h"

#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_templates.h"
#include "engine/platform/resources.h"
#include "game/daily/sign_panel.h"
#include "game/daily/skin_trial_panel.h"
#include "game/daily/turntable_panel.h"
#include "game/garage/garage_items.h"
#include "game/garage/shop_models.h"
#include "game/garage/bike_grid.h"
#include "game/garage/driver_grid.h"
#include "game/garage/driver_panel.h"
#include "game/garage/garage_panel.h"
#include "game/menus/main_camera_control.h"
#include "game/menus/main_panel.h"
#include "game/menus/msg_panel.h"
#include "game/menus/select_panel.h"
#include "game/menus/set_panel.h"
#include "game/race/ai_unlock_panel.h"
#include "game/race/match_panel.h"
#include "game/flow/main_root.h"
#include "game/texts/text_keys.h"

namespace content::scenes {

namespace menu {

namespace {

using content::ui::At;
using content::ui::IconStyle;
using engine::ColorFromHex;
namespace palette = content::ui::palette;
namespace art = content::ui::art;

// A round icon button with its caption under it.
engine::Button* RoundWithCaption(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                                 engine::Color colour, const std::shared_ptr<engine::Sprite>& icon,
                                 const char* captionKey, std::function<void()> onClick) {
  engine::Button* b = content::ui::MakeButton(parent, name, anchor, at, {150.0f, 150.0f},
                                              IconStyle(colour, icon, 92.0f, true), std::move(onClick));
  // The caption is a child of the button, so it moves and hides with it. It hangs from the bottom
  // edge and is 240 wide against the button's 150, which leaves room for longer translations.
  engine::RectTransform* cap = At("Caption", b->gameObject(), {0.5f, 0.0f}, {0.0f, -34.0f}, {240.0f, 56.0f});
  ui::TextLabel(cap->gameObject(), "Text", captionKey, 38, engine::TextAnchor::MiddleCenter, palette::kWhite);
  return b;
}

// A wide button with an icon left and its caption beside it.
engine::Button* IconAndCaption(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                               glm::vec2 size, engine::Color colour, const std::shared_ptr<engine::Sprite>& icon,
                               const char* captionKey, int fontSize, std::function<void()> onClick) {
  engine::Button* b = content::ui::MakeButton(parent, name, anchor, at, size, IconStyle(colour, icon, size.y * 0.62f),
                                              std::move(onClick));
  // Centres the icon in a square as wide as the button is high, at the left end. For a button of
  // 360 by 150 that gives -180 + 75 = -105, with an icon of 93.
  const float iconX = -size.x * 0.5f + size.y * 0.5f;
  engine::RectTransform* cap = content::ui::CaptionBesideIcon(*b, iconX, size.y * 0.4f, size.y * 0.95f);
  ui::TextLabel(cap->gameObject(), "Text", captionKey, fontSize, engine::TextAnchor::MiddleCenter, palette::kWhite);
  return b;
}

}  // namespace

// The returned panel is not ready for use yet: the caller still has to set the panels, the camera
// and the models that its buttons lead to.
MainPanel* BuildMainPanel(engine::GameObject& canvas) {
  engine::GameObject& panel = ui::Fill("MainPanel", canvas)->gameObject();
  auto* menu = panel.AddComponent<MainPanel>();
  const engine::Ref<MainPanel> m(menu);
  // Turns a MainPanel method into a click action. The Ref and the method pointer are copied into
  // the action, so it stays valid after this function returns, and a click after the panel is
  // destroyed does nothing.
  auto on = [m](void (MainPanel::*fn)()) {
    return [m, fn] {
      if (MainPanel* q = m.Get()) (q->*fn)();
    };
  };

  engine::RectTransform* title = ui::Rect("Title", panel, {0, 1}, {0, 1}, {0, 1}, {70, -40}, {900, 150});
  ui::TextLabel(title->gameObject(), "Text", "game.title", 120, engine::TextAnchor::MiddleLeft, palette::kWhite);

  // Top right: coins, the video's coins, the settings.
  engine::RectTransform* coins = At("CoinBar", panel, {1, 1}, {-60, -60}, {400, 110});
  ui::Panel(coins->gameObject(), ColorFromHex(0x17243F, 0.82f), 0.3f);
  engine::RectTransform* icon = ui::Rect("CoinIcon", coins->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0},
                                         {80, 80});
  content::ui::Img(icon->gameObject(), art::Coin(), engine::Color(1.0f));
  engine::RectTransform* amount = ui::Rect("CoinText", coins->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0},
                                           {-140, 0});
  menu->cointxt = ui::Label(amount->gameObject(), "Text", "0", 60, engine::TextAnchor::MiddleRight, palette::kWhite,
                            true, false);
  // The top row is spaced by hand with gaps of 30: the coin bar ends 460 from the right edge, this
  // button takes 490 to 750, and the settings start at 780. Widening one means moving those to its
  // left.
  engine::Button* video = content::ui::MakeButton(panel, "GetCoinBtn", {1, 1}, {-490.0f, -60.0f}, {260.0f, 110.0f},
                                                  IconStyle(palette::kGreen, art::VideoIcon(), 64.0f),
                                                  on(&MainPanel::GetCoinBtnClick));
  engine::RectTransform* plus = content::ui::CaptionBesideIcon(*video, -78.0f, 40.0f, 100.0f);
  // The amount is literal text, not taken from a constant, so it does not follow a change of the
  // reward.
  ui::Label(plus->gameObject(), "Text", "+3000", 44, engine::TextAnchor::MiddleCenter, palette::kWhite);
  content::ui::MakeButton(panel, "SetBtn", {1, 1}, {-780.0f, -60.0f}, {110.0f, 110.0f},
                          IconStyle(ColorFromHex(0x17243F, 0.82f), art::GearIcon(), 76.0f, true),
                          on(&MainPanel::SetBtnClick));

  // Left: the daily rewards.
  engine::Button* sign = RoundWithCaption(panel, "SignBtn", {0, 0.5f}, {95.0f, 170.0f}, palette::kOrange,
                                          art::CalendarIcon(), "menu.sign", on(&MainPanel::SignBtnClick));
  engine::RectTransform* dot = At("RedPoint", sign->gameObject(), {1, 1}, {-14.0f, -14.0f}, {44.0f, 44.0f});
  content::ui::Img(dot->gameObject(), art::Disc(), palette::kRed);
  engine::RectTransform* dotRing = content::ui::Fill("Ring", dot->gameObject(), -3.0f);
  content::ui::Img(dotRing->gameObject(), art::Ring(), palette::kWhite);
  // The menu gets the whole dot object, so switching it off hides the white ring inside it too.
  // The sign panel is later given the same object.
  menu->redPointImg = &dot->gameObject();
  RoundWithCaption(panel, "SpinBtn", {0, 0.5f}, {95.0f, -110.0f}, palette::kPurple, art::WheelIcon(), "menu.wheel",
                   on(&MainPanel::SpinBtnClick));

  // Bottom left: the garage and the riders.
  IconAndCaption(panel, "GarageBtn", {0, 0}, {60.0f, 60.0f}, {360.0f, 150.0f}, palette::kBlue, art::BikeIcon(),
                 "menu.garage", 50, on(&MainPanel::GARAGEBtnClick));
  // The garage button ends at 60 + 360 = 420, so starting at 450 leaves a gap of 30.
  IconAndCaption(panel, "DriverBtn", {0, 0}, {450.0f, 60.0f}, {360.0f, 150.0f}, palette::kPurple, art::HelmetIcon(),
                 "menu.riders", 50, on(&MainPanel::DRIVERBtnClick));

  // Bottom right: the level it starts, Play, and the level select beside it.
  engine::RectTransform* level = At("LevelLabel", panel, {1, 0}, {-90, 270}, {560, 80});
  menu->levelTxt = ui::TextLabel(level->gameObject(), "Text", text_keys::kLevel, 54, engine::TextAnchor::MiddleCenter,
                                 palette::kWhite, true, true, {"1"});
  engine::Button* play =
      ui::MakeButton(panel, "PlayBtn", "menu.play", ColorFromHex(0xFF7A2E), {1, 0}, {-90, 80}, {560, 180}, 96);
  // This kind of button takes no action when it is made, unlike the others here, so the click is
  // added afterwards.
  play->onClick.AddListener(on(&MainPanel::PlayBtnClick));
  play->navigation.focusPriority = 1;  // keys and pads start on Play, not on the gear
  // Play ends 650 from the right edge, and this leaves a gap of 40. Its bottom is 15 higher than
  // Play's because it is 30 lower in height, which puts both centres at 170.
  IconAndCaption(panel, "LevelsBtn", {1, 0}, {-690.0f, 95.0f}, {330.0f, 150.0f}, palette::kBlue, art::GridIcon(),
                 "menu.levels", 48, on(&MainPanel::LevelsBtnClick));
  // Races, above the level select: the lock screen first, then the match screen.
  IconAndCaption(panel, "RaceBtn", {1, 0}, {-690.0f, 265.0f}, {330.0f, 150.0f}, palette::kPurple, race::art::FinishFlag(),
                 "match.race", 48, on(&MainPanel::RaceBtnClick));

  // Why Play (or the level the game came back from) did not start.
  menu->noticePanel = BuildToast(panel, "NoticeMsg");
  return menu;
}

}  // namespace menu

namespace {

// Nothing is connected until every panel exists, so a new panel should be created in the first
// block and linked in the second.
void BuildMainMenu(engine::GameObject& root) {
  const Showroom room = BuildShowroom(root);
  engine::GameObject* canvas = ui::MakeCanvas("Canvas", &root.transform());
  MainPanel* menu = menu::BuildMainPanel(*canvas);
  SelectPanel* select = menu::BuildSelectPanel(*canvas);
  // The same builder makes both shops, and the item decides which one. The casts further down are
  // unchecked: they hold only as long as Bike yields a GaragePanel and Rider a DriverPanel.
  ShopPanel* garagePanel = menu::BuildShopPanel(*canvas, garage::Item::Bike);
  ShopPanel* driverPanel = menu::BuildShopPanel(*canvas, garage::Item::Rider);
  engine::GameObject* addCoins = menu::BuildAddCoinPanel(*canvas);
  SetPanel* set = content::ui::BuildSetPanel(*canvas);
  SignPanel* sign = menu::BuildSignPanel(*canvas);
  TurntablePanel* wheel = menu::BuildTurntablePanel(*canvas);
  SkinTrialPanel* skin = menu::BuildSkinTrialPanel(*canvas);
  // Made before the lock panel, which takes a pointer to it. The menu itself is given only the
  // lock panel, so the way to a race leads through that one.
  engine::GameObject& match = race::BuildMatchPanel(*canvas)->gameObject();
  menu->AIUnlockPanel = &race::BuildAIUnlockPanel(*canvas, &match)->gameObject();

  menu->mainCameraControl = room.camera;
  menu->selectPanel = &select->gameObject();
  menu->setPanel = &set->gameObject();
  menu->SignPanel = &sign->gameObject();
  // The link runs both ways: the menu can open the sign panel, and the sign panel can reach the
  // menu and its red dot.
  sign->mainPanel = menu;
  sign->redPointImg = menu->redPointImg;
  menu->TurntablePanel = &wheel->gameObject();
  wheel->mainPanel = menu;
  menu->skinTrialPanel = &skin->gameObject();
  skin->mainPanel = menu;
  // The trial panel needs both sets of models and both shops, since a trial skin may be for the
  // bike or the rider.
  skin->Bike_ = room.bikes;
  skin->Rider = room.riders;
  skin->garagePanel = static_cast<GaragePanel*>(garagePanel);
  skin->driverPanel = static_cast<DriverPanel*>(driverPanel);
  menu->GaragePanel = &garagePanel->gameObject();
  menu->DriverPanel = &driverPanel->gameObject();
  menu->motorModel = &room.bikes->gameObject();
  menu->driverModel = &room.riders->gameObject();
  select->mainPanel = menu;
  // What both shops need alike is set here; what differs between them follows below. They share
  // one coin panel.
  for (ShopPanel* shop : {garagePanel, driverPanel}) {
    shop->mainPanel = menu;
    shop->MainPanel_ = &menu->gameObject();
    shop->mainCameraControl = room.camera;
    shop->selectPanel = &select->gameObject();
    shop->setPanel = &set->gameObject();
    shop->AddCoinPanel = addCoins;
  }
  auto* bikes = static_cast<GaragePanel*>(garagePanel);
  auto* riders = static_cast<DriverPanel*>(driverPanel);
  // Each shop gets the manager of its own models, but for the other shop only the plain panel and
  // model objects, enough to switch them on or off.
  bikes->shopMotorMgr = room.bikes;
  bikes->driverPanel = &driverPanel->gameObject();
  bikes->shopCharacter = &room.riders->gameObject();
  riders->shopCharacterMgr = room.riders;
  riders->GaragePanel_ = &garagePanel->gameObject();
  riders->shopMotorcycle = &room.bikes->gameObject();
  // The cells are already in the list once the shop is built, and entries that are gone are
  // skipped. A cell added after this point would have to be given its model manager separately.
  for (const auto& c : bikes->bikeGridList) {
    if (BikeGrid* g = c.Get()) g->shopMotorModelMgr = room.bikes;
  }
  for (const auto& c : riders->driverGridList) {
    if (DriverGrid* g = c.Get()) g->shopCharacterModelMgr = room.riders;
  }
}

}  // namespace

void RegisterSceneTemplates() {
  // Registers the builder itself, so no menu is built by this call.
  engine::Resources::RegisterTemplate(MainRoot::kMenuTemplate, BuildMainMenu);
  // The level cells have templates of their own, registered together with the menu so that both
  // are known before a menu is built from this template.
  menu::RegisterLevelCellTemplates();
}

}  // namespace content::scenes
