/*
 * Forwards volume, pause and the listener's enabled state to the AudioService, keeping no copy
 * here.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
AudioService& Audio() { return Runtime::Current().GetService<AudioService>(); }
}  // namespace

float AudioListener::volume() { return Audio().listenerVolume(); }
void AudioListener::SetVolume(float volume) { Audio().SetListenerVolume(volume); }
bool AudioListener::pause() { return Audio().listenerPaused(); }
void AudioListener::SetPause(bool paused) { Audio().SetListenerPaused(paused); }

// These two go through the runtime that owns this object, not the current one the statics use, so
// enabling and disabling reach the same service.
void AudioListener::OnEnable() { gameObject().runtime().GetService<AudioService>().ListenerEnabled(true); }
void AudioListener::OnDisable() { gameObject().runtime().GetService<AudioService>().ListenerEnabled(false); }

}  // namespace engine
