/*
 * Takes the sequencer from text to sound: note names and chord symbols become numbers, patterns
 * become notes placed on steps, and a song with its tracks becomes a looping clip. The parser
 * tests compare against tables of expected values, while the render test measures loudness in
 * chosen steps and the join of the loop. Malformed text and a tempo that does not fit whole
 * samples must throw std::invalid_argument.
 */
#include "tools/soundgen/instruments.h"
#include "tools/soundgen/sequencer.h"

#include "analysis.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace soundgen;

namespace {

bool Same(const Note& a, const Note& b) {
  return a.step == b.step && a.length == b.length && a.midi == b.midi && a.velocity == b.velocity;
}

}  // namespace

TEST(soundgenSequencer, NoteNamesGiveMidiNumbers) {
  // The number is 12 * (octave + 1) plus the pitch class: E10 gives 12 * 11 + 4 = 136, past MIDI's
  // 127 and not clamped. Cb4 drops into the octave below, to 59.
  const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59},
                                               {"Cb4", 59}, {"G-1", 7}, {"E10", 136}, {"f#2", 42}};
  for (const auto& [name, midi] : cases) EXPECT_EQ(ParseNoteName(name), midi) << name;
  for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C4x", "C123"}) {
    EXPECT_THROW(ParseNoteName(bad), std::invalid_argument) << bad;
  }
}

TEST(soundgenSequencer, PatternsBecomeNotesWithLengthsAndAccents) {
  struct Case {
    const char* pattern;
    std::vector<Note> notes;
  };
  // Each token fills one step and a dash lengthens the notes before it. The bar line takes no
  // step, so G4 after "C4+E4 - |" starts at step 2.
  const Case cases[] = {
      {"C4 - - .", {{0, 3, 60, 0.8f}}},
      {". E4! . G4?", {{1, 1, 64, 1.0f}, {3, 1, 67, 0.55f}}},
      {"C4+E4 - | G4", {{0, 2, 60, 0.8f}, {0, 2, 64, 0.8f}, {2, 1, 67, 0.8f}}},
      {"x X o .", {{0, 1, 60, 0.8f}, {1, 1, 60, 1.0f}, {2, 1, 60, 0.45f}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto notes = ParsePattern(c.pattern);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_TRUE(Same(notes[i], c.notes[i])) << "note " << i << ": step " << notes[i].step << " length "
                                              << notes[i].length << " midi " << notes[i].midi;
    }
  }
}

TEST(soundgenSequencer, ChordDegreesFollowEachBarsChord) {
  const auto chords = ParseChords("C Am B7");
  // Two steps a bar: the root and the fourth tone (octave of a triad, seventh of B7).
  const auto notes = ParsePattern("1 4 1 4 1 4 3' 1,", chords, 48, 2);
  // Base plus root plus interval: C gives 48 and 60, Am 48 + 9 = 57 and 69, B7 59 and 59 + 10 =
  // 69. The fourth bar has no chord of its own and wraps round to C, where 3' is the fifth an
  // octave up and 1, the root an octave down.
  const std::vector<double> expected{48, 60, 57, 69, 59, 69, 48 + 7 + 12, 48 - 12};
  ASSERT_EQ(notes.size(), expected.size());
  for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].midi, expected[i]) << "note " << i;
}

TEST(soundgenSequencer, BadPatternsNameTheirToken) {
  struct Case {
    const char* pattern;
    const char* token;
  };
  // A dash needs a note to hold, and a degree needs chords, which the call below does not pass, so
  // "2" must fail here.
  const Case cases[] = {{"- C4", "-"}, {"C4 Q4", "Q4"}, {"C4++E4", "C4++E4"}, {"0", "0"}, {"2", "2"}};
  for (const Case& c : cases) {
    try {
      ParsePattern(c.pattern);
      ADD_FAILURE() << c.pattern << " parsed";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.token), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseChord("Cq"), std::invalid_argument);
}

TEST(soundgenSequencer, ChordSymbolsGiveTheirIntervals) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"C", {0, 4, 7}}, {"Am", {0, 3, 7}}, {"G7", {0, 4, 7, 10}}, {"Dm7", {0, 3, 7, 10}},
      {"Bbmaj7", {0, 4, 7, 11}}, {"Esus4", {0, 5, 7}}, {"F#dim", {0, 3, 6}}};
  for (const auto& [symbol, intervals] : cases) EXPECT_EQ(ParseChord(symbol).intervals, intervals) << symbol;
  EXPECT_EQ(ParseChord("Bb").rootPitchClass, 10);
  EXPECT_EQ(ParseChord("F#dim").rootPitchClass, 6);
}

TEST(soundgenSequencer, TempoMustGiveWholeSampleSteps) {
  // A sixteenth lasts 44100 * 60 / bpm / 4 = 661500 / bpm samples, a whole number for each of
  // these: 6300 at 105, for example.
  for (double bpm : {100.0, 105.0, 126.0, 140.0, 150.0}) {
    Song s;
    s.bpm = bpm;
    EXPECT_NO_THROW(StepSamples(s)) << bpm;
  }
  Song bad;
  bad.bpm = 120.0;  // 5512.5 samples a sixteenth
  EXPECT_THROW(StepSamples(bad), std::invalid_argument);
}

TEST(soundgenSequencer, ALoopRingsOverItsEndIntoItsStart) {
  Song song;
  song.bpm = 150.0;  // 4410 samples a step
  song.bars = 1;
  song.reverb.wet = 0.0;
  // One long bell struck on the last step: its ring must come back round at the start.
  std::vector<Track> tracks{{Bell(2.0, 0.5), ParsePattern(". . . . . . . . . . . . . . . A5"), 1.0f, 0.0f, 0.0f}};
  Rng rng(1);
  const Clip c = RenderLoop(song, tracks, rng);
  ASSERT_EQ(c.Frames(), 16u * 4410u);
  ASSERT_EQ(c.ChannelCount(), 2);
  const soundgen_test::Samples head(c.channels[0].begin(), c.channels[0].begin() + 4410);
  // Step 8 comes nine steps, 0.9 s, after the strike on step 15, so the ring has died down by
  // then; the head begins only one step after the strike.
  const soundgen_test::Samples middle(c.channels[0].begin() + 4410 * 8, c.channels[0].begin() + 4410 * 9);
  EXPECT_GT(soundgen_test::RmsOf(head), 0.05) << "the ring did not wrap into the start";
  EXPECT_LT(soundgen_test::RmsOf(middle), soundgen_test::RmsOf(head) * 0.2);
  const soundgen_test::Samples all(c.channels[0].begin(), c.channels[0].end());
  const auto seam = soundgen_test::SeamOf(all);
  EXPECT_LT(seam.step, 1.5);
  EXPECT_LT(seam.bend, 1.5);
}
