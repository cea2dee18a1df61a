#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

// What one frame costs against how many live objects a level holds. The objects are the
// kinds a level is made of, spread along a strip as level objects are: a third static
// blocks that turn a little each frame (like gears, moved through the physics layer), a
// third kinematic bodies driven by their velocity (like shuttles) and a third scripted
// pieces that only update. Target: the cost per object stays flat from 100 to 10,000
// objects (grows no faster than linearly); the `seconds_per_object` counter shows it.

using namespace engine;

namespace {

// Turns its object a little each frame, as a gear's script does.
struct Turner : Component {
  float degreesPerFrame = 1.0f;
  void Update() override {
    transform().SetLocalRotation(transform().localRotation() *
                                 glm::angleAxis(glm::radians(degreesPerFrame), glm::vec3(0.0f, 0.0f, 1.0f)));
  }
};

// Swings its kinematic body back and forth by velocity.
struct Shuttle : Component {
  Rigidbody2D* body = nullptr;
  int frame = 0;
  void Start() override { body = GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override {
    ++frame;
    if (body) body->SetVelocity({(frame / 120) % 2 == 0 ? 2.0f : -2.0f, 0.0f});
  }
};

// A scripted piece with no body: a counter and a bob of its transform.
struct Bobber : Component {
  float phase = 0.0f;
  void Update() override {
    phase += 0.05f;
    const glm::vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, 3.0f + 0.5f * std::sin(phase), p.z});
  }
};

void BM_FrameCost_LiveObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Runtime rt;
  for (int i = 0; i < count; ++i) {
    // Three to every 4 m of strip, one above the other, apart as level objects are.
    const float x = 4.0f * static_cast<float>(i / 3);
    const float y = 2.0f + 3.0f * static_cast<float>(i % 3);
    GameObject* go = GameObject::Create("obj");
    go->transform().SetPosition({x, y, 0.0f});
    switch (i % 3) {
      case 0:
        go->AddComponent<BoxCollider2D>(BoxCollider2DDef{{1.0f, 0.4f}});
        go->AddComponent<Turner>();
        break;
      case 1: {
        Rigidbody2DDef def;
        def.bodyType = RigidbodyType2D::Kinematic;
        go->AddComponent<Rigidbody2D>(def);
        go->AddComponent<CircleCollider2D>();
        go->AddComponent<Shuttle>();
        break;
      }
      default:
        go->AddComponent<Bobber>();
        break;
    }
  }
  rt.Tick(1.0 / 60.0);  // Awake and Start
  for (auto _ : state) rt.Tick(1.0 / 60.0);
  state.counters["objects"] = count;
  state.counters["seconds_per_object"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCost_LiveObjects)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
