#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

/// Receives every log line. Lines are UTF-8 and carry no trailing newline.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Writes "[info] text" lines to stderr.
class StderrSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

/// Appends lines to a file, flushed per line so a crash keeps everything before it.
class FileSink final : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

/// Keeps lines in memory so tests can assert on the game's exact log texts.
class CaptureSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some line contains `needle` (any level).
  bool Contains(std::string_view needle) const;
  /// Number of lines that contain `needle`.
  int Count(std::string_view needle) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

/// The engine log. Sinks are process-wide; the stderr sink is on until switched off.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view text);
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void SetStderrEnabled(bool enabled);
};

/// Adds a capture sink for its lifetime; the usual way tests read the log.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& operator*() { return *sink_; }
  CaptureSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
