/*
 * Stores and fetches the fastest run of each level, in files or, without a folder, in a map. Load
 * turns whatever is stored into a usable record or a reason for refusing it. Offer asks Load for
 * the run to beat and writes only a faster one, through WriteAtomically. That order matters: the
 * new bytes are complete on disk before they take the old file's name.
 */
#include "game/ghosts/best_run_store.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The upper limit fits the three digits of the file name: level 7 is level_007.run, level 999 the
// last. PathOf does not check, so Load and Offer do it first.
bool ValidLevel(int level) { return level >= 1 && level <= 999; }

// An empty file counts as read and gives an empty string; judging the content is left to
// ReadRunRecord.
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = std::move(s).str();
  return !in.bad();
}

bool SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string BestRunStore::FolderBeside(const std::string& prefsPath) {
  if (prefsPath.empty()) return {};
  return (fs::path(prefsPath).parent_path() / "ghosts").string();
}

std::string BestRunStore::PathOf(int level) const {
  if (folder_.empty()) return {};
  return (fs::path(folder_) / fmt::format("level_{:03}.run", level)).string();
}

BestRunStore::LoadResult BestRunStore::Load(const RunExpectation& expected) const {
  LoadResult result;
  if (!ValidLevel(expected.level)) return result;
  std::optional<RunRecord> found;
  if (folder_.empty()) {
    if (auto it = memory_.find(expected.level); it != memory_.end()) found = it->second;
  } else {
    const std::string path = PathOf(expected.level);
    std::error_code ec;
    // No file is the normal state of a level not yet finished, so it returns without an error,
    // unlike a file that exists but is refused.
    if (!fs::exists(path, ec)) return result;
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
      result.error = fmt::format("{}: cannot be read", path);
      return result;
    }
    RunRecordResult read = ReadRunRecord(bytes);
    if (!read.ok) {
      result.error = fmt::format("{}: {}", path, read.error);
      return result;
    }
    found = std::move(read.record);
  }
  if (!found) return result;
  if (std::string why = RunMismatch(*found, expected); !why.empty()) {
    result.error = why;
    return result;
  }
  result.best = std::move(found);
  return result;
}

BestRunStore::OfferResult BestRunStore::Offer(const RunRecord& run) {
  OfferResult result;
  if (!ValidLevel(run.level)) {
    result.error = fmt::format("no level {} to keep a best run of", run.level);
    return result;
  }
  // The expectation is built from the run itself, so only a best set under matching conditions is
  // raced. One that Load refuses leaves `best` empty, and the new run then replaces it whatever
  // its time.
  const RunExpectation same{run.level, run.contentHash, run.bike, run.rider, run.gameVersion};
  LoadResult stored = Load(same);
  if (stored.best) {
    result.previousTime = stored.best->finishTime;
    // A tie keeps the old run: 42.50 against a stored 42.50 is not saved, though previousTime is
    // still reported.
    if (!(run.finishTime < stored.best->finishTime)) return result;
  }
  if (folder_.empty()) {
    memory_[run.level] = run;
    result.saved = true;
    return result;
  }
  std::string error;
  if (!WriteAtomically(PathOf(run.level), WriteRunRecord(run), error)) {
    result.error = error;
    return result;
  }
  result.saved = true;
  return result;
}

bool BestRunStore::WriteAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const fs::path target(path);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = fmt::format("{}: cannot make the folder: {}", target.parent_path().string(), ec.message());
    return false;
  }
  // The temporary file lies in the target's own folder, because a rename can replace a file in one
  // step only within one file system. O_TRUNC below clears what a killed write may have left.
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("{}: cannot be written: {}", temp, std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    // One write may take only part of the bytes, so the loop goes on from `done`. An interrupted
    // call is repeated; a result of 0 counts as failure, or the loop might never end.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename makes it the best, or a power cut could
  // leave an empty best where a good one was.
  ok = ok && ::fsync(fd) == 0;
  // Kept before close, which may overwrite errno and spoil the message.
  const int writeErrno = errno;
  ::close(fd);
  if (!ok) {
    error = fmt::format("{}: cannot be written: {}", temp, std::strerror(writeErrno));
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is made before the clean-up, since remove reuses `ec`.
    error = fmt::format("{}: cannot replace the best run: {}", path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  // Syncing the folder puts the rename itself on disk. Its result is not passed on: the file is
  // already replaced, and false would promise an untouched `path`.
  SyncPath(target.parent_path().string(), O_RDONLY | O_DIRECTORY);
  return true;
}
