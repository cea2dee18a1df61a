#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

// A busy screen: a thousand objects, each gliding on its own move tween, advanced for one
// frame. The frame is otherwise empty (no components), so its cost is the tweens'.
void BM_Tweens_1000Moves(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* go = rt.CreateObject("mover");
    go->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
    // Endless, so the same thousand stay live however long the benchmark runs.
    engine::DOMove(go->transform(), {static_cast<float>(i), 10.0f, 0.0f}, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
  }
  rt.Tick(1.0 / 60.0);  // the first frame reads every start value
  for (auto _ : state) rt.Tick(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["live"] = static_cast<double>(engine::Tweens::ActiveCount());
}
BENCHMARK(BM_Tweens_1000Moves);

// Spawning a thousand move tweens, one frame for them to start, then killing them all: the
// churn of a scene that fires many short tweens at once.
void BM_Tweens_Create1000Moves(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < 1000; ++i) targets.push_back(&rt.CreateObject("mover")->transform());
  for (auto _ : state) {
    for (engine::Transform* t : targets) engine::DOMove(*t, {1.0f, 2.0f, 0.0f}, 1.0f);
    rt.Tick(1.0 / 60.0);
    engine::Tweens::KillAll();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tweens_Create1000Moves);

}  // namespace
