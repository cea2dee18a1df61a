/*
 * Turns a run into bytes and back, checking the fields as they are read, and says why a record
 * does not fit the level, bike and rider at hand. Nothing in the bytes names a field, so
 * WriteRunRecord and ReadRunRecord must go through the same fields in the same order and widths; a
 * change of layout needs a new format number, since just the current one is accepted. The last
 * eight bytes are a hash of all that comes before them. Frames are held as runs of equal step and
 * controls, which AddFrame builds up.
 */
#include "game/ghosts/run_record.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'R', 'L', 'R', 'N'};
// Beside the controls of a run of frames: its time step follows as a count of ticks.
constexpr std::uint8_t kTickedDt = 0x80;

// Little-endian writing whatever the host, so a file moves between machines.
class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  // Frame counts are mostly small: seven bits a byte.
  void Var(std::uint32_t v) {
    // The low seven bits go first, and the top bit says that more follow. 300 becomes 0xAC 0x02;
    // values below 128 take a single byte.
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  void Bytes(std::string_view s) { out_.append(s); }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Every read checks what is left; the first failure sticks and the rest read zeros.
class Reader {
 public:
  // Keeps a view and no copy, so the bytes must outlive the reader and whatever Bytes returned.
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return in_.size() - pos_; }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    // The cast to an unsigned byte comes first; where char is signed, 0xff would otherwise widen
    // to 0xffffffff and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(in_[pos_++])} << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(in_[pos_++])} << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }
  double F64() { return std::bit_cast<double>(U64()); }
  std::uint32_t Var() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t b = U8();
      if (!ok_) return 0;
      // Four bytes have filled 28 bits, so the fifth may hold just the top four. A larger value
      // would overflow 32 bits or ask for a sixth byte, and the read fails.
      if (shift == 28 && b > 0x0f) break;
      v |= std::uint32_t{b & 0x7fu} << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::string_view Bytes(std::size_t n) {
    if (!Need(n)) return {};
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  bool Need(std::size_t n) {
    // Compares with what is left instead of adding n to the position, so a huge n cannot wrap
    // round. The position moves only after this check has passed, which keeps left() from going
    // below zero.
    if (ok_ && left() >= n) return true;
    ok_ = false;
    return false;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Passing an earlier result as the hash continues it, so several pieces can be hashed as one.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash) {
  for (char c : bytes) {
    // Through an unsigned byte, so the hash is the same whether the platform's char is signed or
    // not.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Sixty frames in a row with the same step and controls become one entry with a count of 60. The
// steps are compared exactly, because a replay hands them out again as they were recorded.
void RunRecord::AddFrame(double dt, std::uint8_t controls) {
  controls &= kRunControlMask;
  if (!frames.empty()) {
    RunFrames& last = frames.back();
    // A full counter starts a new entry instead of wrapping to 0.
    if (last.dt == dt && last.controls == controls && last.frames < 0xffffffffu) {
      ++last.frames;
      return;
    }
  }
  frames.push_back({1, dt, controls});
}

std::uint64_t RunRecord::FrameCount() const {
  std::uint64_t n = 0;
  for (const RunFrames& f : frames) n += f.frames;
  return n;
}

std::string WriteRunRecord(const RunRecord& r) {
  Writer w;
  w.Bytes({kMagic, 4});
  w.U32(RunRecordLimits::kFormatVersion);
  const std::string_view version =
      std::string_view(r.gameVersion).substr(0, RunRecordLimits::kMaxVersionLength);
  w.U8(static_cast<std::uint8_t>(version.size()));
  w.Bytes(version);
  w.I32(r.level);
  w.U64(r.contentHash);
  // Bike and rider get one byte apiece, so just the values 0 to 255 come back unchanged.
  w.U8(static_cast<std::uint8_t>(r.bike));
  w.U8(static_cast<std::uint8_t>(r.rider));
  w.F64(r.carriedTime);
  for (double c : r.clocks) w.F64(c);
  w.F64(r.finishTime);
  w.F32(r.finalX);
  w.F32(r.finalY);
  w.Var(static_cast<std::uint32_t>(r.frames.size()));
  for (const RunFrames& f : r.frames) {
    w.Var(f.frames);
    const double ticks = f.dt * RunRecordLimits::kTicksPerSecond;
    // A step that is a whole number of ticks, from one tick up to one second, is written as a
    // short count; other steps take the full eight bytes. The flag beside the controls tells the
    // reader which form follows.
    if (ticks >= 1.0 && ticks <= RunRecordLimits::kTicksPerSecond && ticks == std::floor(ticks)) {
      w.U8(f.controls | kTickedDt);
      w.Var(static_cast<std::uint32_t>(ticks));
    } else {
      w.U8(f.controls);
      w.F64(f.dt);
    }
  }
  w.Var(static_cast<std::uint32_t>(r.poses.size()));
  for (const RunPose& p : r.poses) {
    w.F32(p.time);
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.angle);
  }
  // Has to come last: the hash is taken over everything written so far, before its own bytes are
  // added.
  w.U64(Fnv1a64(w.out()));
  return std::move(w.out());
}

RunRecordResult ReadRunRecord(std::string_view bytes) {
  RunRecordResult result;
  // Empties the record as well, so a refused file never gives the caller a half-filled run.
  auto refuse = [&result](std::string why) {
    result.ok = false;
    result.error = std::move(why);
    result.record = {};
    return result;
  };
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a run file");
  // The smallest size that holds the magic, the format and the checksum, 16 bytes; it also keeps
  // the split below from cutting into the header.
  if (bytes.size() < 4 + 4 + 8) return refuse("the run file is truncated");
  // The checksum comes first: a truncated or altered file says so rather than whatever
  // field happens to look wrong.
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  Reader in(body);
  in.Bytes(4);
  const std::uint32_t format = in.U32();
  // Comes before the checksum, so a file from a newer game is reported as such even if its
  // checksum is made differently.
  if (format > RunRecordLimits::kFormatVersion) {
    return refuse(fmt::format("the run file is of format {}, newer than this game reads ({})", format,
                              RunRecordLimits::kFormatVersion));
  }
  if (tail.U64() != Fnv1a64(body)) return refuse("the run file is truncated or damaged (checksum)");
  if (format != RunRecordLimits::kFormatVersion) return refuse(fmt::format("the run file is of unknown format {}", format));

  RunRecord& r = result.record;
  const std::uint8_t versionLength = in.U8();
  if (versionLength > RunRecordLimits::kMaxVersionLength) return refuse("the run file's game version is too long");
  r.gameVersion = std::string(in.Bytes(versionLength));
  r.level = in.I32();
  r.contentHash = in.U64();
  r.bike = in.U8();
  r.rider = in.U8();
  r.carriedTime = in.F64();
  for (double& c : r.clocks) c = in.F64();
  r.finishTime = in.F64();
  r.finalX = in.F32();
  r.finalY = in.F32();
  // One check covers all the reads above, because a failed read makes the later ones return zeros
  // and ok() stay false.
  if (!in.ok()) return refuse("the run file is truncated");
  if (!std::isfinite(r.finishTime) || r.finishTime < 0.0 || !Finite(r.finalX) || !Finite(r.finalY)) {
    return refuse("the run file's finish is not a number");
  }
  if (!std::isfinite(r.carriedTime) || r.carriedTime < 0.0 || r.carriedTime > RunRecordLimits::kMaxDt) {
    return refuse("the run file's start is damaged");
  }
  for (double c : r.clocks) {
    if (!std::isfinite(c) || c < 0.0 || c > RunRecordLimits::kMaxClock) return refuse("the run file's clocks are damaged");
  }

  const std::uint32_t runs = in.Var();
  // A run takes at least three bytes: one for the count, one for the flags and one for the ticks.
  // With 300 bytes left, more than 100 runs cannot be real, and this is found before memory is
  // reserved for them.
  if (!in.ok() || runs > RunRecordLimits::kMaxRuns || runs > in.left() / 3) {
    return refuse("the run file's frame count is damaged");
  }
  r.frames.reserve(runs);
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < runs; ++i) {
    RunFrames f;
    f.frames = in.Var();
    const std::uint8_t flags = in.U8();
    f.controls = flags & ~kTickedDt;
    f.dt = (flags & kTickedDt) ? in.Var() / RunRecordLimits::kTicksPerSecond : in.F64();
    if (!in.ok()) return refuse("the run file is truncated");
    // An entry of no frames is refused too, as AddFrame starts its entries at 1. The tick flag is
    // already stripped, so a bit outside the control mask means damage.
    if (f.frames == 0 || !std::isfinite(f.dt) || f.dt < RunRecordLimits::kMinDt || f.dt > RunRecordLimits::kMaxDt ||
        (f.controls & ~kRunControlMask) != 0) {
      return refuse(fmt::format("the run file's frames are damaged (run {})", i));
    }
    // Summed in 64 bits and checked after each run, so large 32-bit counts cannot wrap round below
    // the limit.
    total += f.frames;
    if (total > RunRecordLimits::kMaxFrames) return refuse("the run file holds more frames than a run can");
    r.frames.push_back(f);
  }

  const std::uint32_t poses = in.Var();
  // A pose is four floats, 16 bytes, so the bytes left limit the count before anything is
  // reserved.
  if (!in.ok() || poses > RunRecordLimits::kMaxPoses || poses > in.left() / 16) {
    return refuse("the run file's pose count is damaged");
  }
  r.poses.reserve(poses);
  float lastTime = -1.0f;
  for (std::uint32_t i = 0; i < poses; ++i) {
    // The braces matter: they evaluate the four reads from left to right, in file order, which
    // parentheses would not promise.
    RunPose p{in.F32(), in.F32(), in.F32(), in.F32()};
    if (!in.ok()) return refuse("the run file is truncated");
    // Equal times may follow each other, but time may not go back, since GhostTrack finds poses by
    // binary search over it.
    if (!Finite(p.time) || !Finite(p.x) || !Finite(p.y) || !Finite(p.angle) || p.time < lastTime) {
      return refuse(fmt::format("the run file's poses are damaged (pose {})", i));
    }
    lastTime = p.time;
    r.poses.push_back(p);
  }
  // Bytes left over mean that the counts do not match the contents, even though the checksum held.
  if (in.left() != 0) return refuse("the run file has bytes after its end");
  result.ok = true;
  return result;
}

// Reports the first difference found, in the order version, level, content, then bike and rider.
// An empty string means that the run fits, which is what GhostSession tests for.
std::string RunMismatch(const RunRecord& r, const RunExpectation& e) {
  if (r.gameVersion != e.gameVersion) {
    return fmt::format("the run was made by game version \"{}\", this is \"{}\"", r.gameVersion, e.gameVersion);
  }
  if (r.level != e.level) return fmt::format("the run is of level {}, not level {}", r.level, e.level);
  if (r.contentHash != e.contentHash) {
    return fmt::format("level {} has changed since the run was made (content {:016x}, now {:016x})", r.level,
                       r.contentHash, e.contentHash);
  }
  if (r.bike != e.bike || r.rider != e.rider) {
    return fmt::format("the run was ridden with bike {} and rider {}, not bike {} and rider {}", r.bike, r.rider,
                       e.bike, e.rider);
  }
  return {};
}
