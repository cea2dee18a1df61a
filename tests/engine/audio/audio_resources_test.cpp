/*
 * Loads clips by resource path from a temporary folder holding one good WAV and one broken one,
 * and checks that broken and missing files both give null.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

TEST(AudioResources, ClipsLoadByPathAndBadFilesFailCleanly) {
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("rampline_audio_res_" + std::to_string(::getpid()));
  fs::create_directories(root / "Audio");
  // 4410 mono samples at 44100 Hz give the 0.1 s expected below.
  std::vector<std::int16_t> samples(4410, 0);
  ASSERT_TRUE(WriteWav16((root / "Audio" / "SFX_Coin.wav").string(), samples, 1, 44100));
  std::ofstream(root / "Audio" / "Broken.wav") << "RIFF garbage";
  Resources::Reset();
  Resources::SetRoot(root.string());
  // The loader has to be registered before the first Load of an AudioClip.
  RegisterAudioClipLoader();

  auto clip = Resources::Load<AudioClip>("Audio/SFX_Coin");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "SFX_Coin");
  EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);
  ScopedLogCapture cap;
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Missing"), nullptr);
  EXPECT_TRUE(cap->Contains("Audio/Missing"));
  Resources::Reset();
  fs::remove_all(root);
}
