#pragma once

// Instruments for the sequencer: melodic voices and a drum kit, each a function from
// (frequency, gate, velocity, noise) to a rendered note.

#include "tools/soundgen/sequencer.h"

namespace soundgen {

/// Two detuned saws and a square sub an octave down through an enveloped low-pass.
Instrument SawLead(double brightness = 1.0);
/// Pulse wave with a little vibrato: the chip-tune lead.
Instrument SquareLead(double pulseWidth = 0.25);
/// Karplus-Strong plucked string.
Instrument Pluck(double brightness = 0.7);
/// Saw and sine through a snappy low-pass.
Instrument SynthBass(double cutoffHz = 900.0);
/// Plain triangle bass (chip-tune).
Instrument TriangleBass();
/// Slow, wide detuned-saw pad for chords.
Instrument Pad(double cutoffHz = 1800.0);
/// Two-operator FM bell; `ratio` sets how metallic it is.
Instrument Bell(double ratio = 3.5, double decaySeconds = 0.6);
/// Brass-like stab for fanfares: saws whose filter opens with the note.
Instrument Brass();

Instrument Kick();
Instrument Snare();
Instrument HiHat(bool open);
Instrument Clap();
Instrument Tom();
Instrument Crash();
/// Chip-tune drums from a 15-bit noise register; `tone` 0 = kick … 1 = hat.
Instrument ChipDrum(double tone);

}  // namespace soundgen
