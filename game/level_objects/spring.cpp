/*
 * Two kinds of contact lead to the same throw. A solid contact throws when touching_.Enter returns
 * true, while a trigger contact is gated by hasHit, which nothing here clears again. Both end in
 * AddYForwardForce, which acts on the body looked up in Start.
 */
#include "game/level_objects/spring.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/audio/self_audio_check.h"

namespace {
constexpr const char* kLog = "给玩家一个向上的力";
constexpr const char* kSpringClip = "SFX_Spring";
}  // namespace

void SpringCar::Awake() {
  if (!selfSound) MakeOwnSound();
}

void SpringCar::Start() { level_objects::LookUpPlayerBikeBody(bikeBodyRd); }

// The source is left disabled with play-on-awake set, so enabling it in OnTriggerEnter2D is what
// starts the sound.
void SpringCar::MakeOwnSound() {
  engine::GameObject* go = engine::GameObject::Create("SelfSound", &transform());
  auto* source = go->AddComponent<engine::AudioSource>();
  if (MusicManager* m = MusicManager::instance.Get()) source->SetClip(m->FindClip(kSpringClip));
  source->SetPlayOnAwake(true);
  source->SetEnabled(false);
  go->AddComponent<selfAudioCheck>();
  selfSound = source;
}

// An impulse changes speed by impulse / mass at once: 7500 on a body of 250 kg adds 30 units per
// second upward. Without a body nothing is counted or traced.
void SpringCar::AddYForwardForce() {
  engine::Rigidbody2D* body = bikeBodyRd.Get();
  if (!body) return;
  body->AddForce({0.0f, UpwardImpulse()}, engine::ForceMode2D::Impulse);
  ++throws_;
  engine::Trace::Event("spring", {{"impulse", UpwardImpulse()}});
}

void SpringCar::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider || !level_objects::OnPlayerLayer(collision.collider->gameObject())) return;
  if (!touching_.Enter(*collision.collider)) return;
  engine::Log::Info(kLog);
  AddYForwardForce();
}

// Each exit has to reach the zone, so that a later landing can count as a new arrival.
void SpringCar::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (collision.collider) touching_.Exit(*collision.collider);
}

void SpringCar::OnTriggerEnter2D(engine::Collider2D& other) {
  // A solid spring hears the bike's wheel sensors (triggers) too; only a trigger spring
  // throws this way.
  const engine::Collider2D* own = GetComponent<engine::Collider2D>();
  if (!own || !own->isTrigger()) return;
  if (!level_objects::OnPlayerLayer(other.gameObject()) || hasHit) return;
  engine::Log::Info(kLog);
  hasHit = true;
  if (engine::AudioSource* sound = selfSound.Get()) sound->SetEnabled(true);
  AddYForwardForce();
}
