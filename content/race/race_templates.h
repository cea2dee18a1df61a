#pragma once

namespace engine {
class GameObject;
}

class AIUnlockPanel;
class FailPanel;
class InputPanel;
class MatchPanel;
class PrizePlatformMsg;
class RankMgr;
class WinPanel;

// The code-built pieces of a race's UI root "Prefabs/PVERoot" and of the screens that lead
// into a race.
namespace content::race {

// The riding HUD with the race's standings column, the player's place and the progress
// bar, switched off (the race countdown brings it in); `rankMgr` gets its rows. Under
// InputPanel: NumberOne and RankBG/NumberTwo … NumberFive (each with "Image (1)", "Text",
// "Number", "LeftPointtriangle"), Place/CurNum, Schedule/Markers/PlayerMarker (and Blue-, Purple-, Yellow-, WhiteMarker).
InputPanel* BuildRaceHud(engine::GameObject& canvas, RankMgr& rankMgr);

// The match screen "MatchPanel" under `canvas`, switched off. With `alternative` it is the
// variant without bike pictures (GameMatchPanel).
MatchPanel* BuildMatchPanel(engine::GameObject& canvas, bool alternative = false);

// The race lock screen "AIUnlockPanel" under `canvas`, switched off, opening `matchPanel`.
// Buttons under AIUnlockPanel/Card: CloseBtn, VideoBtn.
AIUnlockPanel* BuildAIUnlockPanel(engine::GameObject& canvas, engine::GameObject* matchPanel);

// The win screen "WinPanel" (buttons Bg/HomeBtn, Bg/RePlayBtn, Bg/DoubleBtn) and the
// lower-place screen "FailPanel" (Bg/HomeBtn, Bg/RePlayBtn) under `canvas`, switched off.
WinPanel* BuildWinPanel(engine::GameObject& canvas, PrizePlatformMsg* podium);
FailPanel* BuildFailPanel(engine::GameObject& canvas, RankMgr* rankMgr);

// The podium scene under `root`, far below the track, with its own camera: three stepped
// blocks under spotlights and a rider standing on each. Switched off.
PrizePlatformMsg* BuildPodium(engine::GameObject& root);

// "Prefabs/PVE/PVERoot" and the race pictures.
void RegisterRaceContent();

}  // namespace content::race
