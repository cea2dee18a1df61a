#pragma once

namespace engine {
class GameObject;
}

class InputPanel;
class RevivePanel;
class ControlsPanel;
class SetPanel;
class SpeedUpBtn;
class StartPanel;
class StartPanelPerson;
class StopPanel;

// The code-built UI templates: the coin fly effect, and the pieces of a level's canvas
// (the riding HUD, the pause panel, the solo countdown with its race invitation).
namespace content::ui {

// Registers "Prefabs/UI_CoinTween". Call after Resources::Reset as well.
void RegisterUiTemplates();

// The riding HUD "InputPanel" under `canvas`, switched off (the level UI hub shows it).
// Its buttons: InputPanel/Brake, SpeedUp, Gas, RotateCW (lean forward), RotateCCW (lean
// back), StopBtn (pause).
InputPanel* BuildHud(engine::GameObject& canvas);

// The pause panel "StopPanel" under `canvas`, switched off. Buttons under StopPanel/Card:
// CloseBtn, HomeBtn, RestartBtn, SoundOn, SoundOff, VibrationOn, VibrationOff.
StopPanel* BuildStopPanel(engine::GameObject& canvas);

// The revive offer "RevivePanel" under `canvas`, switched off, bringing `hud` back on a
// revive. Buttons under RevivePanel/Card: ReviveBtn, ReplayBtn, HomeBtn; its animated
// badge is RevivePanel/Card/Skeleton.
RevivePanel* BuildRevivePanel(engine::GameObject& canvas, engine::GameObject* hud);

// The solo countdown "StartPanelPerson" under `canvas` with its mask, the 3-2-1-GO badges
// and the race invitation "BattlePage" (buttons RaceBtn and PlayBtn).
StartPanelPerson* BuildSoloCountdown(engine::GameObject& canvas, SpeedUpBtn* throttle, InputPanel* hud);

// The tutorial overlays "GuidePanel" (a rectangular hole) and "GuidePanelCircle" (a round
// one) under `canvas`, switched off, both around the HUD's lean-forward button with a hint
// and a pointer ("Pointer"). A level's GuidePoint opens one by name.
void BuildGuidePanels(engine::GameObject& canvas, InputPanel& hud);

// The race countdown "StartPanel" under `canvas`: the same mask and badges, and the HUD
// brought in from the start.
StartPanel* BuildRaceCountdown(engine::GameObject& canvas, SpeedUpBtn* throttle, InputPanel* hud);

// The HUD's throttle button.
SpeedUpBtn* ThrottleOf(InputPanel& hud);

// The main menu's settings panel "SetPanel" under `canvas`, switched off. Buttons under
// SetPanel/Card: CloseBtn, SoundOn, SoundOff, VibrationOn, VibrationOff, LanguageEn, LanguageZh,
// ControlsBtn, and the rows MusicVolume and EffectsVolume (Minus, Slider, Plus), ScreenShake,
// Fullscreen and HighContrastHud (On, Off), UiScale (Minus, Value, Plus).
SetPanel* BuildSetPanel(engine::GameObject& canvas);
// The controls page the settings open; BuildSetPanel makes it too, as the next sibling.
ControlsPanel* BuildControlsPanel(engine::GameObject& canvas);

// The finish line's banner "CaidaiPanel", the progress screen "EndLoadingPanel" and the
// results "FinishPanel" (buttons under FinishPanel/Card: HomeBtn, DoubleBtn, NextBtn), all
// switched off, and the floating messages "VideoFailMsg" and "VideoSuccesslMsg".
void BuildResultsUi(engine::GameObject& canvas);

// Everything a solo level's canvas carries, wired together: HUD, countdown, pause panel.
InputPanel* BuildLevelUi(engine::GameObject& canvas);

}  // namespace content::ui
