#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace engine {

/// The run's trace: one JSON object per line, for checks that follow a headless run
/// ("--trace FILE"). Writing is a no-op while no file is open.
class Trace {
 public:
  /// Opens (truncating) the trace file; false with an error log when it cannot be written.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();
  /// Writes {"t": game seconds, "frame": n, "event": name, ...fields}.
  static void Event(const std::string& name, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  /// Called with each event's name as it happens, file or no file (the benchmark mode
  /// times the level build by it); null to stop. One watcher at a time.
  static void SetWatcher(std::function<void(const std::string& name)> watcher);
};

}  // namespace engine
