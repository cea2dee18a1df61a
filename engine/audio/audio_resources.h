#pragma once

namespace engine {

/// Lets Resources::Load<AudioClip>("Audio/SFX_Coin") read resources/Audio/SFX_Coin.wav.
void RegisterAudioClipLoader();

}  // namespace engine
