/*
 * Drives three kinds of rising platform, each started by a player-layer collider entering its
 * trigger. Lift moves transforms in physics steps, then throws the bike and schedules the unlock
 * of its rotation. Pedal waits for a delayed call and then climbs frame by frame, while
 * LiftUpOrDown hands its motion to tweens. Lift and LiftUpOrDown latch isPass so that the many
 * shapes of the bike start them once; Pedal has no such latch and relies on its height test
 * instead.
 */
#include "game/level_objects/lift.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "engine/tween/transform_tweens.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

namespace {

// A null object is skipped, so a missing rider or bike does not hold up the platform.
void RiseOneStep(engine::GameObject* go, float step) {
  if (go) go->transform().Translate({0.0f, step, 0.0f}, engine::Space::Self);
}

}  // namespace

// --- Lift ---------------------------------------------------------------------------------

Lift::Lift() { RegisterMethod(level_objects::kMeltBieBody, [this] { MeltBieBody(); }); }

// Looked up once, with no retry: a part missing at this moment stays null, and the rise and the
// throw pass over it.
void Lift::Start() {
  Bike = level_objects::FindPlayerBikeObject();
  Character = level_objects::FindPlayerCharacterObject();
  level_objects::LookUpPlayerBikeBody(bikeBodyRd);
}

void Lift::StarUp() { startLift = true; }

void Lift::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject()) || GlobalValuesManager::isGameOver || isPass) return;
  // Without a platform the rise would never reach its end and carry the rider off for good.
  if (!platform) {
    engine::Log::Warningf("Lift \"{}\": no platform; it does not rise", gameObject().Path());
    // Latched on this path too, so the warning is logged once and not again for each further shape
    // of the bike.
    isPass = true;
    return;
  }
  isPass = true;
  StarUp();
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(kClip, false, volume);
  engine::Trace::Event("lift", {{"state", "rise"}});
}

void Lift::FixedUpdate() {
  if (!startLift) return;
  RiseOneStep(Character.Get(), kStep);
  RiseOneStep(Bike.Get(), kStep);
  engine::GameObject* plate = platform.Get();
  RiseOneStep(plate, kStep);
  // The height is tested after the step, so the platform can end up to one step too high. With an
  // upright, unscaled platform starting at 0 and yTargetPoint 2.0, it goes 0.6, 1.2, 1.8, 2.4 and
  // throws on the fourth step.
  if (!plate || plate->transform().localPosition().y < yTargetPoint) return;

  // Without this the next physics step would lift everything again and repeat the throw.
  startLift = false;
  AddXYForwardForce();
  if (isFall) {
    // A body already on the platform is reused; it is made dynamic either way, because only a
    // dynamic body falls under gravity.
    auto* body = plate->GetComponent<engine::Rigidbody2D>();
    if (!body) body = plate->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  }
  engine::Trace::Event("lift", {{"state", "throw"}});
}

void Lift::AddXYForwardForce() {
  engine::Rigidbody2D* body = bikeBodyRd.Get();
  if (!body) return;
  // The direction is not normalised, so x and y scale the strength as well: the defaults 1, 1 and
  // 3000 give (3000, 3000), about 4243 in length.
  body->AddForce({forceMagnitude * x, forceMagnitude * y}, forceMode);
  level_objects::LockRotationBriefly(*this, body);
}

// Reached by name through the Invoke in LockRotationBriefly; the bike body may be gone by then,
// which UnlockRotation accepts.
void Lift::MeltBieBody() { level_objects::UnlockRotation(bikeBodyRd.Get()); }

// --- Pedal --------------------------------------------------------------------------------

Pedal::Pedal() { RegisterMethod("StarUp", [this] { StarUp(); }); }

void Pedal::StarUp() { startLift = true; }

void Pedal::OnTriggerEnter2D(engine::Collider2D& other) {
  if (level_objects::OnPlayerLayer(other.gameObject())) Invoke("StarUp", kDelay);
}

// From local height 0 with Ydistance 1.0, an upright step goes to 0.6, then 1.2, and stops in that
// second frame.
void Pedal::Update() {
  if (!startLift) return;
  // A step already at its height stays there: every part of the bike rolling in asks for
  // the rise, and each would otherwise lift it another step.
  if (transform().localPosition().y < Ydistance) transform().Translate({0.0f, kStep, 0.0f}, engine::Space::Self);
  if (transform().localPosition().y >= Ydistance) startLift = false;
}

// --- LiftUpOrDown -------------------------------------------------------------------------

void LiftUpOrDown::Start() {
  // The first bike of the scene: in a solo level the player's.
  if (::Bike* bike = engine::FindObjectOfType<::Bike>()) {
    bikeObj = &bike->gameObject();
    bikeRb2d = bike->GetComponent<engine::Rigidbody2D>();
  }
}

// The developer switch runs the move alone: no press on the bike, and isPass stays as it was, so
// the player can still trigger the platform.
void LiftUpOrDown::Update() {
  if (!TestMode) return;
  TestMode = false;
  Move();
}

void LiftUpOrDown::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject()) || GlobalValuesManager::isGameOver || isPass) return;
  isPass = true;
  // A missing bike body loses only the press; the platform moves all the same.
  if (engine::Rigidbody2D* body = bikeRb2d.Get()) body->AddForce({0.0f, -kPressImpulse}, engine::ForceMode2D::Impulse);
  Move();
  engine::Trace::Event("lift_up_or_down", {{"to", YTargetPoint}});
}

// Each gear gets its own tween with the platform's duration and ease, so both start and end
// together. The angle is speed times duration: 2 seconds give -1440 degrees, four clockwise turns.
// The speed is therefore an average; with OutQuad the gears start faster and slow towards the end.
void LiftUpOrDown::Move() {
  move_ = engine::DOLocalMoveY(transform(), YTargetPoint, duration);
  move_->SetEase(ease);
  gearTurns_.clear();
  for (const engine::Ref<engine::GameObject>& gear : gears) {
    engine::GameObject* g = gear.Get();
    if (!g) continue;
    // Turned by the literal angle (the shortest way to a whole number of turns is no turn),
    // in step with the platform they drive.
    engine::TweenPtr turn = engine::DOLocalRotate(g->transform(), {0.0f, 0.0f, -kGearDegreesPerSecond * duration},
                                                  duration, engine::RotateMode::FastBeyond360);
    turn->SetEase(ease);
    gearTurns_.push_back(turn);
  }
}
