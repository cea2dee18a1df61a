/*
 * Turns a backend kind into its lowercase name, with "null" as the fallback.
 */
#include "engine/audio/audio_backend.h"

namespace engine {

const char* AudioBackendName(AudioBackendKind kind) {
  switch (kind) {
    case AudioBackendKind::Null: return "null";
    case AudioBackendKind::OpenAl: return "openal";
  }
  return "null";
}

}  // namespace engine
