#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"

namespace {

// One durable write, as a game pays it when a setting or a best time changes.
void BM_PrefsWrite(benchmark::State& state) {
  char pattern[] = "/tmp/rampline-prefs-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("cannot create a temp folder");
    return;
  }
  const std::string dir = pattern;
  {
    auto store = engine::PrefsStore::Open(dir + "/prefs.sqlite3");
    if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
    int value = 0;
    for (auto _ : state) {
      // A new value each time, or the store would rightly skip the write.
      store->SetInt("bench.value", ++value);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite);

}  // namespace
