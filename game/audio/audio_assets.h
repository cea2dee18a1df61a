#pragma once

// Teaches Resources how to load the game's sound assets: clips from the WAV files under
// "Audio/", and the clip table "Configs/AudioClipData" from its JSON document. Call once
// at start-up, before the sound manager is created; calling again is harmless.
void RegisterAudioAssets();
