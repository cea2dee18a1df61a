/*
 * Produces a shouted exclamation as a mono signal, from espeak-ng if it works and from a small
 * formant synthesiser if not. Shout makes the choice: it probes the program once per name, runs it
 * with its output captured through a pipe, and parses the WAV. If a step fails or the result is
 * nearly silent, SingVowels builds the sound from the vowel plan. Both routes end in ShapeShout,
 * so they share the same tone, drive and room.
 */
#include "tools/soundgen/voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

extern char** environ;

namespace soundgen {

// Centre frequencies in Hz, before formantScale. '@' has no case of its own and takes the default,
// as does any letter not listed.
Formants VowelFormants(char vowel) {
  switch (vowel) {
    case 'a': return {730, 1090, 2440, 3400};
    case 'e': return {530, 1840, 2480, 3500};
    case 'i': return {270, 2290, 3010, 3600};
    case 'o': return {570, 840, 2410, 3300};
    case 'u': return {300, 870, 2240, 3300};
    case 'A': return {660, 1720, 2410, 3400};
    case 'n': return {280, 1700, 2600, 3300};
    default: return {640, 1190, 2390, 3400};
  }
}

namespace {

// Vowel times must ascend. The first and last vowels are held outside their times and the formants
// move in straight lines between: halfway from 'a' to '@', f1 is (730 + 640) / 2 = 685 Hz.
Formants FormantsAt(const VowelPlan& plan, double t) {
  const auto& v = plan.vowels;
  if (v.empty()) return VowelFormants('@');
  if (t <= v.front().first) return VowelFormants(v.front().second);
  for (std::size_t k = 1; k < v.size(); ++k) {
    if (t < v[k].first) {
      const double x = (t - v[k - 1].first) / std::max(1e-6, v[k].first - v[k - 1].first);
      const Formants a = VowelFormants(v[k - 1].second), b = VowelFormants(v[k].second);
      auto mix = [x](double p, double q) { return p + (q - p) * x; };
      return {mix(a.f1, b.f1), mix(a.f2, b.f2), mix(a.f3, b.f3), mix(a.f4, b.f4)};
    }
  }
  return VowelFormants(v.back().second);
}

}  // namespace

// A saw stands in for the vocal cords and four band-pass filters for the mouth. The loop draws
// from rng in a fixed order, so adding or moving a draw changes the clip.
Signal SingVowels(const VowelPlan& plan, Rng& rng) {
  Signal out(Samples(plan.seconds));
  Osc glottis(Wave::Saw, rng.Uniform());
  OnePole tilt(900.0);
  Biquad aspiration = Biquad::HighPass(1500.0);
  std::array<Biquad, 4> formant;
  // In Hz and not scaled with the voice. Dividing the centre by it gives the filter's Q, about 8.1
  // for 730 Hz over 90 Hz.
  static constexpr std::array<double, 4> kBandwidth{90.0, 110.0, 170.0, 250.0};
  static constexpr std::array<double, 4> kGain{1.0, 0.7, 0.35, 0.2};
  OnePole jitterSmooth(25.0), shimmerSmooth(40.0);
  double lastPhase = 0.0;
  bool oddCycle = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The formants move slowly, so updating every 32 samples, about 0.7 ms, is enough. Sample 0 is
    // included, which sets the filters before their first use.
    if (i % 32 == 0) {
      const Formants f = FormantsAt(plan, t);
      const std::array<double, 4> hz{f.f1, f.f2, f.f3, f.f4};
      for (std::size_t k = 0; k < 4; ++k) {
        const double centre = hz[k] * plan.formantScale;
        formant[k].Set(Biquad::Type::BandPass, centre, centre / kBandwidth[k]);
      }
    }
    // The smoothers pass about 1/24 and 1/19 of white noise's spread; scale back to unit spread.
    const double jitter = 24.0 * jitterSmooth.Process(static_cast<float>(rng.Gauss())) * (0.01 + 0.05 * plan.roughness);
    // Loudness varies by a spread of 0.05 + 0.3 * roughness, so a roughness of 0.7 gives 26
    // percent, while the pitch jitter above it gives 4.5 percent.
    const double shimmer =
        1.0 + 19.0 * shimmerSmooth.Process(static_cast<float>(rng.Gauss())) * (0.05 + 0.3 * plan.roughness);
    const double f0 = plan.pitchHz(t) * (1.0 + jitter);
    double src = tilt.Process(glottis.Next(f0));
    // A phase lower than the last one means the oscillator wrapped and a new pulse began. It has
    // to be read after Next, which advances it.
    if (glottis.phase() < lastPhase) oddCycle = !oddCycle;
    lastPhase = glottis.phase();
    // A strained voice alternates strong and weak pulses: the grit of a scream.
    if (oddCycle) src *= 1.0 - 0.5 * plan.roughness;
    src *= shimmer;
    // Breath joins after the pulse and shimmer changes, so it stays steady under them, but it
    // still passes through the formants.
    src += aspiration.Process(rng.White()) * plan.breath;
    double v = 0.0;
    for (std::size_t k = 0; k < 4; ++k) v += kGain[k] * formant[k].Process(static_cast<float>(src));
    out[i] = static_cast<float>(v * plan.level(t));
  }
  FadeOut(out, 0.02);
  return out;
}

namespace {

// status is the raw value from waitpid and must be read through WIFEXITED and WEXITSTATUS.
struct Spawned {
  std::vector<std::uint8_t> output;
  int status = -1;
};

// Runs argv with stdout captured and stdin/stderr on /dev/null; nothing if it cannot start.
std::optional<Spawned> Run(const std::vector<std::string>& args) {
  int pipeFds[2];
  // Close-on-exec keeps these descriptors out of the child. The copy made on its stdout below
  // doesn't inherit the flag and stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // These pointers lead into args, which must stay unchanged until the spawn call returns. No
  // shell is involved, so "Oh no!" arrives as one argument, space included.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop would never see the end of the output.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  Spawned result;
  std::uint8_t buffer[16384];
  // The pipe is drained before waiting for the child. Waiting first could hang, with the child
  // blocked on a full pipe. A read interrupted by a signal is tried again.
  for (;;) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got > 0) {
      result.output.insert(result.output.end(), buffer, buffer + got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = status;
  return result;
}

// Assembles the value byte by byte, so neither the alignment of p nor the byte order of the
// machine matters.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// espeak-ng streams its WAV to stdout without knowing the length, so its data chunk claims
// more bytes than follow: everything after the chunk header is taken as samples.
std::optional<Signal> ParseStreamedWav(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  int rate = 0, channels = 0, bits = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && pos + 8 + 16 <= bytes.size()) {
      // Format 1 is plain PCM; no other encoding is read.
      if (Le16(chunk + 8) != 1) return std::nullopt;
      channels = Le16(chunk + 10);
      rate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The three values start at 0, so a data chunk that comes before its format chunk is
      // rejected here too.
      if (channels != 1 || bits != 16 || rate <= 0) return std::nullopt;
      const std::size_t begin = pos + 8;
      // Counts whole 16-bit samples up to the end of the buffer, so an odd last byte is ignored.
      const std::size_t count = (bytes.size() - begin) / 2;
      Signal s(count);
      for (std::size_t i = 0; i < count; ++i) {
        s[i] = static_cast<float>(static_cast<std::int16_t>(Le16(bytes.data() + begin + 2 * i))) / 32768.0f;
      }
      return ConvertRate(s, rate);
    }
    // RIFF chunks are padded to an even length: a 5-byte chunk advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Plays `s` with its speed (and so its pitch) bent by `semitones` over its length (0..1).
Signal Warp(const Signal& s, const std::function<double(double)>& semitones) {
  Signal out;
  out.reserve(s.size() * 2);
  double pos = 0.0;
  const double n = static_cast<double>(s.size());
  // Stopping two short keeps s[i + 1] in range. n is a double, so an empty signal compares with -2
  // and gives an empty result.
  while (pos < n - 2.0) {
    const auto i = static_cast<std::size_t>(pos);
    const double x = pos - static_cast<double>(i);
    out.push_back(static_cast<float>(s[i] * (1.0 - x) + s[i + 1] * x));
    // The bend is read at the position in the source, not in the output. At +12 semitones the step
    // is 2, which raises the pitch an octave and halves that stretch's duration.
    pos += std::pow(2.0, semitones(pos / n) / 12.0);
  }
  return out;
}

// Our shaping of a raw voice: a bend, a shouted tone, drive and a small room.
Signal ShapeShout(Signal s, const Exclamation& e) {
  const float peak = Peak(s);
  // Silence is returned untouched, which avoids dividing by a zero peak. Otherwise the level is
  // normalised first, so drive has the same effect on quiet and loud takes.
  if (peak <= 0.0f) return s;
  Scale(s, 1.0f / peak);
  if (e.bend) s = Warp(s, e.bend);
  Apply(s, Biquad::HighPass(e.female ? 180.0 : 110.0));
  Apply(s, Biquad::Peak(e.female ? 950.0 : 700.0, 1.0, 2.5));
  Apply(s, Biquad::Peak(3000.0, 1.0, 5.0));
  const auto drive = static_cast<float>(e.drive);
  // Dividing by tanh(drive) keeps full scale at 1, so drive must not be 0. With a drive of 2.6, an
  // input of 0.1 rises to about 0.26.
  for (float& x : s) x = std::tanh(x * drive) / std::tanh(drive);
  // A second take a hair later and a hair sharper thickens the voice.
  Signal dub = Resample(s, 1.004);
  AddAt(s, dub, static_cast<long>(Samples(0.011)), 0.22f);
  // Adds 0.35 s of silence for the reverb to ring out in.
  s.resize(s.size() + Samples(0.35), 0.0f);
  // left starts as a copy of the dry voice because s is passed as the reverb's input. Only left is
  // returned, so the result is mono.
  Signal left = s, right(s.size(), 0.0f);
  AddReverb(s, left, right, {0.35, 0.5, 0.12}, false);
  return left;
}

}  // namespace

std::optional<Signal> RunEspeak(const std::string& program, const std::string& voice, int pitch, int speed,
                                const std::string& words) {
  auto run = Run({program, "-v", voice, "-p", std::to_string(pitch), "-s", std::to_string(speed), "-z", "--stdout", words});
  // The order matters: run must hold a value before its status is read, and the exit code means
  // something only after a normal exit.
  if (!run || !WIFEXITED(run->status) || WEXITSTATUS(run->status) != 0) return std::nullopt;
  return ParseStreamedWav(run->output);
}

bool EspeakAvailable(const std::string& program) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  // Held during the probe as well, so threads asking at the same time wait for one answer instead
  // of each starting the program.
  std::lock_guard lock(mutex);
  auto it = known.find(program);
  if (it != known.end()) return it->second;
  auto run = Run({program, "--version"});
  const bool ok = run && WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0;
  // Failures are remembered too, so a program installed while this one runs isn't noticed.
  known[program] = ok;
  return ok;
}

Signal Shout(const Exclamation& e, const VoiceOptions& options, Rng& rng) {
  if (!options.espeak.empty() && EspeakAvailable(options.espeak)) {
    auto spoken = RunEspeak(options.espeak, e.female ? "en+f3" : "en+m3", e.espeakPitch, e.espeakSpeed, e.words);
    // Output that peaks at 0.01 or below counts as a failed take and falls through to singing. rng
    // is untouched on the spoken route.
    if (spoken && Peak(*spoken) > 0.01f) return ShapeShout(std::move(*spoken), e);
  }
  Exclamation synthesised = e;
  // Keeping the bend as well would shift the pitch twice. It is cleared on a copy because e is
  // const.
  synthesised.bend = nullptr;  // the plan carries its own pitch
  return ShapeShout(SingVowels(e.fallback, rng), synthesised);
}

}  // namespace soundgen
