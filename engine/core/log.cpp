/*
 * Sends each log line to stderr, when enabled, and then to the registered sinks in the order they
 * were added. One shared state holds the sink list and the stderr switch, and sinks are held by
 * shared pointer. ScopedLogCapture registers a memory sink on construction and takes it out again
 * on destruction.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<StderrSink> stderrSink = std::make_shared<StderrSink>();
  bool stderrEnabled = true;
};

// Built on first use, so logging also works during static initialisation of other files.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void StderrSink::Write(LogLevel level, std::string_view line) {
  fmt::print(stderr, "[{}] {}\n", LogLevelName(level), line);
}

// Mode "w" empties an existing file. If opening fails, file_ is null and Write does nothing.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "w"); }

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  fmt::print(file_, "[{}] {}\n", LogLevelName(level), line);
  std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
  lines_.push_back({level, std::string(line)});
}

bool CaptureSink::Contains(std::string_view needle) const { return Count(needle) > 0; }

// Counts lines, not occurrences: "aa" counts once for "a". An empty needle matches every line.
int CaptureSink::Count(std::string_view needle) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(needle) != std::string::npos;
  }));
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.stderrEnabled) s.stderrSink->Write(level, text);
  // Copy so a sink may remove itself (or others) while being written to.
  auto sinks = s.sinks;
  // The copied pointers also keep a sink alive if it is removed during this loop; it still gets
  // this line.
  for (auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

// Matches by pointer and drops every copy, so a sink added twice is gone after one call.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& v = State().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
