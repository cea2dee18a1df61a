// Run files (best runs and --replay files) through ReadRunRecord. A refused file gives a
// reason and no run; a read run holds only what the limits allow, writes back to bytes
// that read as the same run, and its pose track answers every question with a number.

#include "fuzz/fuzz_support.h"
#include "game/ghosts/ghost_track.h"
#include "game/ghosts/run_record.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RunRecordResult r = ReadRunRecord(bytes);
  if (!r.ok) {
    FUZZ_CHECK(!r.error.empty(), "refused without a reason");
    FUZZ_CHECK(r.record == RunRecord{}, "a refused file left a run behind: " + r.error);
    return 0;
  }
  FUZZ_CHECK(r.error.empty(), r.error);
  const RunRecord& run = r.record;
  FUZZ_CHECK(run.FrameCount() <= RunRecordLimits::kMaxFrames, "too many frames");
  for (const RunFrames& f : run.frames) {
    FUZZ_CHECK(f.frames > 0 && f.dt >= RunRecordLimits::kMinDt && f.dt <= RunRecordLimits::kMaxDt,
               fmt::format("frames {} dt {}", f.frames, f.dt));
    FUZZ_CHECK((f.controls & ~kRunControlMask) == 0, "control bits beyond the five");
  }
  const RunRecordResult again = ReadRunRecord(WriteRunRecord(run));
  FUZZ_CHECK(again.ok, "its own writing refused: " + again.error);
  FUZZ_CHECK(again.record == run, "written back it reads as another run");
  // Nothing in the file can make the mismatch check or the track misbehave.
  (void)RunMismatch(run, {run.level, run.contentHash, run.bike, run.rider});
  const GhostTrack track(run.poses, run.finishTime);
  for (const RunPose& p : run.poses) {
    if (const auto at = track.TimeAtDistance(p.x)) FUZZ_CHECK(std::isfinite(*at), "time at a distance not finite");
    if (const auto pose = track.PoseAt(p.time)) FUZZ_CHECK(std::isfinite(pose->x), "pose not finite");
  }
  return 0;
}
