// One frame of a busy screen: 200 widgets, three parallax layers and 2,000 particles,
// through the null backend (gathering, batching and UI submission; no pixels). With the
// argument 1 every label shrinks to fit its box, as the game's labels do.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_art.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

// Expects a live runtime and fills it once; nothing here is rebuilt per frame. `particles` sets
// both the fountain's cap and its emission rate.
void BuildScene(Runtime& rt, int widgets, int particles, bool shrinkToFit) {
  rt.GetService<RenderService>().SetScreenSize({1920, 1080});
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 1.5f, -12});
  cam->AddComponent<Camera>();
  for (int layer = 0; layer < 3; ++layer) {
    // Each layer: a wavy hill outline, plus a row of props sharing the layer's material.
    const float z = 8.0f + 18.0f * static_cast<float>(layer);
    // One material per layer covers its hill and 20 trees, so 63 mesh renderers share three
    // materials. The layers stand at z = 8, 26 and 44.
    auto material = Material::Create();
    std::vector<glm::vec2> outline{{-80, -30}, {80, -30}};
    // The outline already holds the two bottom corners, left then right, so the crest runs
    // backwards from x = 80 to -80. That takes the points once round the shape without the edges
    // crossing.
    for (int i = 160; i >= 0; --i) {
      const float x = -80.0f + static_cast<float>(i);
      outline.emplace_back(x, 2.0f * std::sin(x * 0.2f + static_cast<float>(layer)));
    }
    auto hill = Mesh::Create();
    shapes::AddPolygonVerticalGradient(*hill, outline, glm::vec4(0.1f, 0.3f, 0.2f, 1), glm::vec4(0.3f, 0.6f, 0.4f, 1));
    auto* r = GameObject::Create("Hill")->AddComponent<MeshRenderer>();
    r->transform().SetPosition({0, 0, z});
    r->mesh = hill;
    r->material = material;
    auto tree = Mesh::Create();
    shapes::AddCircle(*tree, {0, 1}, 0.8f, glm::vec4(0.2f, 0.5f, 0.3f, 1), 20);
    for (int t = 0; t < 20; ++t) {
      auto* tr = GameObject::Create("Tree")->AddComponent<MeshRenderer>();
      // Trees run from x = -40 to 36, and sit 0.1 nearer the camera than their hill so that they
      // stand in front of it.
      tr->transform().SetPosition({-40.0f + 4.0f * static_cast<float>(t), 1.0f, z - 0.1f});
      tr->mesh = tree;
      tr->material = material;
    }
  }
  auto* ps = GameObject::Create("Fountain")->AddComponent<ParticleSystem>();
  ps->main.maxParticles = particles;
  ps->main.startLifetime = 4.0f;
  ps->main.startSpeed = 3.0f;
  ps->main.gravityModifier = 0.2f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  // Emitting the full cap every second with a 4 s lifetime would head for four times the cap, so
  // the cap is the limit: 2,000 particles are reached after about one second.
  ps->emission.rateOverTime = static_cast<float>(particles);

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  auto panel = Sprite::FromBitmap(art::RoundedRect(64, 20.0f), 100.0f, glm::vec2(0.5f), glm::vec4(21.0f));
  // Widgets in a 20 × 10 grid: panels, buttons with captions, plain labels.
  for (int i = 0; i < widgets; ++i) {
    GameObject* go = GameObject::Create("Widget", &canvas->transform());
    auto* rt2 = go->AddComponent<RectTransform>();
    // The column is i % 20 and the row i / 20, divided as integers before the cast. Widget 45 is
    // column 5, row 2, at (-440, 280).
    rt2->anchoredPosition = {-900.0f + 92.0f * static_cast<float>(i % 20), 480.0f - 100.0f * static_cast<float>(i / 20)};
    rt2->sizeDelta = {86, 90};
    // Remainder 2 gives a plain label, 1 a button with a caption, 0 a bare panel. For 200 widgets
    // that makes 66 labels, 67 buttons and 67 panels.
    if (i % 3 == 2) {
      auto* t = go->AddComponent<Text>();
      t->text = fmt::format("#{}", i);
      t->fontSize = 24;
      if (shrinkToFit) t->ShrinkToFit(10);
    } else {
      auto* img = go->AddComponent<Image>();
      img->sprite = panel;
      img->type = Image::Type::Sliced;
      if (i % 3 == 1) {
        go->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", &go->transform());
        auto* lr = label->AddComponent<RectTransform>();
        lr->Stretch();
        auto* t = label->AddComponent<Text>();
        t->text = "Go";
        t->fontSize = 28;
        t->alignment = TextAnchor::MiddleCenter;
        if (shrinkToFit) t->ShrinkToFit(10);
      }
    }
  }
}

// The 300 warm-up ticks cover 5 s, longer than a particle lives, so the timed frames include
// particles dying and being replaced.
void BM_DrawUiScene(benchmark::State& state) {
  Runtime rt;
  const int widgets = 200, particles = 2000;
  BuildScene(rt, widgets, particles, state.range(0) != 0);
  // Let the fountain fill up and every text get set once.
  for (int i = 0; i < 300; ++i) rt.Tick(1.0 / 60.0);
  auto& render = rt.GetService<RenderService>();
  for (auto _ : state) {
    rt.Tick(1.0 / 60.0);
    benchmark::DoNotOptimize(render.stats().triangles);
  }
  // Counters are read once after the loop, which keeps collecting them out of the measured time.
  auto* ps = rt.FindObjectOfType<ParticleSystem>();
  state.counters["draw_calls"] = render.stats().drawCalls;
  state.counters["scene_batches"] = render.stats().sceneBatches;
  state.counters["ui_commands"] = render.stats().uiCommands;
  state.counters["particles"] = ps ? ps->particleCount() : 0;
  state.counters["widgets"] = widgets;
  state.counters["triangles"] = render.stats().triangles;
}
// The gap between the two runs is the cost of shrinking the 133 texts.
BENCHMARK(BM_DrawUiScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
