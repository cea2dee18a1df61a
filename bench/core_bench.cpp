/*
 * Times two costs of the core runtime: ticking a frame full of components with trivial updates,
 * and cloning a template of nested objects.
 */
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
};
struct Drifter : Component {
  float x = 0.0f;
  void Update() override { x += 0.5f; }
};

void BM_FrameLoop_5000Objects(benchmark::State& state) {
  Runtime rt;
  for (int i = 0; i < 5000; ++i) {
    auto* go = GameObject::Create("obj");
    go->AddComponent<Spinner>();
    go->AddComponent<Drifter>();
  }
  rt.Tick(1.0 / 60.0);  // Start calls
  for (auto _ : state) {
    rt.Tick(1.0 / 60.0);
  }
  state.counters["components"] = rt.liveComponentCount();
}
BENCHMARK(BM_FrameLoop_5000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate_Template100(benchmark::State& state) {
  Runtime rt;
  Template t("Hundred", [](GameObject& root) {
    GameObject* parent = &root;
    for (int i = 1; i < 100; ++i) {
      // Each tenth part goes back under the root and starts a new chain: 1 to 9 nest one inside
      // another, 10 hangs off the root, 11 sits under 10.
      GameObject* go = GameObject::Create("part", &(i % 10 == 0 ? root : *parent).transform());
      go->AddComponent<Spinner>();
      parent = go;
    }
  });
  for (auto _ : state) {
    GameObject* clone = Instantiate(t);
    benchmark::DoNotOptimize(clone);
    // Destruction is kept off the clock, and doing it each pass stops clones from piling up.
    state.PauseTiming();
    DestroyImmediate(clone);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate_Template100)->Unit(benchmark::kMillisecond);

}  // namespace
