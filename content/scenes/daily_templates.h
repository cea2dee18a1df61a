#pragma once

#include "content/scenes/ui_kit.h"

class SignPanel;
class TurntablePanel;
class SkinTrialPanel;

// The daily-reward panels of the main menu, built in canvas units of the 1920×1080
// reference screen, each switched off until its button opens it.
namespace content::scenes::menu {

// "SignPanel": under SignPanel/Card, Days/Day<n> (n = 1..7; each a button with Mask,
// GouHao, Lock) and Days/Frame<n>, SignInBtn, GetCoinBtn, DayText, CoinBar/CoinText,
// CloseBtn.
SignPanel* BuildSignPanel(engine::GameObject& canvas);

// "TurntablePanel": under TurntablePanel/Card, Wheel/Root_Turntable (the ten segments),
// Wheel/Pointer, Spin/SpinBtn (video), Spin/SpinFreeBtn, Slider, Tips2, SpinsText,
// CoinBar/CoinText, GetCoinBtn, CloseBtn; TurntablePanel/Mask blocks input while it turns.
TurntablePanel* BuildTurntablePanel(engine::GameObject& canvas);

// "SkinTrialPanel": under SkinTrialPanel/Card, GetBtn (video), TryBtn (one ride on the
// offered item), ReturnBtn, the bike and rider frames and attribute bars.
SkinTrialPanel* BuildSkinTrialPanel(engine::GameObject& canvas);

}  // namespace content::scenes::menu
