#pragma once

#include "content/scenes/ui_kit.h"

class MainPanel;
class MsgPanel;
class SelectPanel;
class ShopPanel;
namespace garage {
enum class Item;
}

// The panels of the main menu as code builds them, in canvas units of the 1920×1080
// reference screen. The scene template (main_menu_template.cpp) wires them together.
namespace content::scenes::menu {

// "MainPanel" filling `canvas`: title, coins with the video offer, settings, sign-in
// (with "SignBtn/RedPoint"), wheel, garage, riders, levels, Play and the notice toast.
// Buttons: PlayBtn, LevelsBtn, SetBtn, SignBtn, SpinBtn, GarageBtn, DriverBtn, GetCoinBtn.
MainPanel* BuildMainPanel(engine::GameObject& canvas);

// "SelectPanel" under `canvas`, switched off. Under SelectPanel/Card: Pager (the pages,
// Pager/Pages/Gird_<a>/levelcell_<n>), PrevBtn, NextBtn, Dots, PageText, CloseBtn.
SelectPanel* BuildSelectPanel(engine::GameObject& canvas);

// "GaragePanel" (bikes) or "DriverPanel" (riders) under `canvas`, switched off. Under
// it: BackBtn, PlayBtn, SetBtn, CoinBar/CoinText, GetCoinBtn, Cells/Cell<n> (n = 1..5),
// PrevBtn, NextBtn, BuyBtn (BuyBtn/Price), SpinBtn, InUse, SwitchBtn, Attributes, Notice.
ShopPanel* BuildShopPanel(engine::GameObject& canvas, garage::Item item);

// "AddCoinPanel" under `canvas`, switched off: too few coins, with the video offer and
// CloseBtn under AddCoinPanel/Card.
engine::GameObject* BuildAddCoinPanel(engine::GameObject& canvas);

// Registers "Prefabs/LevelCell" and the cell pictures "UI/LevelCellImages".
void RegisterLevelCellTemplates();

// A toast (MsgPanel) named `name` across the middle of `parent`, off until used.
MsgPanel* BuildToast(engine::GameObject& parent, const char* name);

}  // namespace content::scenes::menu
