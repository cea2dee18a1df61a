#pragma once

// Voices: a formant singer (glottal pulses through vowel resonances) used for the crowd and
// for rider exclamations when espeak-ng is not installed, and the espeak-ng path that turns
// a short word into a rider's shout with our own pitch bend, tone shaping and drive.

#include "tools/soundgen/buffer.h"
#include "tools/soundgen/synth.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

struct VoiceOptions {
  /// espeak-ng program (looked up on PATH); empty means never use it.
  std::string espeak = "espeak-ng";
};

/// Formant frequencies of a vowel for an adult male: 'a' (father), 'e' (bed), 'i' (see),
/// 'o' (law), 'u' (boot), '@' (but), 'A' (cat). Unknown letters give '@'.
struct Formants {
  double f1, f2, f3, f4;
};
Formants VowelFormants(char vowel);

struct VowelPlan {
  double seconds = 0.6;
  std::function<double(double)> pitchHz;      ///< fundamental over time
  std::function<double(double)> level;        ///< 0..1 over time
  std::vector<std::pair<double, char>> vowels;  ///< (time, vowel), glided between
  double formantScale = 1.0;                  ///< 1 male, ~1.18 female
  double breath = 0.08;                       ///< aspiration noise
  double roughness = 0.0;                     ///< jitter, shimmer and grit of a strained voice
};

/// Sings the plan: band-limited glottal pulses with jitter through four formant filters.
Signal SingVowels(const VowelPlan& plan, Rng& rng);

/// What a rider shouts: the words for espeak-ng and the vowel plan that stands in for them
/// when espeak-ng is missing.
struct Exclamation {
  std::string words;   ///< text (or [[phonemes]]) for espeak-ng
  bool female = false;
  int espeakPitch = 50;   ///< espeak-ng -p, 0..99
  int espeakSpeed = 140;  ///< espeak-ng -s, words per minute
  /// Pitch bend applied to the spoken word, in semitones over its length (0..1).
  std::function<double(double)> bend;
  double drive = 2.5;     ///< saturation: how hard the shout is pushed
  VowelPlan fallback;
};

/// Runs espeak-ng and returns its speech at our rate, or nothing when the program is
/// missing or fails.
std::optional<Signal> RunEspeak(const std::string& program, const std::string& voice, int pitch, int speed,
                                const std::string& words);

/// The shout: espeak-ng shaped by our filters, or the synthesised fallback.
Signal Shout(const Exclamation& e, const VoiceOptions& options, Rng& rng);

/// Whether espeak-ng can be run at all (checked once per program name).
bool EspeakAvailable(const std::string& program);

}  // namespace soundgen
