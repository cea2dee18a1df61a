/*
 * Hooks two loaders into Resources: the engine's own for clips, and one that hands AudioClipData
 * paths to LoadDocument.
 */
#include "game/audio/audio_assets.h"

#include "engine/audio/audio_resources.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_clip_data.h"

void RegisterAudioAssets() {
  engine::RegisterAudioClipLoader();
  engine::Resources::RegisterLoader<AudioClipData>(
      [](const std::string& path) -> std::shared_ptr<engine::Asset> { return AudioClipData::LoadDocument(path); });
}
