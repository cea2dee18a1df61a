/*
 * Turns a player's knock on a guarding Wood into the collapse of a whole pile. The contact
 * schedules Melt by name through Invoke, Melt hands over to the pile, and the pile unfreezes its
 * bodies, plays its sound and schedules its own hiding step. Names given to Invoke must match
 * those registered in the constructors.
 */
#include "game/level_objects/wood_pile.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/global_values_manager.h"

Wood::Wood() {
  RegisterMethod("Melt", [this] { Melt(); });
}

void Wood::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->layer() != engine::Layers::Player) return;
  Invoke("Melt", meltTime);
}

void Wood::Melt() {
  if (WoodPile* pile = woodPile.Get()) pile->MeltRdList();
}

WoodPile::WoodPile() {
  RegisterMethod("HideWood", [this] { HideWood(); });
}

void WoodPile::Awake() {
  woodList.clear();
  // An empty body reference still gets an entry, so woodList[k] stays the object of rdList[k].
  for (const engine::Ref<engine::Rigidbody2D>& rd : rdList) {
    woodList.emplace_back(rd ? &rd->gameObject() : nullptr);
  }
}

void WoodPile::Start() {
  // A source assigned beforehand is kept; otherwise it comes from the named object, and without
  // one the pile collapses silently.
  if (!selfSound) {
    if (engine::GameObject* go = selfSoundObject.Get()) selfSound = go->GetComponent<engine::AudioSource>();
  }
}

void WoodPile::MeltRdList() {
  ++melts_;
  if (GlobalValuesManager::soundOn) {
    if (engine::AudioSource* sound = selfSound.Get()) {
      // Switched on it plays; a source already on is started over, so a second knock is heard.
      if (sound->enabled()) sound->Play();
      sound->SetEnabled(true);
    }
  }
  for (const engine::Ref<engine::Rigidbody2D>& rd : rdList) {
    if (engine::Rigidbody2D* body = rd.Get()) {
      body->SetConstraints(engine::RigidbodyConstraints2D::None);
      // A frozen body may have fallen asleep, and lifting its constraints alone might not set it
      // moving.
      body->WakeUp();
    }
  }
  engine::Trace::Event("wood_pile_melts", {{"pile", gameObject().name}, {"logs", rdList.size()}});
  Invoke("HideWood", kHideDelay);
}

void WoodPile::HideWood() {
  for (const engine::Ref<engine::GameObject>& log : woodList) {
    // Repeated knocks queue this more than once; logs gone or already off are skipped.
    if (engine::GameObject* go = log.Get(); go && go->activeSelf()) go->SetActive(false);
  }
}

void RegisterWoodPileComponents(engine::ComponentRegistry& registry) {
  registry.Register<Wood>("Wood")
      .Field("woodPile", &Wood::woodPile)
      .Property<hazard_fields::AtLeastZero>("meltTime", [](Wood& w, hazard_fields::AtLeastZero v) { w.meltTime = v.value; });
  registry.Register<WoodPile>("WoodPile").Field("rdList", &WoodPile::rdList).Field("selfSound", &WoodPile::selfSoundObject);
}
