#pragma once

// Buffers and the operations that assemble and finish a clip: mixing at an offset (or
// wrapped around a loop), panning, gain, fades, resampling, soft clipping, and the
// finishing passes that every clip goes through before it is written.

#include "tools/soundgen/filters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

/// One or two channels of equal length.
struct Clip {
  std::vector<Signal> channels;

  static Clip Mono(Signal s);
  static Clip Stereo(Signal left, Signal right);
  /// `frames` of silence.
  static Clip Silent(int channelCount, std::size_t frames);
  std::size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
  int ChannelCount() const { return static_cast<int>(channels.size()); }
};

/// Adds `src` × `gain` into `dst` starting at sample `offset`; whatever falls outside is dropped.
void AddAt(Signal& dst, const Signal& src, long offset, float gain = 1.0f);
/// The same, but whatever runs past either end wraps around (mixing into a loop).
void AddWrapped(Signal& dst, const Signal& src, long offset, float gain = 1.0f);
/// Constant-power pan (-1 left … +1 right) into a stereo clip, or plain mixing into mono.
void AddPanned(Clip& dst, const Signal& src, long offset, float gain, float pan, bool wrap);

void Scale(Signal& s, float gain);
float Peak(const Signal& s);
float Peak(const Clip& c);
double Mean(const Signal& s);
double Rms(const Signal& s);

/// Raised-cosine fades from / to exact silence.
void FadeIn(Signal& s, double seconds);
void FadeOut(Signal& s, double seconds);

/// Plays `s` at `ratio` times its speed (2 = an octave up, half as long); cubic interpolation.
Signal Resample(const Signal& s, double ratio);
/// Converts a buffer recorded at `fromRate` to our rate.
Signal ConvertRate(const Signal& s, int fromRate);

/// tanh saturation normalised so that small signals pass unchanged.
void SoftClip(Signal& s, float drive);

/// Circularly shifts so that sample `start` becomes the first.
void Rotate(Signal& s, std::size_t start);

struct FinishOptions {
  double fadeIn = 0.002;   ///< s
  double fadeOut = 0.03;   ///< s
  double peakDb = -1.0;    ///< dBFS after normalisation
  double trimBelowDb = -70.0;  ///< tail quieter than this (relative to the peak) is cut
};

/// One-shots: removes DC, trims the silent tail, fades both ends to silence and normalises.
void FinishOneShot(Clip& c, const FinishOptions& options = {});
/// Loops: removes DC around the loop, moves the loop point to the quietest nearby spot (so
/// the very first sample is close to silence as well as continuous with the last), and
/// normalises. The content must already repeat seamlessly.
void FinishLoop(Clip& c, const FinishOptions& options = {});

/// Interleaved 16-bit samples, rounded.
std::vector<std::int16_t> ToPcm16(const Clip& c);

}  // namespace soundgen
