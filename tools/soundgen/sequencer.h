#pragma once

// A step sequencer for the music loops and jingles. Tunes are written as text, one token
// per sixteenth step:
//
//   C5 E5 G5+B5   a note (or notes joined by +) starts on this step; `!` after it accents,
//                 `?` softens ("C5!", "Eb4?")
//   -             the note before holds through this step
//   .             rest
//   x X o         a drum hit: normal, accented, ghost
//   1 2 3 …       the n-th tone of this bar's chord (1 = root, counting on upward through
//                 the octaves); `'` after it raises an octave, `,` lowers one ("1,", "3'")
//   |             bar line, ignored (for the reader)
//
// A loop is rendered circularly: whatever rings past the end of the last bar sounds at the
// start of the first, exactly as it would when the loop repeats.

#include "tools/soundgen/buffer.h"
#include "tools/soundgen/synth.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

struct Note {
  int step = 0;        ///< start, in sixteenths from the start of the loop
  int length = 1;      ///< in sixteenths
  double midi = 60.0;  ///< pitch (drums ignore it)
  float velocity = 0.8f;
};

/// A chord symbol: root and quality ("C", "Am", "B7", "Bbmaj7", "Dm7", "Esus4").
struct Chord {
  int rootPitchClass = 0;     ///< 0 = C … 11 = B
  std::vector<int> intervals;  ///< semitones above the root, ascending
};
Chord ParseChord(std::string_view symbol);
/// Space-separated chord symbols, one per bar.
std::vector<Chord> ParseChords(std::string_view symbols);

/// MIDI number of a note name ("C4" = 60, "F#3", "Bb5"); throws std::invalid_argument.
int ParseNoteName(std::string_view name);

/// Notes of a pattern. Degree tokens need `chords` (one per bar of `stepsPerBar`) and
/// `base`, the MIDI number from which chord roots are placed (root = base + pitch class).
/// Throws std::invalid_argument naming the bad token.
std::vector<Note> ParsePattern(std::string_view pattern, const std::vector<Chord>& chords = {}, int base = 48,
                               int stepsPerBar = 16);

/// `bar` written `times` times (for patterns that repeat bar after bar).
std::string Repeat(std::string_view bar, int times);

/// Renders one note: frequency, how long it is held (s), velocity 0..1, a noise source.
/// The result may ring past the gate.
using Instrument = std::function<Signal(double hz, double gate, float velocity, Rng& rng)>;

struct Track {
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1.0f;
  float pan = 0.0f;     ///< -1 left … +1 right
  float reverb = 0.0f;  ///< send level into the shared reverb
};

struct Song {
  double bpm = 120.0;
  int bars = 8;
  int stepsPerBar = 16;
  ReverbSettings reverb{};
};

/// Samples per sixteenth; throws unless the tempo gives a whole number (a loop must be
/// exactly as long as its bars, or it drifts against its own beat).
std::size_t StepSamples(const Song& song);

/// The whole song as a seamless stereo loop, `bars` long.
Clip RenderLoop(const Song& song, const std::vector<Track>& tracks, Rng& rng);

/// Renders the tracks from the start into a clip of `seconds` (for one-shot jingles).
Clip RenderOnce(const Song& song, const std::vector<Track>& tracks, Rng& rng, double seconds, int channels);

}  // namespace soundgen
