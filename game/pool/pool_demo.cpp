/*
 * Exercises the object pools with three kinds of item. ItemController creates a pool per kind and
 * takes items out on key presses; each item then watches the pointer and hands itself back to the
 * shared manager when touched. All items share one pointer reading per frame through
 * PrimaryPointer.
 */
#include "game/pool/pool_demo.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/component_registry.h"
#include "engine/render/camera.h"

namespace Tarn::ObjectPool {
namespace {

// Kept between frames because events report only changes: a pointer held still sends no new Down.
// Frame -1 matches no real frame, so the first call reads the events.
struct PointerState {
  const engine::Runtime* runtime = nullptr;
  std::int64_t frame = -1;
  bool held = false;
  glm::vec2 screen{0.0f};
};

ObjectPoolManager* Manager() {
  if (ObjectPoolManager* m = ObjectPoolManager::_Instance()) return m;
  return engine::GameObject::Create("ObjectPoolManager")->AddComponent<ObjectPoolManager>();
}

}  // namespace

// The first caller in a frame works through the events, and later callers reuse the result, so the
// cost does not grow with the number of items.
PointerOnPlane PrimaryPointer() {
  static PointerState state;
  engine::Runtime& rt = engine::Runtime::Current();
  const std::int64_t frame = engine::Time::frameCount();
  // The state is static and outlives a Runtime; a new one must not inherit a held pointer or an
  // old frame number.
  if (state.runtime != &rt) state = PointerState{&rt};
  if (frame != state.frame) {
    state.frame = frame;
    for (const engine::PointerEvent& e : rt.input().PointerEvents()) {
      if (e.pointerId != 0) continue;
      state.screen = e.position;
      if (e.type == engine::PointerEvent::Type::Down) state.held = true;
      if (e.type == engine::PointerEvent::Type::Up) state.held = false;
    }
  }
  PointerOnPlane out;
  out.held = state.held;
  // Without a main camera the screen point cannot be placed in the world, so known is not set and
  // the items skip their hit test.
  if (const engine::Camera* cam = engine::Camera::main()) {
    const glm::vec3 w = cam->ScreenToWorldOnPlane(state.screen);
    out.world = {w.x, w.y};
    out.known = true;
  }
  return out;
}

template <class Self, bool kEveryFrame>
void PooledItem<Self, kEveryFrame>::OnSpawn() {
  // Puts a reused item back at its parent's origin, wherever it was when released.
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// With kEveryFrame false an item reacts only while the pointer is held; with true, as for Crystal,
// resting the pointer over it is enough.
template <class Self, bool kEveryFrame>
void PooledItem<Self, kEveryFrame>::Update() {
  const PointerOnPlane p = PrimaryPointer();
  if (!kEveryFrame && !p.held) return;
  Looking();
  if (!p.known) return;
  for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(p.world)) {
    // Accepts a collider on the item itself or on a direct child; one nested deeper is not counted
    // as this item.
    if (&hit->gameObject() != &gameObject() && hit->gameObject().parentObject() != &gameObject()) continue;
    engine::Log::Info(hit->gameObject().name);
    if (ObjectPoolManager* m = ObjectPoolManager::_Instance()) {
      // The pools are keyed by the concrete type, so the item must be released as Self and not as
      // its base.
      m->Release<Self>(static_cast<Self*>(this));
    }
    // Stops at the first match: an item with two colliders under the pointer would otherwise be
    // queued twice, and two later Gets could hand out the same object.
    return;
  }
}

void Wood::Looking() { engine::Log::Info(gameObject().name); }

// The member bodies live in this source file, so each item type needs its instantiation here; a
// new type without one would fail to link.
template class PooledItem<Stone, false>;
template class PooledItem<Wood, false>;
template class PooledItem<Crystal, true>;

void ItemController::Awake() {
  ObjectPoolManager* m = Manager();
  if (!m) return;
  // The first number is only stored, and nothing is built ahead. The second limits idle items:
  // with 30 stones idle, the next one released is destroyed.
  m->CreatePool<Stone>(stoneTemplate, stoneParent, 10, 30);
  m->CreatePool<Wood>(woodTemplate, woodParent, 15, 40);
  m->CreatePool<Crystal>(crystalTemplate, crystalParent, 5, 20);
}

void ItemController::Update() {
  ObjectPoolManager* m = ObjectPoolManager::_Instance();
  if (!m) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    // The returned item can be ignored because Get has already switched it on, and it later
    // releases itself.
    for (int i = 0; i < kPerPress; ++i) m->Get<Stone>();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
    for (int i = 0; i < kPerPress; ++i) m->Get<Wood>();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) {
    for (int i = 0; i < kPerPress; ++i) m->Get<Crystal>();
  }
}

// The names are written out by hand, and Crystal's has no namespace prefix, unlike the other two
// items; renaming a class does not change the name it is registered under.
void RegisterPoolDemoComponents(engine::ComponentRegistry& registry) {
  registry.Register<ItemController>("ItemController")
      .Field("stoneTemplate", &ItemController::stoneTemplate)
      .Field("woodTemplate", &ItemController::woodTemplate)
      .Field("crystalTemplate", &ItemController::crystalTemplate)
      .Field("stoneParent", &ItemController::stoneParent)
      .Field("woodParent", &ItemController::woodParent)
      .Field("crystalParent", &ItemController::crystalParent);
  registry.Register<Stone>("Tarn.ObjectPool.Stone");
  registry.Register<Wood>("Tarn.ObjectPool.Wood");
  registry.Register<Crystal>("Crystal");
}

}  // namespace Tarn::ObjectPool
