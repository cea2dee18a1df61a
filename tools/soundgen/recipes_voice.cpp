// Rider voices: short exclamations for a crash, a flip, a long flight and a boost, male and
// female. Spoken by espeak-ng when it is installed and then bent, toned and driven so they
// sound shouted rather than read out; otherwise sung by the formant voice from a vowel plan.

#include "tools/soundgen/recipes.h"
#include "tools/soundgen/voice.h"

#include <algorithm>
#include <stdexcept>

namespace soundgen {

namespace {

// Female takes sit a little under an octave above the male ones with shorter vocal tracts.
constexpr double kFemalePitch = 1.85;
// Applies to the sung fallback only, where it multiplies each formant centre: the 730 Hz first
// formant of 'a' moves to about 861 Hz.
constexpr double kFemaleFormants = 1.18;

// One row serves both routes through Shout. The spoken route reads words, pitch, speed and bend,
// the fields from seconds down shape the sung fallback, and drive applies to either. The tables
// fill rows by position, so a field added or moved here must be added or moved in each row.
struct Take {
  const char* words;
  int pitch;  // espeak-ng pitch for the male take; the female one adds 20 (at most 99)
  int speed;
  // Indexed by the fraction of the word, 0 to 1, since the length of a spoken take isn't known in
  // advance. pitchHz and level are indexed in seconds instead.
  Curve bend;  // semitones over the word
  double drive;
  // Fallback vowel plan (male values)
  double seconds;
  Curve pitchHz;
  Curve level;
  // (seconds, vowel) pairs in ascending time. The sound glides from one vowel to the next, so
  // naming a vowel twice holds it: "Ouch!" stays on 'a' from 0.0 to 0.2 and then moves to 'u' by
  // 0.4.
  std::vector<std::pair<double, char>> vowels;
  double roughness;
};

// The lambdas capture copies of the curves, so they don't depend on the take once this returns.
Exclamation Build(const Take& take, bool female) {
  Exclamation e;
  e.words = take.words;
  e.female = female;
  // A pitch of 70 becomes 90 for the female take, while 88 would become 108 and is held at 99.
  e.espeakPitch = std::min(99, take.pitch + (female ? 20 : 0));
  e.espeakSpeed = take.speed;
  const Curve bend = take.bend;
  e.bend = [bend](double x) { return bend.At(x); };
  e.drive = take.drive;
  VowelPlan& p = e.fallback;
  p.seconds = take.seconds;
  const Curve hz = take.pitchHz;
  // Multiplying the frequency keeps the intervals of the melody: "Ahh!" starts at 230 Hz for the
  // male voice and 425.5 Hz for the female.
  const double scale = female ? kFemalePitch : 1.0;
  p.pitchHz = [hz, scale](double t) { return hz.At(t) * scale; };
  const Curve level = take.level;
  p.level = [level](double t) { return level.At(t); };
  p.vowels = take.vowels;
  p.formantScale = female ? kFemaleFormants : 1.0;
  p.roughness = take.roughness;
  p.breath = 0.1;
  return e;
}

// The result refers into the table, so the table must outlive it; the static tables below do.
const Take& Pick(const std::vector<Take>& takes, int variant) {
  if (variant < 0 || static_cast<std::size_t>(variant) >= takes.size()) throw std::out_of_range("no such voice take");
  return takes[static_cast<std::size_t>(variant)];
}

// Built on the first call and kept until the program ends. Row order is the variant number, so
// variant 0 is "Ahh!" and reordering rows changes which clip a variant produces. The other tables
// work the same way.
const std::vector<Take>& DeadTakes() {
  static const std::vector<Take> takes{
      {"Ahh!", 70, 120, Curve({{0.0, 3.0}, {0.3, 1.0}, {1.0, -5.0}}), 2.6, 0.75,
       Curve({{0.0, 230.0}, {0.15, 240.0}, {0.75, 140.0}}), Curve({{0.0, 0.0}, {0.03, 1.0}, {0.45, 0.7}, {0.75, 0.0}}),
       {{0.0, 'a'}, {0.75, '@'}}, 0.7},
      {"Ouch!", 75, 150, Curve({{0.0, 2.0}, {1.0, -2.0}}), 2.4, 0.5,
       Curve({{0.0, 210.0}, {0.5, 170.0}}), Curve({{0.0, 0.0}, {0.02, 1.0}, {0.3, 0.8}, {0.5, 0.0}}),
       {{0.0, 'a'}, {0.2, 'a'}, {0.4, 'u'}}, 0.4},
      {"Oh no!", 70, 140, Curve({{0.0, 0.0}, {0.5, 1.0}, {1.0, -3.0}}), 2.2, 0.8,
       Curve({{0.0, 180.0}, {0.35, 205.0}, {0.8, 130.0}}),
       Curve({{0.0, 0.0}, {0.03, 1.0}, {0.2, 0.9}, {0.26, 0.3}, {0.32, 1.0}, {0.6, 0.8}, {0.8, 0.0}}),
       {{0.0, 'o'}, {0.2, 'o'}, {0.27, 'n'}, {0.33, 'o'}, {0.7, 'u'}}, 0.3},
  };
  return takes;
}

// Drive is 1.8 and roughness 0.1 here, against at least 2.2 and 0.3 for crashes, which keeps the
// cheers free of most of the rasp.
const std::vector<Take>& FlipTakes() {
  static const std::vector<Take> takes{
      {"Yeah!", 88, 150, Curve({{0.0, -1.0}, {0.4, 4.0}, {1.0, 1.0}}), 1.8, 0.55,
       Curve({{0.0, 180.0}, {0.2, 260.0}, {0.55, 220.0}}), Curve({{0.0, 0.0}, {0.04, 1.0}, {0.35, 0.8}, {0.55, 0.0}}),
       {{0.0, 'i'}, {0.1, 'e'}, {0.3, 'A'}}, 0.1},
      {"Woo hoo!", 85, 160, Curve({{0.0, 0.0}, {0.45, 0.0}, {0.6, 5.0}, {1.0, 6.0}}), 1.8, 0.75,
       Curve({{0.0, 200.0}, {0.3, 210.0}, {0.38, 300.0}, {0.75, 320.0}}),
       Curve({{0.0, 0.0}, {0.04, 1.0}, {0.28, 0.6}, {0.33, 0.2}, {0.4, 1.0}, {0.75, 0.0}}),
       {{0.0, 'u'}, {0.3, 'u'}, {0.35, '@'}, {0.42, 'u'}}, 0.1},
      {"Yahoo!", 88, 150, Curve({{0.0, 0.0}, {0.4, 1.0}, {0.7, 5.0}, {1.0, 4.0}}), 1.8, 0.7,
       Curve({{0.0, 190.0}, {0.25, 220.0}, {0.32, 290.0}, {0.7, 280.0}}),
       Curve({{0.0, 0.0}, {0.04, 1.0}, {0.25, 0.8}, {0.3, 0.4}, {0.35, 1.0}, {0.7, 0.0}}),
       {{0.0, 'i'}, {0.08, 'a'}, {0.28, 'a'}, {0.36, 'u'}}, 0.1},
  };
  return takes;
}

const std::vector<Take>& FlyTakes() {
  static const std::vector<Take> takes{
      {"Whoa!", 80, 110, Curve({{0.0, -2.0}, {0.5, 3.0}, {1.0, 0.0}}), 1.6, 0.85,
       Curve({{0.0, 170.0}, {0.4, 230.0}, {0.85, 190.0}}), Curve({{0.0, 0.0}, {0.08, 1.0}, {0.6, 0.8}, {0.85, 0.0}}),
       {{0.0, 'u'}, {0.12, 'o'}, {0.45, 'a'}}, 0.15},
      {"Wheee!", 85, 110, Curve({{0.0, 0.0}, {1.0, 6.0}}), 1.6, 0.9,
       Curve({{0.0, 220.0}, {0.9, 380.0}}), Curve({{0.0, 0.0}, {0.06, 1.0}, {0.7, 0.9}, {0.9, 0.0}}),
       {{0.0, 'u'}, {0.1, 'i'}}, 0.05},
  };
  return takes;
}

// With a single row, any variant except 0 makes Pick throw.
const std::vector<Take>& BoostTakes() {
  static const std::vector<Take> takes{
      {"Let's go!", 85, 160, Curve({{0.0, 0.0}, {0.5, 1.0}, {1.0, 4.0}}), 2.0, 0.7,
       Curve({{0.0, 190.0}, {0.2, 200.0}, {0.3, 230.0}, {0.7, 280.0}}),
       Curve({{0.0, 0.0}, {0.03, 0.9}, {0.14, 0.7}, {0.22, 0.1}, {0.28, 1.0}, {0.7, 0.0}}),
       {{0.0, 'e'}, {0.15, 'e'}, {0.25, 'o'}, {0.5, 'u'}}, 0.1},
  };
  return takes;
}

// Options from the context win over the defaults. The context's generator is handed on, but Shout
// draws from it only when it has to sing.
Clip Say(RecipeContext& ctx, const std::vector<Take>& takes, bool female) {
  const VoiceOptions defaults;
  const Exclamation e = Build(Pick(takes, ctx.variant), female);
  return Clip::Mono(Shout(e, ctx.voice ? *ctx.voice : defaults, ctx.rng));
}

}  // namespace

// Male and female recipes share a table, so a given variant says the same words in both voices.
Clip VoiceMaleDead(RecipeContext& ctx) { return Say(ctx, DeadTakes(), false); }
Clip VoiceFemaleDead(RecipeContext& ctx) { return Say(ctx, DeadTakes(), true); }
Clip VoiceMaleFlip(RecipeContext& ctx) { return Say(ctx, FlipTakes(), false); }
Clip VoiceFemaleFlip(RecipeContext& ctx) { return Say(ctx, FlipTakes(), true); }
Clip VoiceMaleFly(RecipeContext& ctx) { return Say(ctx, FlyTakes(), false); }
Clip VoiceFemaleFly(RecipeContext& ctx) { return Say(ctx, FlyTakes(), true); }
Clip VoiceMaleBoost(RecipeContext& ctx) { return Say(ctx, BoostTakes(), false); }
Clip VoiceFemaleBoost(RecipeContext& ctx) { return Say(ctx, BoostTakes(), true); }

}  // namespace soundgen
