#pragma once

// Renders the sound set and writes it as WAV files.

#include "tools/soundgen/buffer.h"
#include "tools/soundgen/catalogue.h"
#include "tools/soundgen/voice.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Renders one clip, finished (fades or loop point, DC, level) and ready to write.
Clip RenderClip(const Recipe& recipe, const VoiceOptions& voice);

struct GenerateOptions {
  std::filesystem::path folder;     ///< the audio folder
  VoiceOptions voice;
  std::vector<std::string> only;    ///< clip names; empty means all
  unsigned jobs = 0;                ///< worker threads; 0 = one per core
};

struct GenerateReport {
  int clips = 0;
  std::uintmax_t bytes = 0;
  std::vector<std::string> errors;  ///< one line per clip that failed
};

/// Renders and writes the clips in parallel. The files do not depend on the number of
/// threads or the order they finish in.
GenerateReport Generate(const GenerateOptions& options);

}  // namespace soundgen
