// Music: the menu tune and three riding tunes, eight bars each, looping seamlessly. Tempos
// are picked so a sixteenth is a whole number of samples (44100 × 15 / bpm).

#include "tools/soundgen/instruments.h"
#include "tools/soundgen/recipes.h"

#include <stdexcept>

namespace soundgen {

namespace {

// Renders four looping tunes from text patterns. Each tune function fills in a tempo and reverb,
// parses a chord list, pairs instruments with parsed patterns as tracks, and passes them here to
// be rendered as a loop and saturated. Melodies and drums are parsed without chords, while
// accompaniment patterns use numbers resolved against the chord list and a base note. Tracks
// within a tune must cover the same eight bars of sixteen steps, 128 in all, to stay aligned. The
// public entry points at the end only choose the tune and supply the generator.
Clip Render(const Song& song, const std::vector<Track>& tracks, Rng& rng) {
  Clip c = RenderLoop(song, tracks, rng);
  // A gentle bus saturation glues the parts together and tames drum peaks.
  for (auto& ch : c.channels) SoftClip(ch, 1.0f / (0.8f * Peak(c)));
  return c;
}

// Menu: 100 bpm in C, relaxed and bright. 8 bars = 19.2 s.
Clip Menu(Rng& rng) {
  Song song;
  // A sixteenth lasts 44100 × 15 / 100 = 6615 samples, so the 128 steps take 846,720 samples,
  // exactly 19.2 s.
  song.bpm = 100.0;
  song.reverb = {0.75, 0.4, 0.3};
  // One chord per bar; the eight entries line up with the eight repeats of the one-bar patterns
  // below.
  const auto chords = ParseChords("C G Am F C G F G");
  const std::string melody =
      "E5 - - . G5 - E5 - D5 - C5 - D5 - E5 - | D5 - - - B4 - - . G4 - A4 - B4 - D5 - | "
      "C5 - - . E5 - C5 - B4 - A4 - B4 - C5 - | A4 - - - - - - . F4 - G4 - A4 - C5 - | "
      "E5 - - . G5 - E5 - G5 - A5 - G5 - E5 - | D5 - - - B4 - D5 - G5 - - - F5 - E5 - | "
      "A5 - - . G5 - F5 - E5 - - - D5 - C5 - | D5 - - - - - - - B4 - - - G4 - - . ";
  std::vector<Track> t;
  t.push_back({Bell(2.0, 0.5), ParsePattern(melody), 0.55f, 0.1f, 0.35f});
  // The same one-bar figure is repeated and takes its notes from the current chord, so changing
  // the chord list reharmonises this part, the pad and the bass, but not the written-out melody.
  t.push_back({Pluck(0.6), ParsePattern(Repeat("1 2 3 4 3 2 1 2 3 4 3 2 1 2 3 2", 8), chords, 60), 0.35f, -0.35f, 0.3f});
  t.push_back({Pad(1600.0), ParsePattern(Repeat("1+2+3 - - - - - - - - - - - - - - .", 8), chords, 60), 0.22f, 0.0f, 0.5f});
  t.push_back({SynthBass(700.0), ParsePattern(Repeat("1 - . 1 . . 3 - 1 - . 1 . . 3 -", 8), chords, 36), 0.6f, 0.0f, 0.0f});
  t.push_back({Kick(), ParsePattern(Repeat("X . . . . . . . x . . . . . . .", 8)), 0.7f, 0.0f, 0.0f});
  // Seven plain bars plus one written-out fill make eight. A replacement fill must also have
  // sixteen steps.
  t.push_back({Snare(), ParsePattern(Repeat(". . . . x . . . . . . . x . . o", 7) + ". . . . x . . . . . x . x . x x"), 0.4f, 0.1f, 0.2f});
  t.push_back({HiHat(false), ParsePattern(Repeat("x . o . x . o . x . o . x . o .", 8)), 0.25f, 0.3f, 0.05f});
  return Render(song, t, rng);
}

// Ride 1: 140 bpm in E minor, driving rock. 8 bars = 13.7 s.
Clip RideRock(Rng& rng) {
  Song song;
  song.bpm = 140.0;
  song.reverb = {0.6, 0.5, 0.22};
  // The closing B7 pulls back to the opening Em, so the repeat sounds like a resolution; the
  // melody's final D#5 is that chord's third.
  const auto chords = ParseChords("Em C D Em Em C D B7");
  const std::string melody =
      "E5 - . E5 . G5 - . B5 - - . A5 - G5 - | E5 - - - - - . . C5 - E5 - G5 - E5 - | "
      "F#5 - . F#5 . A5 - . D6 - - . C6 - B5 - | B5 - - - - - - - . . G5 - A5 - B5 - | "
      "E6 - . D6 . B5 - . D6 - - . B5 - G5 - | A5 - - . G5 - E5 - G5 - - - E5 - C5 - | "
      "D5 - . F#5 . A5 - . D6 - - . F#5 - A5 - | B5 - - - A5 - - - F#5 - - - D#5 - - . ";
  std::vector<Track> t;
  t.push_back({SawLead(0.9), ParsePattern(melody), 0.45f, 0.15f, 0.3f});
  // Power chords: root and fifth, chugging eighths.
  t.push_back({SawLead(0.4), ParsePattern(Repeat("1+3 - 1+3 - . . 1+3 - 1+3 - . . 1+3 - 1+3 -", 8), chords, 48), 0.22f, -0.4f, 0.15f});
  t.push_back({SynthBass(1100.0), ParsePattern(Repeat("1 . 1 . 1 . 1 . 1 . 1 . 3 . 4 .", 8), chords, 36), 0.6f, 0.0f, 0.0f});
  t.push_back({Kick(), ParsePattern(Repeat("X . . . . . x . X . . . . . . .", 8)), 0.75f, 0.0f, 0.0f});
  t.push_back({Snare(), ParsePattern(Repeat(". . . . X . . . . . . . X . . o", 7) + "X . . . X . . . X . X . X X X X"), 0.5f, 0.1f, 0.2f});
  t.push_back({HiHat(false), ParsePattern(Repeat("x . x . x . x . x . x . x . x .", 8)), 0.25f, 0.35f, 0.05f});
  // One hit and 127 rests fill the 128 steps, so the crash sounds once per pass, at the top of the
  // loop.
  t.push_back({Crash(), ParsePattern("X " + Repeat(".", 127)), 0.35f, -0.3f, 0.2f});
  return Render(song, t, rng);
}

// Ride 2: 126 bpm in D minor, four-on-the-floor funk. 8 bars = 15.2 s.
Clip RideFunk(Rng& rng) {
  Song song;
  // Gives 5250 samples per sixteenth. A nearby tempo such as 120 would give 5512.5, which is not a
  // whole number.
  song.bpm = 126.0;
  song.reverb = {0.65, 0.45, 0.25};
  const auto chords = ParseChords("Dm Bb C A Dm Bb C A7");
  const std::string melody =
      "D5 - . F5 - . A5 - . G5 - F5 - E5 - . | D5 - - - - - . . Bb4 - D5 - F5 - D5 - | "
      "E5 - . G5 - . C6 - . Bb5 - A5 - G5 - . | A5 - - - - - - - E5 - - - C#5 - - - | "
      "F5 - . A5 - . D6 - . C6 - A5 - F5 - . | G5 - - - F5 - D5 - F5 - - - D5 - Bb4 - | "
      "C5 - . E5 - . G5 - . C6 - Bb5 - G5 - . | A5 - - - G5 - - - E5 - - - C#5 - - . ";
  std::vector<Track> t;
  t.push_back({SquareLead(0.3), ParsePattern(melody), 0.4f, 0.2f, 0.3f});
  // The stabs fall on steps 3, 7, 11 and 14; the last comes one step earlier than the regular
  // spacing would put it, which gives the bar its push.
  t.push_back({Bell(3.0, 0.3), ParsePattern(Repeat(". . 1'+2'+3' . . . 1'+2'+3' . . . 1'+2'+3' . . 1'+2'+3' . .", 8), chords, 48), 0.25f, -0.4f, 0.3f});
  t.push_back({SynthBass(1300.0), ParsePattern(Repeat("1 - . 1 . . 1' - . . 3 - 4 . 3 .", 8), chords, 36), 0.6f, 0.0f, 0.0f});
  t.push_back({Kick(), ParsePattern(Repeat("X . . . x . . . X . . . x . . .", 8)), 0.75f, 0.0f, 0.0f});
  t.push_back({Clap(), ParsePattern(Repeat(". . . . x . . . . . . . x . . .", 8)), 0.45f, 0.0f, 0.25f});
  t.push_back({HiHat(true), ParsePattern(Repeat(". . x . . . x . . . x . . . x .", 8)), 0.2f, 0.3f, 0.05f});
  // Rests on steps 3, 7, 11 and 15, exactly where the other hi-hat track plays, so the two
  // interlock. Edit them as a pair.
  t.push_back({HiHat(false), ParsePattern(Repeat("x o . o x o . o x o . o x o . o", 8)), 0.15f, -0.3f, 0.0f});
  return Render(song, t, rng);
}

// Ride 3: 150 bpm in G, chip-tune. 8 bars = 12.8 s.
Clip RideChip(Rng& rng) {
  Song song;
  // A sixteenth is 4410 samples here, exactly 0.1 s, and the loop is 564,480 samples long.
  song.bpm = 150.0;
  song.reverb = {0.4, 0.5, 0.12};
  const auto chords = ParseChords("G Em C D G Em C D");
  const std::string melody =
      "G5 - B5 - D6 - B5 - G5 - B5 - D6 - G6 - | E6 - - - D6 - B5 - G5 - - - B5 - - - | "
      "C6 - - - E6 - - - G6 - E6 - C6 - E6 - | D6 - - - - - - - F#6 - E6 - D6 - A5 - | "
      "B5 - - - G5 - - - D6 - - - B5 - G5 - | G5 - E5 - G5 - B5 - E6 - - - D6 - B5 - | "
      "C6 - E6 - G6 - E6 - C6 - - - B5 - A5 - | A5 - - - D6 - - - F#5 - - - A5 - - . ";
  std::vector<Track> t;
  t.push_back({SquareLead(0.25), ParsePattern(melody), 0.45f, 0.1f, 0.2f});
  t.push_back({SquareLead(0.125), ParsePattern(Repeat("1 3 5 3 1 3 5 3 1 3 5 3 1 3 5 3", 8), chords, 60), 0.18f, -0.3f, 0.1f});
  t.push_back({TriangleBass(), ParsePattern(Repeat("1 - 1 - 4 - 1 - 1 - 1 - 4 - 3 -", 8), chords, 36), 0.7f, 0.0f, 0.0f});
  // The whole kit is one instrument at three settings: 0.0 plays the kick's rhythm, 0.55 the
  // backbeat on steps 5 and 13, and 1.0 the steady eighths.
  t.push_back({ChipDrum(0.0), ParsePattern(Repeat("X . . . . . . . X . x . . . . .", 8)), 0.6f, 0.0f, 0.0f});
  t.push_back({ChipDrum(0.55), ParsePattern(Repeat(". . . . X . . . . . . . X . . .", 8)), 0.4f, 0.0f, 0.1f});
  t.push_back({ChipDrum(1.0), ParsePattern(Repeat("x . x . x . x . x . x . x . x x", 8)), 0.2f, 0.2f, 0.0f});
  return Render(song, t, rng);
}

}  // namespace

Clip MenuMusic(RecipeContext& ctx) { return Menu(ctx.rng); }

Clip RideMusic(RecipeContext& ctx) {
  // The variant number selects the tune, with 0, 1 and 2 valid. A further tune needs its own case
  // here.
  switch (ctx.variant) {
    case 0: return RideRock(ctx.rng);
    case 1: return RideFunk(ctx.rng);
    case 2: return RideChip(ctx.rng);
    // An unknown variant throws instead of falling back to some tune, so a wrong number shows up
    // when the sound is generated.
    default: throw std::out_of_range("no such riding tune");
  }
}

}  // namespace soundgen
