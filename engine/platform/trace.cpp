/*
 * Writes one JSON object per line to a single process-wide file and hands each event's name to one
 * watcher. The stream and the watcher are function-local statics, so they exist from their first
 * use. Event calls the watcher before it checks for a file.
 */
#include "engine/platform/trace.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
std::FILE*& File() {
  static std::FILE* f = nullptr;
  return f;
}
std::function<void(const std::string&)>& Watcher() {
  static std::function<void(const std::string&)> w;
  return w;
}
}  // namespace

void Trace::SetWatcher(std::function<void(const std::string& name)> watcher) { Watcher() = std::move(watcher); }

bool Trace::Open(const std::string& path) {
  Close();
  File() = std::fopen(path.c_str(), "w");
  if (!File()) {
    Log::Errorf("trace: cannot write {}", path);
    return false;
  }
  return true;
}

void Trace::Close() {
  if (File()) std::fclose(File());
  File() = nullptr;
}

bool Trace::IsOpen() { return File() != nullptr; }

void Trace::Event(const std::string& name, nlohmann::ordered_json fields) {
  if (Watcher()) Watcher()(name);
  if (!File()) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  if (Runtime* rt = Runtime::CurrentOrNull()) {
    line["t"] = rt->time().time;
    line["frame"] = rt->time().frameCount;
  }
  line["event"] = name;
  if (fields.is_object()) {
    // Copied last, so a field called t, frame or event replaces the value set above.
    for (auto& [k, v] : fields.items()) line[k] = v;
  }
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fprintf(File(), "%s\n", text.c_str());
  std::fflush(File());
}

}  // namespace engine
