#pragma once

// The scenes of the game as code builds them, and the templates they create.
namespace content::scenes {

// The start-up scene's name, as the log and the trace show it.
inline constexpr const char* kStartupScene = "Boot";

// Registers the template "MainNew" (the menu the "Main" scene's root creates: the
// showroom, the main menu at "MainNew(Clone)/Canvas/MainPanel", the level select, the
// garage and rider panels, the settings) and the level cell template with its pictures.
// Call after Resources::Reset as well.
void RegisterSceneTemplates();

// The loading screen of the start-up scene: painted sky and hills, the title, the loading
// bar driven by LoadPanel and a tip line. The start-up objects are not made here.
void BuildLoadingScreen();

// The same screen for builds that play from asset bundles: the bundle manager (kept for
// the whole run) starts its full load, locally or from the file server, and the screen
// waits for it (LoadPanel::CheckABLoadDone) to enter "MainNew", or says that it cannot
// continue, with a button to try again.
void BuildBundleLoadingScreen(bool remote);

// "Main" (and the bundle variant "MainNew"): the scene root that creates the menu.
void BuildMenuScene();

// "Game": the root that builds the level and the follow camera on "Main Camera".
void BuildGameScene();

}  // namespace content::scenes
