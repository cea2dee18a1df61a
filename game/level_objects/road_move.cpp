/*
 * Moves road pieces to a target position when the player reaches a trigger. RoadMoveCheck gathers
 * its pieces on waking and calls MoveTo on each at the first player contact. MoveTo only sets up
 * the motion, plays the sound and starts the gear; FixedUpdate then advances the move and the gear
 * turn as two separate tweens. All positions are local to the piece's parent.
 */
#include "game/level_objects/road_move.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"

// --- RoadMove -----------------------------------------------------------------------------

void RoadMove::Awake() {
  // Kept as the place a looping piece returns to, so it must be read before any move.
  startPos = transform().localPosition();
  if (hasGear) {
    gear = transform().Find("Gear");
    if (!gear) engine::Log::Warningf("RoadMove \"{}\": hasGear but no child \"Gear\"", gameObject().Path());
  }
}

void RoadMove::MoveTo() {
  // Cleared so that a looping piece started again makes its return trip again.
  goingBack_ = false;
  // Starts from where the piece is now, not from startPos, so a call in mid-move causes no jump.
  move_.Start(transform().localPosition(), targetPoint, duration, ease);
  if (!clipName.empty()) {
    engine::Log::Info(clipName);
    if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clipName, isLoop, volume);
  }
  // isRotate is not cleared when the turn ends, so a later MoveTo moves the piece but leaves the
  // gear still.
  if (hasGear && gear && !isRotate) {
    gearStart_ = gear->localEulerAngles().z;
    // The tween counts from zero and the starting angle is added at each step: a gear that began
    // at 30 degrees and has turned 90 is placed at 120.
    tween.Start({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, kGearDegreesPerSecond * duration}, duration, ease);
    isRotate = true;
  }
  engine::Trace::Event("road_move", {{"piece", gameObject().name}});
}

void RoadMove::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  // Handled before the early return below, so the gear's turn does not depend on the piece still
  // moving.
  if (tween.running && gear) {
    bool done = false;
    const glm::vec3 turned = tween.Step(dt, done);
    level_objects::TurnLocalZ(*gear, gearStart_ + turned.z);
  }
  if (!move_.running) return;
  bool arrived = false;
  level_objects::PlaceLocal(transform(), move_.Step(dt, arrived));
  // goingBack_ lets the outward arrival start the return but not the return's own arrival. With
  // duration 3 a looping piece takes about 3 seconds out and 3 back.
  if (arrived && Loop && !goingBack_) {
    // Back once, with the default ease, and there it stays.
    goingBack_ = true;
    move_.Start(targetPoint, startPos, duration, engine::Ease::OutQuad);
  }
}

// --- RoadMoveCheck ------------------------------------------------------------------------

void RoadMoveCheck::Awake() {
  // As a trigger the box reports the player's entry without blocking the way.
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
  // Pieces set by hand take precedence. Otherwise the object's own subtree is searched, and only
  // if it holds none, the parent's, which includes the siblings.
  if (roadMove.empty()) {
    std::vector<RoadMove*> found = gameObject().GetComponentsInChildren<RoadMove>(true);
    if (found.empty()) {
      if (engine::GameObject* parent = gameObject().parentObject()) found = parent->GetComponentsInChildren<RoadMove>(true);
    }
    for (RoadMove* piece : found) roadMove.emplace_back(piece);
  }
  isPass = false;
}

void RoadMoveCheck::Update() {
  // The developer switch does not set isPass, so the player can still set the pieces off
  // afterwards.
  if (!TestMode) return;
  TestMode = false;
  MoveAll();
}

void RoadMoveCheck::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player || isPass) return;
  // Set at the first shape, so the bike's other shapes do not restart the moves and the sound.
  isPass = true;
  MoveAll();
}

void RoadMoveCheck::MoveAll() {
  for (size_t i = 0; i < roadMove.size(); ++i) {
    RoadMove* piece = roadMove[i].Get();
    // A piece gone from the level leaves the others to move: the road would otherwise stay
    // broken for a rider who cannot see why.
    if (!piece) {
      engine::Log::Warningf("RoadMoveCheck \"{}\": piece {} is gone; the others move", gameObject().Path(), i);
      continue;
    }
    piece->MoveTo();
  }
}

// The strings are the names level documents use, so renaming one breaks documents that mention it.
// duration and volume are read through wrapper types, whose value is then copied into the
// component.
void RegisterRoadMoveComponents(engine::ComponentRegistry& registry) {
  registry.Register<RoadMove>("RoadMove")
      .Field("targetPoint", &RoadMove::targetPoint)
      .Field("Loop", &RoadMove::Loop, false)
      .Property<hazard_fields::AboveZero>("duration", [](RoadMove& r, hazard_fields::AboveZero v) { r.duration = v.value; })
      .Enum("ease", &RoadMove::ease, hazard_fields::EaseNames(), engine::Ease::OutQuad)
      .Field("hasGear", &RoadMove::hasGear, false)
      .Field("clipName", &RoadMove::clipName, std::string())
      .Property<hazard_fields::Volume>("volume", [](RoadMove& r, hazard_fields::Volume v) { r.volume = v.value; })
      .Field("isLoop", &RoadMove::isLoop, false)
      .Field("TestMode", &RoadMove::TestMode, false);

  registry.Register<RoadMoveCheck>("RoadMoveCheck")
      .Field("roadMove", &RoadMoveCheck::roadMove)
      .Field("TestMode", &RoadMoveCheck::TestMode, false);
}
