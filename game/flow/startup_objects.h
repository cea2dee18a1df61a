#pragma once

// Creates the persistent objects of the start-up scene, the services facade "KxUtils" and
// then "GlobalValuesManager" (which reads the services' configuration at creation), then
// "Controls" (the player's bindings, and keys and pad for the menus) and the sound manager,
// each on its own root object that survives scene loads. Call it from the start-up scene's builder.
// Objects that already exist from an earlier load of that scene are kept and not created
// again, so the saved state is loaded once per run.
void BuildStartupObjects();
