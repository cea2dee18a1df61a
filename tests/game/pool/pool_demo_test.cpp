// The pool's demonstration: a key hands out ten items of a kind from its pool under its
// parent; pointing at an item (holding the button, except for crystals) puts it back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "game/pool/pool_demo.h"

namespace {

using namespace Tarn::ObjectPool;

// Drives the item controller with queued key and pointer input and watches its pools and parents.
// The fixture's camera shows 10 world units across 1000 pixels, so one unit is 100 pixels and the
// window's centre falls on the origin, where the items appear. A key press fills a parent from its
// pool; pointer events then send the items back, seen as a rising idle count. Input is queued
// first and takes effect when a frame runs.
class PoolDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<engine::Runtime>();
    ObjectPoolManager::ResetStaticState();
    rt->GetService<engine::RenderService>().SetScreenSize({1000, 1000});
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->transform().SetPosition({0.0f, 0.0f, -20.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
  }
  template <class T>
  static engine::TemplatePtr Item(const char* name) {
    return std::make_shared<engine::Template>(name, [](engine::GameObject& root) {
      root.AddComponent<T>();
      // The collider is what the pointer can find; one unit square covers 100 by 100 pixels around
      // the item.
      engine::BoxCollider2DDef box;
      box.size = {1.0f, 1.0f};
      root.AddComponent<engine::BoxCollider2D>(box);
    });
  }
  // The controller with its templates and parents set before it wakes, as a document does.
  ItemController* Controller() {
    ItemController* c = nullptr;
    {
      // The controller wakes when this scope closes, so all templates and parents have to be
      // assigned inside the braces.
      engine::Runtime::ConstructionScope scope(*rt);
      engine::GameObject* go = engine::GameObject::Create("Items");
      c = go->AddComponent<ItemController>();
      c->stoneTemplate = Item<Stone>("Stone");
      c->woodTemplate = Item<Wood>("Wood");
      c->crystalTemplate = Item<Crystal>("Crystal");
      c->stoneParent = &engine::GameObject::Create("Stones", &go->transform())->transform();
      c->woodParent = &engine::GameObject::Create("Woods", &go->transform())->transform();
      c->crystalParent = &engine::GameObject::Create("Crystals", &go->transform())->transform();
    }
    return c;
  }
  void Frame() { rt->Tick(1.0 / 60.0); }
  void Key(engine::KeyCode k) {
    // Down and up take a frame each, so pressing the same key again counts as a new press.
    rt->input().QueueKey(k, true);
    Frame();
    rt->input().QueueKey(k, false);
    Frame();
  }
  // The middle of the window is the world origin.
  void Pointer(engine::PointerEvent::Type type) { rt->input().QueuePointer({type, 0, {500.0f, 500.0f}}); }
  std::unique_ptr<engine::Runtime> rt;
};

TEST_F(PoolDemoTest, EachKeyHandsOutTenOfItsKindUnderItsParent) {
  ItemController* c = Controller();
  ObjectPoolManager* m = ObjectPoolManager::_Instance();
  ASSERT_TRUE(m) << "made by the controller when there was none";
  ASSERT_TRUE(m->PoolOf<Stone>() && m->PoolOf<Wood>() && m->PoolOf<Crystal>());
  EXPECT_EQ(m->PoolOf<Stone>()->MaxCount, 30);
  EXPECT_EQ(m->PoolOf<Wood>()->DefaultCount, 15);
  EXPECT_EQ(m->PoolOf<Crystal>()->MaxCount, 20);
  Key(engine::KeyCode::S);
  EXPECT_EQ(c->stoneParent->childCount(), 10);
  EXPECT_EQ(c->woodParent->childCount(), 0);
  Key(engine::KeyCode::W);
  // The first ten woods are still out, so a second press adds ten others and the parent holds 20.
  Key(engine::KeyCode::W);
  EXPECT_EQ(c->woodParent->childCount(), 20);
}

TEST_F(PoolDemoTest, PointingAtAnItemPutsItBackOnlyCrystalsWithoutTheButton) {
  struct Case {
    engine::KeyCode key;
    bool needsButton;
  };
  const Case cases[] = {{engine::KeyCode::S, true}, {engine::KeyCode::W, true}, {engine::KeyCode::C, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.key));
    // Run again by hand so that each case starts with a new runtime and manager, and idle counts
    // start from nothing.
    SetUp();
    Controller();
    ObjectPoolManager* m = ObjectPoolManager::_Instance();
    Key(k.key);  // ten items, all at their parent's origin under the pointer
    // Pools are told apart by item type, which is fixed at compile time, so the key under test
    // selects the call.
    const auto idle = [&] {
      if (k.key == engine::KeyCode::S) return m->PoolOf<Stone>()->idleCount();
      if (k.key == engine::KeyCode::W) return m->PoolOf<Wood>()->idleCount();
      return m->PoolOf<Crystal>()->idleCount();
    };
    Pointer(engine::PointerEvent::Type::Move);
    Frame();
    Frame();
    // Only some crystals need to be back at this point, so the check is for more than none; stones
    // and woods must still have none.
    EXPECT_EQ(idle() > 0, !k.needsButton) << "crystals go back with the pointer merely over them";
    Pointer(engine::PointerEvent::Type::Down);
    // Several frames leave time for all ten stacked items to go back, whether or not they leave in
    // the same frame.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(idle(), 10) << "every item under the pointer is back in its pool";
    Pointer(engine::PointerEvent::Type::Up);
    Frame();
  }
}

}  // namespace
