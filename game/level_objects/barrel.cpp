/*
 * Player-triggered explosions for single barrels, groups of barrels and a wall of blocks. A lone
 * barrel goes from its trigger through Light, which may wait out a fuse, to Explode. OilBarrels
 * and Obstacle_3 collect the barrels beneath them in Awake and call the blow-up methods directly,
 * so the fuse and the barrel's hasBlow play no part there. Sounds go through one helper, which
 * lets a group play a single explosion while its barrels stay silent.
 */
#include "game/level_objects/barrel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/gear.h"
#include "game/level_objects/hazard_fields.h"

namespace {

bool IsPlayer(const engine::Collider2D& other) { return other.gameObject().layer() == engine::Layers::Player; }

void PlayExplosion(float volume) {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_Explosion", false, volume);
}

// True when go is the ancestor itself or lies under it. A null ancestor gives false, so a barrel
// with no explosion set keeps all its pieces in the list.
bool IsBelow(const engine::GameObject& go, const engine::GameObject* ancestor) {
  for (const engine::GameObject* o = &go; o && ancestor; o = o->parentObject()) {
    if (o == ancestor) return true;
  }
  return false;
}

std::vector<engine::Ref<Barrel>> BarrelsBelow(const engine::GameObject& root) {
  std::vector<engine::Ref<Barrel>> out;
  for (Barrel* b : root.GetComponentsInChildren<Barrel>()) out.emplace_back(b);
  return out;
}

}  // namespace

Barrel::Barrel() {
  RegisterMethod("BlowUp", [this] { BlowUp(); });
  RegisterMethod("BlowUp2", [this] { BlowUp2(); });
}

// The pieces are taken at the start, not at creation: the barrel's look is drawn by its art
// components when they wake, which may be after this one.
void Barrel::Start() {
  BarrelMeshList.clear();
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    // A blast placed by the level as a child of the barrel must not vanish with it.
    if (!IsBelow(r->gameObject(), explosion.Get())) BarrelMeshList.emplace_back(r);
  }
  // The fallback effect is made after the pieces are gathered, so its renderers stay out of
  // BarrelMeshList, and it waits hidden until Explode.
  if (!explosion) {
    if (engine::TemplatePtr effect = engine::Resources::Load<engine::Template>(kExplosionPath)) {
      engine::GameObject* made = engine::Instantiate(*effect, &transform());
      if (made) {
        made->SetActive(false);
        explosion = made;
      }
    }
  }
}

void Barrel::Update() {
  if (!TestMode) return;
  TestMode = false;
  Light();
}

void Barrel::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsPlayer(other)) Light();
}

void Barrel::Light() {
  if (hasBlow) return;
  // Latched before the fuse starts, so further colliders of the bike entering the trigger can't
  // light it again.
  hasBlow = true;
  engine::Trace::Event("barrel_lit", {{"barrel", gameObject().name}, {"fuse", duration}});
  if (duration != 0.0f) {
    // Kept for FuseLeft: lit at 12 s with a 3 s fuse this is 15, and at 13.5 s FuseLeft gives 1.5.
    blowsAt_ = gameObject().runtime().time().time + duration;
    Invoke("BlowUp", duration);
  } else {
    BlowUp();
  }
}

float Barrel::FuseLeft() const {
  if (blowsAt_ < 0.0) return -1.0f;
  return static_cast<float>(blowsAt_ - gameObject().runtime().time().time);
}

void Barrel::BlowUp() { Explode(true); }
void Barrel::BlowUp2() { Explode(false); }

void Barrel::Explode(bool withSound) {
  // Back to the negative mark, so FuseLeft reports no burning fuse from here on.
  blowsAt_ = -1.0;
  for (const engine::Ref<engine::MeshRenderer>& r : BarrelMeshList) {
    if (engine::MeshRenderer* piece = r.Get()) piece->gameObject().SetActive(false);
  }
  // The gear is enabled, not created, so the level must supply it disabled if the area is to be
  // harmless before the blast.
  if (Gear* gear = selfGear.Get()) gear->SetEnabled(true);
  if (withSound) PlayExplosion(kVolume);
  if (engine::GameObject* effect = explosion.Get()) effect->SetActive(true);
  engine::Trace::Event("barrel_blown", {{"barrel", gameObject().name}, {"sound", withSound}});
}

void OilBarrels::Awake() {
  barrels = BarrelsBelow(gameObject());
  if (hideObj) {
    // The listener holds its own copy of the reference; changing hideObj after Awake has no effect
    // on it.
    const engine::Ref<engine::GameObject> hide = hideObj;
    blowEvent.AddListener([hide] {
      if (engine::GameObject* go = hide.Get()) go->SetActive(false);
    });
  }
}

void OilBarrels::Update() {
  if (!TestMode) return;
  TestMode = false;
  BlowUps();
  blowEvent.Invoke();
}

void OilBarrels::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!zone_.Enter(other)) return;
  BlowUps();
  // Raised in the same call that schedules the barrels, so those with a delay are still standing
  // when the listeners run.
  blowEvent.Invoke();
}

void OilBarrels::OnTriggerExit2D(engine::Collider2D& other) { zone_.Exit(other); }

void OilBarrels::BlowUps() {
  if (!isBlow) PlayExplosion(1.0f);
  engine::Trace::Event("barrels_blown", {{"group", gameObject().name}, {"barrels", barrels.size()}});
  for (size_t i = 0; i < barrels.size(); ++i) {
    // Delays grow with the index: at 0.005 s the third barrel waits 0.01 s. An empty entry is
    // skipped but keeps its slot.
    if (Barrel* b = barrels[i].Get()) b->Invoke(isBlow ? "BlowUp" : "BlowUp2", static_cast<float>(i) * delayTime);
  }
}

Obstacle_3::Obstacle_3() {
  RegisterMethod("Hide", [this] { Hide(); });
}

void Obstacle_3::Awake() {
  // Searched for once; without that child the barrels still blow and Hide does nothing.
  if (engine::Transform* wall = transform().Find("Brickthorns")) Brickthorns_ = &wall->gameObject();
  Barrels = BarrelsBelow(gameObject());
}

void Obstacle_3::Update() {
  if (!TestMode) return;
  TestMode = false;
  BlowUp();
}

void Obstacle_3::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayer(other) || hasBlow) return;
  hasBlow = true;
  BlowUp();
}

void Obstacle_3::BlowUp() {
  for (const engine::Ref<Barrel>& b : Barrels) {
    if (Barrel* barrel = b.Get()) barrel->BlowUp2();
  }
  PlayExplosion(1.0f);
  Invoke("Hide", kHideDelay);
}

void Obstacle_3::Hide() {
  if (engine::GameObject* wall = Brickthorns_.Get()) wall->SetActive(false);
}

void RegisterBarrelComponents(engine::ComponentRegistry& registry) {
  registry.Register<Barrel>("Barrel")
      .Field("explosion", &Barrel::explosion)
      .Property<hazard_fields::AtLeastZero>("duration",
                                            [](Barrel& b, hazard_fields::AtLeastZero v) { b.duration = v.value; })
      .Field("selfGear", &Barrel::selfGear)
      .Field("music", &Barrel::music, true)
      .Field("TestMode", &Barrel::TestMode, false);

  registry.Register<OilBarrels>("OilBarrels")
      .Property<hazard_fields::AtLeastZero>(
          "delayTime", [](OilBarrels& o, hazard_fields::AtLeastZero v) { o.delayTime = v.value; },
          hazard_fields::AtLeastZero{0.005f})
      .Field("TestMode", &OilBarrels::TestMode, false)
      .Field("isBlow", &OilBarrels::isBlow)
      .Field("hideObj", &OilBarrels::hideObj)
      .Property<std::vector<engine::Ref<engine::GameObject>>>(
          "blowEvent", [](OilBarrels& o, std::vector<engine::Ref<engine::GameObject>> shown) {
            // Adds one listener per listed object. Each captures its reference by value, since
            // shown is gone by the time the event fires.
            for (const engine::Ref<engine::GameObject>& target : shown) {
              o.blowEvent.AddListener([target] {
                if (engine::GameObject* go = target.Get()) go->SetActive(true);
              });
            }
          });

  registry.Register<Obstacle_3>("Obstacle_3").Field("TestMode", &Obstacle_3::TestMode, false);
}
