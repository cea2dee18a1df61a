/*
 * Grows a row of blocks out of its first child, holds their bodies static and lets them go one at
 * a time. Awake does the set-up in order: copies first, then the list `bodies` in falling order,
 * then the switch to static. The trigger and the test switch both start BrickthornDown, which
 * walks that list from front to back. CreateBrickthorn and ClearBrickthorn work on the child
 * objects; only Awake fills `bodies`.
 */
#include "game/level_objects/brickthorns.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/tarn_tools.h"

namespace {

// Fills in the settings that the box, circle and polygon definitions share. The caller names the
// concrete definition type, so it can add the size, radius or points to the result.
template <class Def, class C>
Def ColliderDef(const C& c) {
  Def d;
  d.offset = c.offset();
  d.friction = c.friction();
  d.bounciness = c.bounciness();
  d.density = c.density();
  d.isTrigger = c.isTrigger();
  return d;
}

// A block is one object: its body, its shapes and its look. The engine has no general
// copy of a live object, so the pieces a block is made of are copied one by one, and
// anything else that should come along says so by being a BrickthornPart.
engine::GameObject* CopyBlock(const engine::GameObject& original, engine::Transform& parent) {
  // ClearBrickthorn finds the copies by this exact suffix, so the two must change together.
  engine::GameObject* copy = engine::GameObject::Create(original.name + "(Clone)", &parent);
  copy->tag = original.tag;
  copy->SetLayer(original.layer());
  // Position is left to the caller, which places the copy in world space. The loop below goes over
  // components only, so children of the original block are not copied.
  copy->transform().SetLocalRotation(original.transform().localRotation());
  copy->transform().SetLocalScale(original.transform().localScale());
  for (const auto& owned : original.components()) {
    const engine::Component* c = owned.get();
    if (const auto* body = dynamic_cast<const engine::Rigidbody2D*>(c)) {
      engine::Rigidbody2DDef def;
      def.bodyType = body->bodyType();
      def.mass = body->mass();
      def.useAutoMass = body->useAutoMass();
      def.gravityScale = body->gravityScale();
      def.drag = body->drag();
      def.angularDrag = body->angularDrag();
      def.constraints = body->constraints();
      def.interpolation = body->interpolation();
      def.collisionDetectionMode = body->collisionDetectionMode();
      def.simulated = body->simulated();
      copy->AddComponent<engine::Rigidbody2D>(def);
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(c)) {
      auto def = ColliderDef<engine::BoxCollider2DDef>(*box);
      def.size = box->size();
      // The enabled flag is not part of the definition and has to be carried over after the
      // collider exists.
      copy->AddComponent<engine::BoxCollider2D>(def)->SetEnabled(box->enabled());
    } else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(c)) {
      auto def = ColliderDef<engine::CircleCollider2DDef>(*circle);
      def.radius = circle->radius();
      copy->AddComponent<engine::CircleCollider2D>(def)->SetEnabled(circle->enabled());
    } else if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(c)) {
      auto def = ColliderDef<engine::PolygonCollider2DDef>(*polygon);
      def.points = polygon->points();
      copy->AddComponent<engine::PolygonCollider2D>(def)->SetEnabled(polygon->enabled());
    } else if (const auto* part = dynamic_cast<const BrickthornPart*>(c)) {
      // BrickthornPart does not derive from Component, so this is a cast across to another base of
      // the same object; it works because both types are polymorphic.
      part->CopyTo(*copy);
    }
  }
  copy->SetActive(original.activeSelf());
  return copy;
}

engine::GameObject* FirstChild(const engine::GameObject& go) {
  return go.children().empty() ? nullptr : go.children().front().get();
}

}  // namespace

void Brickthorns::Awake() {
  if (gameObject().children().empty()) return;
  // Only a row with a single child is grown: ItemCount 5 with one child gives five blocks, while
  // ItemCount 5 with three children leaves the three as authored. This has to come before the
  // bodies are collected, or the copies would be missing from the list.
  if (ItemCount >= 2 && gameObject().children().size() == 1) CreateBrickthorn();
  bodies.clear();
  for (engine::Rigidbody2D* body : gameObject().GetComponentsInChildren<engine::Rigidbody2D>())
    bodies.emplace_back(body);
  // The direction is settled here once, so the fall itself needs no case for it.
  if (isReverse) std::reverse(bodies.begin(), bodies.end());
  for (const engine::Ref<engine::Rigidbody2D>& body : bodies) body->SetBodyType(engine::RigidbodyType2D::Static);
}

void Brickthorns::Update() {
  if (!TestMode) return;
  // Cleared before the start, so one flick of the switch starts one fall and not one every frame.
  TestMode = false;
  StartCoroutine(BrickthornDown());
}

void Brickthorns::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player || isPass) return;
  isPass = true;
  StartCoroutine(BrickthornDown());
}

engine::Routine Brickthorns::BrickthornDown() {
  engine::Trace::Event("brickthorns_fall", {{"row", gameObject().name}, {"blocks", bodies.size()}});
  // A copy: the list may be cleared by the editing calls while the blocks fall.
  const std::vector<engine::Ref<engine::Rigidbody2D>> row = bodies;
  // Both values are read once at the start; changing them during a fall affects the next fall
  // only.
  const float gap = delayTime;
  const float loudness = volume;
  for (const engine::Ref<engine::Rigidbody2D>& ref : row) {
    // A block destroyed in the meantime is skipped, but its rumble and its gap still happen, so
    // the blocks after it keep their timing.
    if (engine::Rigidbody2D* body = ref.Get()) {
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      body->WakeUp();
      engine::Trace::Event("brickthorn_drop", {{"block", body->gameObject().name}});
    }
    TarnTools::DelayTo(
        [loudness] {
          if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(kSound, false, loudness);
        },
        0.0f, this);
    // The wait follows the last block too: four blocks at 0.25 s drop at about 0, 0.25, 0.5 and
    // 0.75 s, and the routine ends at about 1 s.
    co_await engine::WaitForSeconds{gap};
  }
}

void Brickthorns::Interval(const glm::vec3& value) {
  // An unchanged value returns before the event, so a listener that writes the same spacing back
  // does not set off another round. The new value is stored before listeners run, and Interval()
  // already returns it to them.
  if (value == interval_) return;
  interval_ = value;
  onIntervalChange.Invoke(value);
}

void Brickthorns::CreateBrickthorn() {
  if (ItemCount < 2) return;
  engine::GameObject* first = FirstChild(gameObject());
  if (!first) return;
  const glm::vec3 origin = first->transform().position();
  for (std::uint32_t i = 1; i < ItemCount; ++i) {
    engine::GameObject* copy = CopyBlock(*first, transform());
    // Each offset is counted from the first block, not from the previous copy: with ItemCount 3, a
    // first block at x = 10 and a spacing of 2 along x, the copies stand at 12 and 14.
    copy->transform().SetPosition(origin + static_cast<float>(i) * interval_);
  }
}

void Brickthorns::ClearBrickthorn() {
  if (engine::GameObject* first = FirstChild(gameObject())) {
    const std::string copyName = first->name + "(Clone)";
    for (const auto& child : gameObject().children()) {
      // The name must match in full, so the first child and any child with another name stay.
      if (child->name == copyName) engine::Destroy(child.get());
    }
  }
  bodies.clear();
}

void Brickthorns::OnValueChangedMethod() {
  // CreateBrickthorn adds ItemCount − 1 copies without counting those already there, so the old
  // ones have to be cleared first.
  ClearBrickthorn();
  CreateBrickthorn();
}

void RegisterBrickthornsComponents(engine::ComponentRegistry& registry) {
  registry.Register<Brickthorns>("Brickthorns")
      .Property<hazard_fields::Count>(
          "ItemCount", [](Brickthorns& b, hazard_fields::Count v) { b.ItemCount = v.value; }, hazard_fields::Count{1})
      .Property<glm::vec3>("Interval", [](Brickthorns& b, glm::vec3 v) { b.Interval(v); })
      .Property<hazard_fields::AtLeastZero>(
          "delayTime", [](Brickthorns& b, hazard_fields::AtLeastZero v) { b.delayTime = v.value; },
          hazard_fields::AtLeastZero{0.25f})
      .Property<hazard_fields::Volume>(
          "volume", [](Brickthorns& b, hazard_fields::Volume v) { b.volume = v.value; }, hazard_fields::Volume{0.5f})
      .Field("isReverse", &Brickthorns::isReverse)
      .Field("TestMode", &Brickthorns::TestMode, false);
}
