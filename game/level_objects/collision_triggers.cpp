/*
 * Passes trigger entries on to subscribers and holds two of them, one that hides objects and one
 * that drops, turns or slides a piece. CollisionEventTrigger keeps handlers under an address used
 * as key; HideObj and CollisionTrigger subscribe in Awake and remove their keys in OnDestroy,
 * since their handlers hold a plain `this`. Whatever a subscriber wants to know about the entering
 * shape, it checks itself.
 */
#include "game/level_objects/collision_triggers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/tarn_tools.h"

// --- CollisionEventTrigger ----------------------------------------------------------------

void CollisionEventTrigger::Subscribe(const void* key, Handler handler) { handlers_.push_back({key, std::move(handler)}); }

void CollisionEventTrigger::Unsubscribe(const void* key) {
  std::erase_if(handlers_, [key](const Entry& e) { return e.key == key; });
}

void CollisionEventTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::Collider2D* own = GetComponent<engine::Collider2D>();
  // The mask is tested against everything this trigger's own collider touches, not against
  // `other`. An entry by a shape on another layer is therefore passed on too, as long as something
  // on a listed layer is touching at that moment.
  if (!own || !own->IsTouchingLayers(CollisionLayers)) return;
  engine::Trace::Event("collision_event", {{"trigger", gameObject().name}, {"other", other.gameObject().name}});
  // A handler may unsubscribe or destroy things; the ones subscribed at the entry all run.
  const std::vector<Entry> now = handlers_;
  for (const Entry& e : now) e.handler(*this, other);
}

// --- HideObj ------------------------------------------------------------------------------

void HideObj::Awake() {
  trigger = GetComponent<CollisionEventTrigger>();
  // The entry callback needs a trigger shape, so the box is made one whatever the level says.
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
  if (CollisionEventTrigger* t = trigger.Get()) {
    // One handler is all this component has, so its own address serves as the key.
    t->Subscribe(this, [this](CollisionEventTrigger& from, engine::Collider2D& c) { HandleTrigger(from, c); });
  } else {
    engine::Log::Warningf("HideObj \"{}\": no CollisionEventTrigger; nothing is hidden", gameObject().Path());
  }
}

void HideObj::OnDestroy() {
  if (CollisionEventTrigger* t = trigger.Get()) t->Unsubscribe(this);
}

void HideObj::HandleTrigger(CollisionEventTrigger&, engine::Collider2D& collision) {
  // The event does not promise that the entering shape matched its mask, so the player's layer is
  // checked here.
  if (collision.gameObject().layer() == engine::Layers::Player) HideObjs();
}

void HideObj::HideObjs() {
  for (const auto& ref : hideObjs) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(false);
  }
  // The count is the length of the list, including entries whose object no longer exists.
  engine::Trace::Event("hide_objs", {{"by", gameObject().name}, {"count", static_cast<int>(hideObjs.size())}});
}

// --- CollisionTrigger ---------------------------------------------------------------------

void CollisionTrigger::Awake() {
  // An event assigned by the level wins. Otherwise the search starts at the parent, so an event on
  // a sibling is found as well; a piece without a parent searches itself and its own children.
  if (!collisionEvent) {
    engine::GameObject* parent = gameObject().parentObject();
    collisionEvent = parent ? parent->GetComponentInChildren<CollisionEventTrigger>(true)
                            : GetComponentInChildren<CollisionEventTrigger>(true);
  }
  CollisionEventTrigger* event = collisionEvent.Get();
  if (!event) {
    engine::Log::Warningf("CollisionTrigger \"{}\": no CollisionEventTrigger; it never moves", gameObject().Path());
    return;
  }
  event->Unsubscribe(&keyOnTrigger_);
  // Subscribed whatever the three flags say. Handlers run in the order they were added, so the
  // listed objects are switched on first, then the piece falls, turns and slides.
  event->Subscribe(&keyOnTrigger_, [this](CollisionEventTrigger& f, engine::Collider2D& c) { OnTrigger(f, c); });
  if (RBEvent) {
    // With RBEvent set but no rigid body on the object, nothing is held and no fall is subscribed.
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) {
      body = rb;
      SetStatic(*rb);
      event->Subscribe(&keyDynamic_, [this](CollisionEventTrigger& f, engine::Collider2D& c) { SetDynamic(f, c); });
    }
  }
  if (RotateEvent) {
    event->Subscribe(&keyRotate_, [this](CollisionEventTrigger& f, engine::Collider2D& c) { Rotate(f, c); });
  }
  if (MoveEvent) {
    event->Subscribe(&keyMove_, [this](CollisionEventTrigger& f, engine::Collider2D& c) { MoveTOPoint(f, c); });
  }
}

void CollisionTrigger::OnDestroy() {
  if (CollisionEventTrigger* event = collisionEvent.Get()) {
    // Keys that were never subscribed match no entry, so the flags need not be looked at again.
    for (const void* key : {&keyOnTrigger_, &keyDynamic_, &keyRotate_, &keyMove_}) event->Unsubscribe(key);
  }
}

void CollisionTrigger::Update() {
  if (!TestMode) return;
  TestMode = false;
  engine::Log::Info("1");
  slide_ = engine::DOLocalMove(transform(), targetPoint, duration_move);
  slide_->SetEase(ease_move);
  engine::Transform* self = &transform();
  slide_->OnComplete([self, this] {
    // The pause begins when the slide completes: with duration_move 1 the piece is moved to local
    // y = −17 about 1.5 s after the switch. The component is passed along with the delayed call,
    // which uses the transform captured above.
    TarnTools::DelayTo([self] { self->SetLocalPosition({0.0f, -17.0f, 0.0f}); }, kTestParkDelay, this);
  });
}

void CollisionTrigger::OnTrigger(CollisionEventTrigger&, engine::Collider2D&) {
  for (const auto& ref : OnCollision) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(true);
  }
}

void CollisionTrigger::SetStatic(engine::Rigidbody2D& rb) {
  engine::Log::Info("setStatic");
  rb.SetBodyType(engine::RigidbodyType2D::Static);
}

// Does nothing when `body` is empty or its object is gone; otherwise gravity and contacts act on
// the piece from here on.
void CollisionTrigger::SetDynamic(CollisionEventTrigger&, engine::Collider2D&) {
  if (engine::Rigidbody2D* rb = body.Get()) {
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    engine::Trace::Event("collision_trigger", {{"piece", gameObject().name}, {"action", "fall"}});
  }
}

void CollisionTrigger::Rotate(CollisionEventTrigger&, engine::Collider2D&) {
  // An empty clip name means a silent turn. Otherwise the sound plays at every firing, as the turn
  // does.
  if (!clipName.empty()) {
    if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clipName, false, kRotateVolume);
  }
  turn_ = engine::DOLocalRotate(transform(), {0.0f, 0.0f, endAngle}, duration_Rotate, rotateMode);
  engine::Trace::Event("collision_trigger", {{"piece", gameObject().name}, {"action", "turn"}});
}

void CollisionTrigger::MoveTOPoint(CollisionEventTrigger&, engine::Collider2D&) {
  // The target is in the parent's space, and the slide starts from wherever the piece is now: from
  // local x = 0 to 3 in 1 s with linear ease it passes 1.5 at half time.
  slide_ = engine::DOLocalMove(transform(), targetPoint, duration_move);
  slide_->SetEase(ease_move);
  engine::Trace::Event("collision_trigger", {{"piece", gameObject().name}, {"action", "slide"}});
}

void RegisterCollisionTriggerComponents(engine::ComponentRegistry& registry) {
  registry.Register<CollisionEventTrigger>("CollisionEventTrigger")
      .Field("CollisionLayers", &CollisionEventTrigger::CollisionLayers, 0);

  registry.Register<HideObj>("HideObj").Field("hideObjs", &HideObj::hideObjs);

  // `body` is not offered to documents, because Awake finds it on the piece itself.
  registry.Register<CollisionTrigger>("CollisionTrigger")
      .Field("collisionEvent", &CollisionTrigger::collisionEvent)
      .Field("RBEvent", &CollisionTrigger::RBEvent, true)
      .Field("RotateEvent", &CollisionTrigger::RotateEvent, true)
      .Field("endAngle", &CollisionTrigger::endAngle, 135.0f)
      .Field("clipName", &CollisionTrigger::clipName, std::string())
      .Property<hazard_fields::AboveZero>(
          "duration_Rotate", [](CollisionTrigger& c, hazard_fields::AboveZero v) { c.duration_Rotate = v.value; })
      .Enum("rotateMode", &CollisionTrigger::rotateMode, hazard_fields::RotateModeNames(), engine::RotateMode::Fast)
      .Field("MoveEvent", &CollisionTrigger::MoveEvent, true)
      .Field("targetPoint", &CollisionTrigger::targetPoint)
      .Property<hazard_fields::AboveZero>(
          "duration_move", [](CollisionTrigger& c, hazard_fields::AboveZero v) { c.duration_move = v.value; })
      .Enum("ease_move", &CollisionTrigger::ease_move, hazard_fields::EaseNames(), engine::Ease::Linear)
      .Field("OnCollision", &CollisionTrigger::OnCollision)
      .Field("TestMode", &CollisionTrigger::TestMode, false);
}
