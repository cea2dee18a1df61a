/*
 * Turns text patterns into timed notes and mixes them into clips. Chord symbols are parsed first,
 * because ParsePattern resolves degree tokens such as "3" against the chord of the bar they start
 * in. Rendering then plays each note through its track's instrument, adding it dry to the mix and,
 * scaled by the track's reverb level, to one shared send that is reverberated once at the end.
 * Positions are whole multiples of StepSamples, which rejects tempos that would need fractional
 * ones. Malformed text throws std::invalid_argument.
 */
#include "tools/soundgen/sequencer.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

std::invalid_argument Bad(std::string_view what, std::string_view token) {
  return std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

// Leaves pos on the first character after the name, where callers read the octave or chord
// quality. Only the first letter ignores case, so "bb" is B flat: 11 - 1 = 10.
int PitchClass(std::string_view name, std::size_t& pos) {
  static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty()) throw Bad("empty note name", name);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') throw Bad("not a note name", name);
  int pc = kLetters[letter - 'A'];
  pos = 1;
  if (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) {
    pc += name[pos] == '#' ? 1 : -1;
    ++pos;
  }
  return pc;  // -1 (Cb) to 12 (B#): the accidental may cross the octave line
}

// The tokens are views into text, which must stay alive while they are used.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    // Trailing white space ends with j equal to i, and this test keeps it from becoming an empty
    // token.
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

int ParseNoteName(std::string_view name) {
  std::size_t pos = 0;
  const int pc = PitchClass(name, pos);
  const std::string_view octave = name.substr(pos);
  // Two characters allow "10" or "-1", so the lowest plain C is "C-1", MIDI 0.
  if (octave.empty() || octave.size() > 2) throw Bad("note needs an octave", name);
  int oct = 0;
  bool negative = false;
  std::size_t k = 0;
  if (octave[0] == '-') {
    negative = true;
    k = 1;
  }
  // Catches a lone minus sign, as in "C-", which would otherwise read as octave 0.
  if (k >= octave.size()) throw Bad("note needs an octave", name);
  for (; k < octave.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(octave[k]))) throw Bad("bad octave in", name);
    oct = oct * 10 + (octave[k] - '0');
  }
  if (negative) oct = -oct;
  // The pitch class isn't wrapped, so "Cb4" gives 60 - 1 = 59, the same as B3, and "B#4" gives 72,
  // the same as C5.
  return 12 * (oct + 1) + pc;
}

Chord ParseChord(std::string_view symbol) {
  std::size_t pos = 0;
  Chord c;
  // Unlike a note, a chord root has no octave to cross into, so -1 (Cb) folds to 11 and 12 (B#) to
  // 0.
  c.rootPitchClass = (PitchClass(symbol, pos) + 12) % 12;
  const std::string_view q = symbol.substr(pos);
  if (q.empty()) c.intervals = {0, 4, 7};
  else if (q == "m") c.intervals = {0, 3, 7};
  else if (q == "7") c.intervals = {0, 4, 7, 10};
  else if (q == "m7") c.intervals = {0, 3, 7, 10};
  else if (q == "maj7") c.intervals = {0, 4, 7, 11};
  else if (q == "sus4") c.intervals = {0, 5, 7};
  else if (q == "dim") c.intervals = {0, 3, 6};
  else throw Bad("unknown chord quality in", symbol);
  return c;
}

std::vector<Chord> ParseChords(std::string_view symbols) {
  std::vector<Chord> out;
  for (auto t : Tokens(symbols)) {
    if (t != "|") out.push_back(ParseChord(t));
  }
  return out;
}

std::vector<Note> ParsePattern(std::string_view pattern, const std::vector<Chord>& chords, int base,
                               int stepsPerBar) {
  std::vector<Note> notes;
  // Holds indices rather than pointers, because notes may reallocate as it grows.
  std::vector<std::size_t> sounding;  // notes started by the last note token, for "-"
  int step = 0;
  for (std::string_view token : Tokens(pattern)) {
    if (token == "|") continue;
    if (token == "-") {
      if (sounding.empty()) throw Bad("hold with no note before it:", token);
      // A hold lengthens the whole group: "C4+E4 - -" makes two notes of length 3.
      for (std::size_t i : sounding) ++notes[i].length;
      ++step;
      continue;
    }
    // Cleared before the rest is handled, so a "-" after a "." throws instead of stretching a note
    // across the silence.
    sounding.clear();
    if (token == ".") {
      ++step;
      continue;
    }
    if (token == "x" || token == "X" || token == "o") {
      const float v = token == "X" ? 1.0f : token == "x" ? 0.8f : 0.45f;
      sounding.push_back(notes.size());
      notes.push_back({step, 1, 60.0, v});
      ++step;
      continue;
    }
    std::size_t start = 0;
    // The <= lets a trailing '+' through for one more pass, where "C5+" yields an empty part and
    // throws.
    while (start <= token.size()) {
      std::size_t end = token.find('+', start);
      if (end == std::string_view::npos) end = token.size();
      std::string_view part = token.substr(start, end - start);
      float velocity = 0.8f;
      // The accent comes off before the octave marks, so it must be written last: "3'!" is
      // accepted and "3!'" throws.
      if (!part.empty() && (part.back() == '!' || part.back() == '?')) {
        velocity = part.back() == '!' ? 1.0f : 0.55f;
        part.remove_suffix(1);
      }
      if (part.empty()) throw Bad("empty note in", token);
      double midi = 0.0;
      // Note names start with a letter, so a leading digit is enough to mark a chord degree.
      if (std::isdigit(static_cast<unsigned char>(part[0]))) {
        int octaveShift = 0;
        while (!part.empty() && (part.back() == '\'' || part.back() == ',')) {
          octaveShift += part.back() == '\'' ? 12 : -12;
          part.remove_suffix(1);
        }
        int degree = 0;
        for (char ch : part) {
          if (!std::isdigit(static_cast<unsigned char>(ch))) throw Bad("bad chord degree in", token);
          degree = degree * 10 + (ch - '0');
        }
        if (degree < 1) throw Bad("chord degrees count from 1:", token);
        if (chords.empty()) throw Bad("chord degree without chords:", token);
        // The bar is the one the note starts in, and a later hold doesn't change its chord. A
        // short progression repeats: with four chords, bar 5 uses the first again.
        const Chord& chord = chords[static_cast<std::size_t>(step / stepsPerBar) % chords.size()];
        const auto size = static_cast<int>(chord.intervals.size());
        // Degree 5 of "Am" with base 48 has index 4 % 3 = 1 and octave 4 / 3 = 1, giving 48 + 9 +
        // 3 + 12 = 72.
        const int index = (degree - 1) % size;
        const int octave = (degree - 1) / size;
        midi = base + chord.rootPitchClass + chord.intervals[static_cast<std::size_t>(index)] + 12 * octave +
               octaveShift;
      } else {
        midi = ParseNoteName(part);
      }
      sounding.push_back(notes.size());
      notes.push_back({step, 1, midi, velocity});
      if (end == token.size()) break;
      start = end + 1;
    }
    ++step;
  }
  return notes;
}

std::string Repeat(std::string_view bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += bar;
    // The space keeps the last token of one copy apart from the first token of the next.
    out += ' ';
  }
  return out;
}

std::size_t StepSamples(const Song& song) {
  // A bar counts as four beats. At 150 bpm and 16 steps this is 2646000 / 600 = 4410 samples; at
  // 128 bpm it is about 5167.97, which throws.
  const double exact = kRate * 60.0 / (song.bpm * (song.stepsPerBar / 4.0));
  const double rounded = std::round(exact);
  if (std::abs(exact - rounded) > 1e-9) {
    throw std::invalid_argument("tempo " + std::to_string(song.bpm) + " bpm gives a fractional step");
  }
  return static_cast<std::size_t>(rounded);
}

namespace {

Clip Render(const Song& song, const std::vector<Track>& tracks, Rng& rng, std::size_t frames, int channels,
            bool loop) {
  const std::size_t step = StepSamples(song);
  const double stepSeconds = static_cast<double>(step) / kRate;
  Clip mix = Clip::Silent(channels, frames);
  Signal send(frames, 0.0f);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const Track& track = tracks[t];
    // Fork leaves rng unchanged and the salt is the track's position, so extra notes in one track
    // don't alter another's noise, but inserting a track before others does.
    Rng trackRng = rng.Fork(t + 1);
    for (const Note& note : track.notes) {
      Signal s = track.instrument(MidiToHz(note.midi), note.length * stepSeconds, note.velocity, trackRng);
      const long at = static_cast<long>(static_cast<std::size_t>(note.step) * step);
      AddPanned(mix, s, at, track.gain, track.pan, loop);
      // The send follows the track gain, so turning a track down lowers its reverb too. Pan has no
      // effect on it.
      if (track.reverb > 0.0f) loop ? AddWrapped(send, s, at, track.gain * track.reverb)
                                    : AddAt(send, s, at, track.gain * track.reverb);
    }
  }
  if (channels == 2) {
    AddReverb(send, mix.channels[0], mix.channels[1], song.reverb, loop);
  } else {
    // AddReverb writes two outputs; for a mono clip the second goes to this scratch buffer and is
    // dropped.
    Signal unused(frames, 0.0f);
    AddReverb(send, mix.channels[0], unused, song.reverb, loop);
  }
  return mix;
}

}  // namespace

Clip RenderLoop(const Song& song, const std::vector<Track>& tracks, Rng& rng) {
  // Built from the same whole step length that places the notes, so the seam falls exactly on a
  // bar line.
  const std::size_t frames = StepSamples(song) * static_cast<std::size_t>(song.bars * song.stepsPerBar);
  return Render(song, tracks, rng, frames, 2, true);
}

Clip RenderOnce(const Song& song, const std::vector<Track>& tracks, Rng& rng, double seconds, int channels) {
  // Length comes from seconds, not song.bars, and nothing wraps round to the start.
  return Render(song, tracks, rng, Samples(seconds), channels, false);
}

}  // namespace soundgen
