#pragma once

#include "game/ghosts/run_record.h"

#include <map>
#include <optional>
#include <string>

/// The best run of each solo level, one small file per level in a folder beside the
/// preference store. A new best replaces the file in one rename, so a kill at any moment
/// leaves either the previous best or the new one, never a mix. Without a folder (an
/// in-memory preference store) the bests live in memory for the session.
class BestRunStore final {
 public:
  /// "<folder of prefsPath>/ghosts"; "" for an empty path.
  static std::string FolderBeside(const std::string& prefsPath);

  explicit BestRunStore(std::string folder) : folder_(std::move(folder)) {}

  /// The file of `level`'s best run; "" without a folder.
  std::string PathOf(int level) const;

  struct LoadResult {
    std::optional<RunRecord> best;  ///< set when a usable best exists
    std::string error;              ///< why a file there was refused; "" when there is none or it is fine
  };
  /// The best run of `expected.level` when it can be ridden with what `expected` holds.
  LoadResult Load(const RunExpectation& expected) const;

  struct OfferResult {
    bool saved = false;
    std::optional<double> previousTime;  ///< the best it was measured against, seconds
    std::string error;                   ///< a write that failed; the previous best is still there
  };
  /// Keeps `run` when it is faster than the stored best of its level (or there is none
  /// usable for the same content, bike and rider).
  OfferResult Offer(const RunRecord& run);

  /// Writes `bytes` to `path` through a temporary file and a rename. False, with `error`
  /// set, when anything failed; `path` is then untouched.
  static bool WriteAtomically(const std::string& path, const std::string& bytes, std::string& error);

 private:
  std::string folder_;
  // Bests of a session without a folder.
  std::map<int, RunRecord> memory_;
};
