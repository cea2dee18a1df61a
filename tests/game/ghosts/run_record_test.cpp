/*
 * Checks that a recorded run survives being written to bytes and read back, and that the reader
 * refuses bad input with a reason. SampleRun supplies a valid record, which the tests spoil in two
 * ways: by changing the written bytes, or by changing fields before writing, with Resealed putting
 * a correct checksum at the end. The last test compares a sound record with what a level expects
 * of it.
 */
#include "game/ghosts/run_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

RunRecord SampleRun() {
  RunRecord r;
  r.level = 2;
  r.contentHash = 0x0123456789abcdefull;
  r.bike = 3;
  r.rider = 4;
  r.finishTime = 17.25;
  r.carriedTime = 0.0125;
  r.clocks = {4.5, 4.48, 4.5, 6.25};
  r.finalX = 412.5f;
  r.finalY = -3.25f;
  // Equal neighbours merge, so these 600 frames make two entries of 300: throttle alone, then
  // throttle with lean back.
  for (int i = 0; i < 600; ++i) r.AddFrame(1.0 / 60.0, i < 300 ? kRunThrottle : kRunThrottle | kRunLeanBack);
  r.AddFrame(0.0171, kRunBrake);
  // The window's clock, in whole ticks: kept short.
  for (int i = 0; i < 100; ++i) r.AddFrame((270 + i % 7) / RunRecordLimits::kTicksPerSecond, kRunThrottle);
  for (int i = 0; i < 50; ++i) r.poses.push_back({i * 0.1f, i * 2.0f, 1.0f, 0.1f * i});
  return r;
}

TEST(RunRecord, FramesThatDoNotChangeShareOneEntry) {
  RunRecord r = SampleRun();
  // Two entries from the 600 steady frames, one for the brake frame, and 100 from the ticked
  // frames: i % 7 differs from one frame to the next, so none of those merge.
  ASSERT_EQ(r.frames.size(), 103u);
  EXPECT_EQ(r.frames[0], (RunFrames{300, 1.0 / 60.0, kRunThrottle}));
  EXPECT_EQ(r.frames[2].frames, 1u);
  EXPECT_EQ(r.FrameCount(), 701u);
  // Bits outside the five controls are not kept.
  r.AddFrame(r.frames.back().dt, kRunThrottle | 0x80);
  EXPECT_EQ(r.frames.size(), 103u);
}

TEST(RunRecord, WhatIsWrittenReadsBackTheSame) {
  const RunRecord r = SampleRun();
  const std::string bytes = WriteRunRecord(r);
  const RunRecordResult back = ReadRunRecord(bytes);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.record, r);
  EXPECT_LT(bytes.size(), 2u * 1024u) << "ticked frame times take 4 bytes a frame";
}

TEST(RunRecord, AnEmptyRunReadsBack) {
  RunRecord r;
  r.level = 1;
  const RunRecordResult back = ReadRunRecord(WriteRunRecord(r));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.record, r);
}

TEST(RunRecord, DamagedBytesAreRefusedWithTheReason) {
  const std::string good = WriteRunRecord(SampleRun());
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string flipped = good;
  // The length stays the same here, so the size of the file cannot give the damage away.
  flipped[60] ^= 0x20;
  std::string future = good;
  // Byte 4 holds the format number. The edit also breaks the checksum, yet the expected reason is
  // the newer format, so the reader has to look at the format first.
  future[4] = 9;
  std::vector<Case> cases = {
      {"empty", "", "not a run file"},
      {"garbage", "hello, this is not a run at all", "not a run file"},
      {"only the magic", good.substr(0, 6), "truncated"},
      {"cut in the frames", good.substr(0, good.size() / 2), "truncated or damaged"},
      {"one byte short", good.substr(0, good.size() - 1), "truncated or damaged"},
      {"a bit flipped", flipped, "truncated or damaged"},
      {"a newer format", future, "newer than this game reads"},
      {"bytes after the end", good + "x", "truncated or damaged"},
  };
  for (const Case& c : cases) {
    const RunRecordResult r = ReadRunRecord(c.bytes);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
  }
}

// A file whose checksum is right but whose fields are not: the reader must still refuse.
std::string Resealed(std::string bytes) {
  // The last 8 bytes are the checksum of all the bytes before them, stored lowest byte first. The
  // input must be at least that long, or size() - 8 wraps around.
  std::string body = bytes.substr(0, bytes.size() - 8);
  std::uint64_t h = Fnv1a64(body);
  for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>(h >> (8 * i)));
  return body;
}

TEST(RunRecord, WellSealedNonsenseIsRefused) {
  struct Case {
    const char* name;
    RunRecord run;
    const char* says;
  };
  RunRecord zeroDt = SampleRun();
  zeroDt.frames[0].dt = 0.0f;
  RunRecord nanTime = SampleRun();
  nanTime.finishTime = std::numeric_limits<double>::quiet_NaN();
  RunRecord backwards = SampleRun();
  // Pose 9 is at 0.9 s, so a pose 10 at 0 s steps back in time.
  backwards.poses[10].time = 0.0f;
  RunRecord badStart = SampleRun();
  badStart.carriedTime = -1.0;
  RunRecord badClock = SampleRun();
  badClock.clocks[3] = std::numeric_limits<double>::infinity();
  RunRecord tooMany = SampleRun();
  // The other entries hold 401 frames. Added up in 32 bits the total would wrap to 385 and look
  // harmless, so the reader must not rely on such a sum.
  tooMany.frames[0].frames = 0xfffffff0u;
  std::vector<Case> cases = {
      {"a zero time step", zeroDt, "frames are damaged"},
      {"a finish that is not a number", nanTime, "not a number"},
      {"poses out of time order", backwards, "poses are damaged"},
      {"more frames than a run has", tooMany, "more frames"},
      {"a negative carried time", badStart, "start is damaged"},
      {"a clock that is not a number", badClock, "clocks are damaged"},
  };
  for (const Case& c : cases) {
    const RunRecordResult r = ReadRunRecord(Resealed(WriteRunRecord(c.run)));
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
  }
  // A pose count far beyond the bytes left is refused before anything is reserved.
  std::string big = WriteRunRecord(RunRecord{});
  // An empty run ends with its pose count, a single byte just before the 8-byte checksum. Four
  // bytes holding a far larger count take its place, and Resealed then makes the checksum right
  // again.
  const std::size_t poseCountAt = big.size() - 8 - 1;
  big.replace(poseCountAt, 1, std::string("\xff\xff\xff\x0f", 4));
  const RunRecordResult r = ReadRunRecord(Resealed(big));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("pose count"), std::string::npos) << r.error;
}

TEST(RunRecord, AMismatchNamesWhatDiffers) {
  const RunRecord r = SampleRun();
  // The fields are level, content hash, bike and rider. The fifth, the game version, keeps its
  // default here and matches; the last case below sets it.
  EXPECT_EQ(RunMismatch(r, {2, r.contentHash, 3, 4}), "");
  struct Case {
    const char* name;
    RunExpectation expected;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"another level", {5, r.contentHash, 3, 4}, "not level 5"},
      {"changed content", {2, r.contentHash + 1, 3, 4}, "has changed"},
      {"another bike", {2, r.contentHash, 1, 4}, "not bike 1"},
      {"another rider", {2, r.contentHash, 3, 2}, "rider 2"},
      {"another version", {2, r.contentHash, 3, 4, "rampline-0"}, "game version"},
  };
  // Each case changes one field of the matching expectation, so the reason can only be about that
  // field.
  for (const Case& c : cases) {
    const std::string why = RunMismatch(r, c.expected);
    EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
  }
}

}  // namespace
