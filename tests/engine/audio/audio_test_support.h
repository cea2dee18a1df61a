#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Sets an environment variable for a scope and puts back what was there, so a test that
// picks the audio backend does not leak its choice into the next test of the process.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A sine tone of `frames` sample frames; channel c is shifted in phase so channel mix-ups show.
inline std::vector<std::int16_t> ToneSamples(int frames, int channels, int rate = 8000, double hz = 440.0) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double phase = 2.0 * M_PI * hz * i / rate + c * 1.3;
      out.push_back(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(phase))));
    }
  }
  return out;
}

// A mono clip exactly `seconds` long at 8 kHz (seconds × 8000 must be whole).
inline std::shared_ptr<engine::AudioClip> Tone(double seconds, const char* name = "tone") {
  const int frames = static_cast<int>(std::lround(seconds * 8000.0));
  return engine::AudioClip::FromPcm(name, ToneSamples(frames, 1), 1, 8000);
}

// A device that remembers what the engine last asked of each voice, and can be told to
// vanish or to run a voice dry, so tests see exactly what a real device would be sent.
class RecordingBackend final : public engine::AudioBackend {
 public:
  struct Mirror {
    engine::Voice voice;
    bool running = false;
    int syncs = 0;
  };
  struct Shared {
    std::map<std::size_t, Mirror> voices;
    std::vector<std::size_t> released;
    float listenerGain = -1.0f;
    int polls = 0;
    bool lost = false;
    std::vector<std::size_t> dryNext;  // reported once by the next Poll
    bool destroyed = false;
  };

  explicit RecordingBackend(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  ~RecordingBackend() override { shared_->destroyed = true; }

  engine::AudioBackendKind kind() const override { return engine::AudioBackendKind::OpenAl; }
  void Sync(std::size_t index, const engine::Voice& voice, bool running) override {
    Mirror& m = shared_->voices[index];
    m.voice = voice;
    m.running = running;
    ++m.syncs;
  }
  void Release(std::size_t index) override {
    shared_->voices.erase(index);
    shared_->released.push_back(index);
  }
  void SetListenerGain(float gain) override { shared_->listenerGain = gain; }
  bool Poll(std::span<const engine::Voice>, std::vector<std::size_t>& ranDry) override {
    ++shared_->polls;
    ranDry.insert(ranDry.end(), shared_->dryNext.begin(), shared_->dryNext.end());
    shared_->dryNext.clear();
    return !shared_->lost;
  }
  engine::VoiceState DeviceState(std::size_t index) const override {
    auto it = shared_->voices.find(index);
    return it == shared_->voices.end() ? engine::VoiceState::Stopped : it->second.voice.state;
  }
  double DevicePosition(std::size_t) const override { return 0.0; }

 private:
  std::shared_ptr<Shared> shared_;
};
