/*
 * Holds a stack of kegs still and lets it fall when the player arrives. Awake records the children
 * and freezes those that have a body; the trigger passes through zone_ to Drop, which frees the
 * kegs, plays their sounds and schedules their removal.
 */
#include "game/level_objects/beer_barrels.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/global_values_manager.h"

void BeerBarrels::Awake() {
  beerBarrels.clear();
  for (const auto& child : gameObject().children()) {
    beerBarrels.emplace_back(child.get());
    if (auto* body = child->GetComponent<engine::Rigidbody2D>()) {
      body->SetBodyType(engine::RigidbodyType2D::Static);
    } else {
      // Left at the component's default body type, so unlike its neighbours this child isn't held
      // static here.
      child->AddComponent<engine::Rigidbody2D>();
    }
  }
}

void BeerBarrels::Update() {
  if (!TestMode) return;
  TestMode = false;
  // Releases the kegs without sound or removal, so they stay around after the fall and a later
  // ride through can still Drop them.
  for (const engine::Ref<engine::GameObject>& keg : beerBarrels) {
    if (engine::GameObject* go = keg.Get()) {
      if (auto* body = go->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
  }
}

void BeerBarrels::OnTriggerEnter2D(engine::Collider2D& other) {
  if (zone_.Enter(other)) Drop();
}

void BeerBarrels::OnTriggerExit2D(engine::Collider2D& other) { zone_.Exit(other); }

void BeerBarrels::Drop() {
  int dropped = 0;
  for (const engine::Ref<engine::GameObject>& keg : beerBarrels) {
    engine::GameObject* go = keg.Get();
    if (!go) continue;  // gone after an earlier drop
    if (auto* body = go->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (auto* sound = go->GetComponent<engine::AudioSource>(); sound && GlobalValuesManager::soundOn) sound->Play();
    // Removal is delayed, so the kegs remain in the scene while they fall; the trace counts those
    // present now.
    engine::Destroy(go, duration);
    ++dropped;
  }
  engine::Trace::Event("beer_barrels_fall", {{"stack", gameObject().name}, {"kegs", dropped}});
}

void RegisterBeerBarrelsComponents(engine::ComponentRegistry& registry) {
  registry.Register<BeerBarrels>("BeerBarrels")
      .Property<hazard_fields::AtLeastZero>(
          "duration", [](BeerBarrels& b, hazard_fields::AtLeastZero v) { b.duration = v.value; },
          hazard_fields::AtLeastZero{3.5f})
      .Field("TestMode", &BeerBarrels::TestMode, false);
}
