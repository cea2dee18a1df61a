/*
 * Builds the sequencer's instruments: each factory returns a function that renders one note into a
 * fresh buffer. Oscillators, filters and phases are created inside that function, so notes share
 * no state except the caller's random generator, whose draws must keep their order for a
 * repeatable result. The melodic voices take their length from the gate, while the drums have
 * fixed lengths that ignore it. Filters run sample by sample alongside the envelope.
 */
#include "tools/soundgen/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {

// Cents to a frequency ratio.
double Cents(double c) { return std::pow(2.0, c / 1200.0); }

// Vibrato that fades in after `delay`: a frequency multiplier.
double Vibrato(double t, double delay, double rateHz, double depthCents) {
  // The sine is timed from the end of the delay, so the multiplier leaves 1 without a jump. With a
  // delay of 0.18 s the depth is full at 0.38 s.
  if (t < delay) return 1.0;
  const double fade = std::min(1.0, (t - delay) / 0.2);
  return Cents(depthCents * fade * std::sin(kTwoPi * rateHz * (t - delay)));
}

// Filter sweeps are recomputed every few samples: cheaper and inaudible.
constexpr std::size_t kControlEvery = 16;

}  // namespace

// Velocity acts twice, on loudness and on how far the filter opens, so soft notes are also duller.
Instrument SawLead(double brightness) {
  return [brightness](double hz, double gate, float velocity, Rng& rng) {
    const Adsr env{0.006, 0.2, 0.65, 0.18};
    Signal out(Samples(env.Length(gate) + 0.02));
    Osc a(Wave::Saw, rng.Uniform()), b(Wave::Saw, rng.Uniform()), sub(Wave::Square, 0.0);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      const double f = hz * Vibrato(t, 0.18, 5.5, 14.0);
      // This is true at sample 0, so the filter is set before it is first used; until then its
      // default coefficients pass the input unchanged. Later calls change the coefficients but
      // keep the filter's memory, which avoids clicks.
      if (i % kControlEvery == 0) {
        // At 440 Hz with full brightness and velocity the cutoff starts at 880 + 600 + 2600 = 4080
        // Hz and sinks towards 1480 Hz.
        const double cutoff = hz * 2.0 + 600.0 + brightness * 2600.0 * velocity * Decay(t, 0.25);
        lp.Set(Biquad::Type::LowPass, cutoff, 1.1);
      }
      // Saws 7 cents either side of 440 Hz lie about 3.6 Hz apart, which is heard as slow beating.
      // Vibrato is already in f, so the three oscillators move together.
      const double raw = 0.45 * a.Next(f * Cents(7)) + 0.45 * b.Next(f * Cents(-7)) + 0.25 * sub.Next(f * 0.5);
      out[i] = lp.Process(static_cast<float>(raw)) * static_cast<float>(env.At(t, gate) * velocity);
    }
    return out;
  };
}

// Takes nothing from the generator, so using it leaves the random draws of other notes unchanged.
Instrument SquareLead(double pulseWidth) {
  return [pulseWidth](double hz, double gate, float velocity, Rng&) {
    const Adsr env{0.002, 0.08, 0.7, 0.06};
    Signal out(Samples(env.Length(gate) + 0.01));
    Osc o(Wave::Square, 0.0, pulseWidth);
    Biquad lp = Biquad::LowPass(7000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      const float s = o.Next(hz * Vibrato(t, 0.12, 6.0, 18.0));
      out[i] = lp.Process(s) * static_cast<float>(0.5 * env.At(t, gate) * velocity);
    }
    return out;
  };
}

// A burst of noise circulates in a delay line one period long. Each trip averages neighbouring
// samples, so the highs die first and the noise settles into a pitched string tone.
Instrument Pluck(double brightness) {
  return [brightness](double hz, double gate, float velocity, Rng& rng) {
    // The two-point average in the loop adds half a sample of delay.
    const auto period = static_cast<std::size_t>(std::max(2.0, std::round(kRate / hz - 0.5)));
    // If kRate / hz is 100.2, the line gets round(99.7) = 100 samples, and the averaging brings
    // the loop to 100.5. The minimum of 2 keeps very high notes from getting an empty line.
    std::vector<float> line(period);
    OnePole tone(800.0 + 9000.0 * brightness * velocity);
    // One draw per sample of the line, so the pitch decides how far the generator advances.
    // Velocity raises the cutoff, making hard plucks brighter.
    for (auto& x : line) x = tone.Process(rng.White());
    // At 440 Hz this tail is 198 trips round the line, and 0.975^198 leaves under 1% of the level
    // from the damping alone.
    const double ring = 0.45;
    Signal out(Samples(gate + ring));
    std::size_t pos = 0;
    float prev = 0.0f;
    const std::size_t gateEnd = Samples(gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float cur = line[pos];
      // Held notes ring; released ones are damped by the player's hand.
      const float loss = i < gateEnd ? 0.996f : 0.975f;
      // The damped average goes back into the line, but prev keeps the value as it was read;
      // storing the averaged one would turn this into a different filter.
      line[pos] = 0.5f * (cur + prev) * loss;
      prev = cur;
      out[i] = cur * velocity;
      if (++pos == period) pos = 0;
    }
    FadeOut(out, 0.02);
    return out;
  };
}

// The filter closes towards 180 Hz within a few tenths of a second, so the saw gives the attack
// its edge and the sine carries the held note.
Instrument SynthBass(double cutoffHz) {
  return [cutoffHz](double hz, double gate, float velocity, Rng&) {
    const Adsr env{0.004, 0.12, 0.75, 0.06};
    Signal out(Samples(env.Length(gate) + 0.01));
    Osc saw(Wave::Saw), sine(Wave::Sine);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      if (i % kControlEvery == 0) lp.Set(Biquad::Type::LowPass, 180.0 + cutoffHz * velocity * Decay(t, 0.12), 1.4);
      const double raw = 0.6 * saw.Next(hz) + 0.7 * sine.Next(hz);
      out[i] = lp.Process(static_cast<float>(raw)) * static_cast<float>(env.At(t, gate) * velocity);
    }
    return out;
  };
}

Instrument TriangleBass() {
  return [](double hz, double gate, float velocity, Rng&) {
    const Adsr env{0.002, 0.05, 0.9, 0.03};
    Signal out(Samples(env.Length(gate) + 0.01));
    Osc tri(Wave::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = tri.Next(hz) * static_cast<float>(env.At(TimeOf(i), gate) * velocity);
    }
    return out;
  };
}

Instrument Pad(double cutoffHz) {
  return [cutoffHz](double hz, double gate, float velocity, Rng& rng) {
    const Adsr env{0.25, 0.4, 0.75, 0.6};
    Signal out(Samples(env.Length(gate) + 0.02));
    // Braced initialisers are evaluated left to right, so the three random phases are drawn in a
    // fixed order.
    std::array<Osc, 3> o{Osc(Wave::Saw, rng.Uniform()), Osc(Wave::Saw, rng.Uniform()), Osc(Wave::Saw, rng.Uniform())};
    // These are frequency ratios, so 1.0 is the undetuned saw. The uneven offsets make the outer
    // two beat against it at different speeds, about 2.8 and 2.5 Hz at 440 Hz.
    const std::array<double, 3> detune{Cents(-11), 1.0, Cents(10)};
    Biquad lp = Biquad::LowPass(cutoffHz, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
      double raw = 0.0;
      for (int k = 0; k < 3; ++k) raw += o[static_cast<std::size_t>(k)].Next(hz * detune[static_cast<std::size_t>(k)]);
      out[i] = lp.Process(static_cast<float>(raw / 3.0)) * static_cast<float>(env.At(TimeOf(i), gate) * velocity);
    }
    return out;
  };
}

// One sine shifts the phase of another. The shift decays twice as fast as the loudness, so the
// strike is rich in overtones and the tail nears a plain sine.
Instrument Bell(double ratio, double decaySeconds) {
  return [ratio, decaySeconds](double hz, double gate, float velocity, Rng&) {
    // Three time constants bring the level to about 5%. With a 0.6 s decay, a gate of 0.5 gives
    // 2.3 s, while a gate of 2 would give 3.8 and is capped at 3.
    const double length = std::min(gate + decaySeconds * 3.0, 3.0);
    Signal out(Samples(length));
    double pc = 0.0, pm = 0.0;
    const std::size_t gateEnd = Samples(gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      const double index = 0.3 + 2.2 * velocity * Decay(t, decaySeconds * 0.5);
      const double mod = std::sin(kTwoPi * pm) * index;
      double amp = Percussive(t, 0.002, decaySeconds);
      // The extra decay is timed from the gate, so it starts near 1 and the release makes no step.
      if (i > gateEnd) amp *= Decay(t - gate, 0.12);
      out[i] = static_cast<float>(std::sin(kTwoPi * pc + mod) * amp * velocity);
      pc += hz / kRate;
      pm += hz * ratio / kRate;
      // Dropping whole cycles leaves the sine unchanged and keeps the phase small, so it loses no
      // precision on long notes.
      pc -= std::floor(pc);
      pm -= std::floor(pm);
    }
    FadeOut(out, 0.01);
    return out;
  };
}

Instrument Brass() {
  return [](double hz, double gate, float velocity, Rng& rng) {
    const Adsr env{0.03, 0.15, 0.8, 0.15};
    Signal out(Samples(env.Length(gate) + 0.02));
    Osc a(Wave::Saw, rng.Uniform()), b(Wave::Saw, rng.Uniform());
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      // One envelope value drives both loudness and cutoff. At full velocity the cutoff runs from
      // 1.5 to 6.5 times the pitch, 660 to 2860 Hz for 440 Hz, and closes again on release.
      const double level = env.At(t, gate);
      // The filter follows the breath: brighter as the note swells.
      if (i % kControlEvery == 0) lp.Set(Biquad::Type::LowPass, hz * (1.5 + 5.0 * level * velocity), 0.9);
      const double f = hz * Vibrato(t, 0.25, 5.0, 10.0);
      const double raw = 0.5 * a.Next(f * Cents(4)) + 0.5 * b.Next(f * Cents(-4));
      out[i] = lp.Process(static_cast<float>(raw)) * static_cast<float>(level * velocity);
    }
    return out;
  };
}

Instrument Kick() {
  return [](double, double, float velocity, Rng& rng) {
    Signal out(Samples(0.45));
    double phase = 0.0;
    Biquad click = Biquad::HighPass(1200.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      const double f = 48.0 + 130.0 * Decay(t, 0.035);
      // The frequency changes from sample to sample, so the phase is summed; sin(2π·f·t) with a
      // falling f would bend the pitch wrongly.
      phase += f / kRate;
      const double body = std::sin(kTwoPi * phase) * Percussive(t, 0.001, 0.22);
      const double tick = click.Process(rng.White()) * Decay(t, 0.003) * 0.35;
      // Dividing by 1.6 keeps quiet parts near their original level while peaks stay below 0.625.
      // Velocity is applied outside tanh, so it changes loudness but not distortion.
      out[i] = static_cast<float>(std::tanh(1.6 * (body + tick)) / 1.6 * velocity);
    }
    FadeOut(out, 0.03);
    return out;
  };
}

Instrument Snare() {
  return [](double, double, float velocity, Rng& rng) {
    Signal out(Samples(0.32));
    Biquad hp = Biquad::HighPass(1500.0);
    Biquad peak = Biquad::Peak(4500.0, 1.0, 4.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      // Both pitches are fixed, so time can be used directly as phase. The higher tone fades
      // sooner, leaving 180 Hz as the body.
      const double tone = 0.5 * std::sin(kTwoPi * 180.0 * t) * Decay(t, 0.06) +
                          0.3 * std::sin(kTwoPi * 330.0 * t) * Decay(t, 0.04);
      const double noise = peak.Process(hp.Process(rng.White())) * Percussive(t, 0.0008, 0.11) * 0.8;
      out[i] = static_cast<float>((tone + noise) * velocity);
    }
    FadeOut(out, 0.03);
    return out;
  };
}

Instrument HiHat(bool open) {
  return [open](double, double, float velocity, Rng& rng) {
    // The buffer lengths below follow these decays: 0.5 s is about 3.6 time constants and 0.09 s
    // is 5, so little is left for the fade to remove.
    const double tau = open ? 0.14 : 0.018;
    Signal out(Samples(open ? 0.5 : 0.09));
    // Six detuned squares give the metallic cluster of an analogue hat.
    static constexpr std::array<double, 6> kPartials{355.0, 527.0, 634.0, 898.0, 928.0, 1373.0};
    std::array<Osc, 6> o{Osc(Wave::Square), Osc(Wave::Square), Osc(Wave::Square),
                         Osc(Wave::Square), Osc(Wave::Square), Osc(Wave::Square)};
    Biquad bp = Biquad::BandPass(9500.0, 0.9);
    Biquad hp = Biquad::HighPass(7000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      double metal = 0.0;
      for (std::size_t k = 0; k < o.size(); ++k) metal += o[k].Next(kPartials[k]);
      // The band-pass shapes only the squares; the noise joins after it, and both then go through
      // the high-pass.
      const double raw = bp.Process(static_cast<float>(metal / 6.0)) + 0.5 * rng.White();
      out[i] = static_cast<float>(hp.Process(static_cast<float>(raw)) * Percussive(t, 0.0005, tau) * velocity * 0.7);
    }
    FadeOut(out, 0.01);
    return out;
  };
}

Instrument Clap() {
  return [](double, double, float velocity, Rng& rng) {
    Signal out(Samples(0.3));
    Biquad bp = Biquad::BandPass(1200.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      // Three hands that do not quite land together, then the room.
      double env = 0.0;
      // For the later hands t - at is negative at first, so this needs Percussive to be silent
      // before time zero. The hits are 9 ms apart with a 4 ms decay, so each falls to about a
      // tenth before the next.
      for (double at : {0.0, 0.009, 0.018}) env += Percussive(t - at, 0.0005, 0.004);
      env += 0.6 * Percussive(t - 0.027, 0.001, 0.09);
      out[i] = static_cast<float>(bp.Process(rng.White()) * env * velocity * 1.6);
    }
    FadeOut(out, 0.02);
    return out;
  };
}

// Unlike the other drums it uses the note's pitch, starting at 1.6 times hz and settling on it:
// 192 Hz down to 120.
Instrument Tom() {
  return [](double hz, double, float velocity, Rng& rng) {
    Signal out(Samples(0.4));
    double phase = 0.0;
    OnePole lp(3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      phase += hz * (1.0 + 0.6 * Decay(t, 0.04)) / kRate;
      const double body = std::sin(kTwoPi * phase) * Percussive(t, 0.001, 0.18);
      const double skin = lp.Process(rng.White()) * Decay(t, 0.02) * 0.3;
      out[i] = static_cast<float>((body + skin) * velocity);
    }
    FadeOut(out, 0.03);
    return out;
  };
}

Instrument Crash() {
  return [](double, double, float velocity, Rng& rng) {
    Signal out(Samples(2.0));
    Biquad hp = Biquad::HighPass(4500.0);
    Biquad shimmer = Biquad::Peak(8000.0, 0.7, 5.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      // The product of two sines is their difference and sum, 2120 and 8340 Hz. The high-pass
      // weakens the first, and the second lies near the 8 kHz boost.
      const double ring = std::sin(kTwoPi * 5230.0 * t) * std::sin(kTwoPi * 3110.0 * t) * 0.2;
      const float raw = static_cast<float>(rng.White() + ring);
      out[i] = shimmer.Process(hp.Process(raw)) * static_cast<float>(Percussive(t, 0.002, 0.55) * velocity * 0.6);
    }
    FadeOut(out, 0.2);
    return out;
  };
}

Instrument ChipDrum(double tone) {
  return [tone](double, double, float velocity, Rng& rng) {
    // Runs from 0.3 s at tone 0 to 0.08 s at tone 1; the decay below is a fraction of it, so the
    // two scale together.
    const double length = 0.3 - 0.22 * tone;
    Signal out(Samples(length));
    // Consoles clocked their noise register; a slower clock gives a darker hiss.
    const double clock = 2000.0 + 16000.0 * tone;
    // Adding 1 keeps the register from being zero, a state whose feedback is zero forever and
    // would give no noise.
    unsigned reg = 1u + static_cast<unsigned>(rng.Int(0, 0x7FFE));
    double acc = 0.0;
    float level = 1.0f;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      // acc gathers fractions of a clock step, and level is held until a whole one is due.
      acc += clock / kRate;
      while (acc >= 1.0) {
        acc -= 1.0;
        // The two lowest bits are combined and fed in at bit 14. A register of 1 gives bit 1 and
        // becomes 0x4000, whose low bit is 0, so the level turns to -1.
        const unsigned bit = (reg ^ (reg >> 1)) & 1u;
        reg = (reg >> 1) | (bit << 14);
        level = (reg & 1u) ? 1.0f : -1.0f;
      }
      double v = level * 0.6;
      if (tone < 0.3) {
        // The kick is mostly a falling square.
        phase += (60.0 + 200.0 * Decay(t, 0.02)) / kRate;
        // Noise adds at most 0.25 × 0.6 = 0.15 to the square's 0.8, so the sum stays below 1.
        v = 0.25 * v + (std::fmod(phase, 1.0) < 0.5 ? 0.8 : -0.8);
      }
      out[i] = static_cast<float>(v * Percussive(t, 0.0005, length * 0.3) * velocity);
    }
    FadeOut(out, 0.01);
    return out;
  };
}

}  // namespace soundgen
