/*
 * Lifts a target when the player arrives and then lets physics drop it. An arrival starts two
 * independent clocks: the rise tween, whose completion gives the target a body, and a coroutine
 * that freezes the target after delayTimes. With duration 2 and delayTimes 5 the target rises for
 * 2 seconds and can fall for 3; with delayTimes 1 the rise is cut halfway in time and no body is
 * added. Enter and exit events must both reach inside_, or a later arrival would not be
 * recognised.
 */
#include "game/level_objects/object_up.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"
#include "engine/tween/transform_tweens.h"

void ObjectUP::Awake() {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
  if (engine::GameObject* target = targetObj.Get()) initialPos = target->transform().position();
}

engine::Routine ObjectUP::DelayCall(float seconds, std::function<void()> action, bool realTime) {
  if (realTime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  // Calling an empty std::function throws, so an empty action is skipped.
  if (action) action();
}

void ObjectUP::Rise(float massOnTop) {
  engine::GameObject* target = targetObj.Get();
  if (!target) return;
  // The old rise is stopped first, since two tweens would fight over the same local height.
  if (rise_) rise_->Kill();
  // The callback runs later, when the target may have been destroyed; the Ref lets it find that
  // out, which a raw pointer would not.
  const engine::Ref<engine::GameObject> ref(target);
  rise_ = engine::DOLocalMoveY(target->transform(), height, duration);
  rise_->SetEase(ease)->OnComplete([ref, massOnTop] {
    engine::GameObject* t = ref.Get();
    if (!t) return;
    auto* body = t->GetComponent<engine::Rigidbody2D>();
    if (!body) body = t->AddComponent<engine::Rigidbody2D>();
    body->SetMass(massOnTop);
  });
}

void ObjectUP::Freeze() {
  if (engine::GameObject* target = targetObj.Get()) {
    if (auto* body = target->GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
  }
  // A rise left running would move the target on and give it a body again at the end.
  if (rise_) rise_->Kill();
}

void ObjectUP::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject()) || isPass) return;
  if (!inside_.Enter(other)) return;
  Rise(kFallingMass);
  StartCoroutine(DelayCall(delayTimes, [this] { Freeze(); }, false));
  engine::Trace::Event("object_up", {{"height", height}});
}

void ObjectUP::OnTriggerExit2D(engine::Collider2D& other) { inside_.Exit(other); }

void ObjectUP::Update() {
  if (!TestMode) return;
  TestMode = false;
  engine::GameObject* target = targetObj.Get();
  if (!target) return;
  if (isReset) {
    if (rise_) rise_->Kill();
    if (auto* body = target->GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
    target->transform().SetPosition(initialPos);
  } else {
    Rise(kTestMass);
    // Finishes the rise at once, so its completion callback adds the body. rise_ is set here
    // because the target was found above.
    rise_->Complete();
  }
}
