/*
 * Turns parts about z by one of two routes. In speed mode a part's own trigger raises `isRotating`
 * and its Update steps the angle each frame until the target is reached. In tween mode a
 * RotateCheck raises `targetPass`, and the part's next Update uses up that flag to start a tween.
 * Parts in halves take neither route: their trigger only switches an animator on.
 */
#include "game/level_objects/rotate_icon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/render/animator.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"

namespace {

constexpr const char* kTurnSound = "SFX_RotatingDevice";

bool IsPlayer(const engine::Collider2D& other) { return other.gameObject().layer() == engine::Layers::Player; }

// The signed shortest way from `current` to `target`, degrees in [-180, 180].
float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the difference, so the two corrections bring it first into [0, 360) and
  // then into the short way round. From 350 to 10 gives -340, then 20; from 10 to 350 gives 340,
  // then -20; from 0 to 390 gives 30.
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

void Play(const std::string& clip) {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clip);
}

}  // namespace

void RotateIcon::Awake() { InitialAngle = transform().eulerAngles().z; }

void RotateIcon::OnTriggerEnter2D(engine::Collider2D& other) {
  // A part in tween mode ignores its own trigger, and `isPass` lets a speed-mode part start only
  // once, however many of the player's shapes come in.
  if (!IsPlayer(other) || isPass || isTweenMode) return;
  isRotating = true;
  isPass = true;
  // One grind per turn: a sound restarted every frame would stack sixty copies a second.
  Play(kTurnSound);
  engine::Trace::Event("rotate_icon_turns", {{"part", gameObject().name}, {"to", targetAngle}});
}

void RotateIcon::Update() {
  if (isRotating) StepSpeedMode(engine::Time::deltaTime());
  if (isTweenMode) isRotating = false;

  if (TestMode) TurnTo(targetPass ? targetAngle : InitialAngle);

  if (isTweenMode && targetPass) {
    // With `targetAngle` at 390 the tween is given 750 when `anticlockwise` is set, else 390.
    // Clearing the flag below makes one word from the RotateCheck start one tween instead of a new
    // one each frame.
    tween = TurnTo(anticlockwise ? targetAngle + kFullTurn : targetAngle);
    targetPass = false;
    engine::Trace::Event("rotate_icon_turns", {{"part", gameObject().name}, {"to", targetAngle}});
  }
}

void RotateIcon::StepSpeedMode(float seconds) {
  isTweenMode = false;
  const float d = DeltaAngle(InitialAngle, targetAngle);
  // The step is capped at what is left, so the part cannot overshoot, and takes the sign of the
  // difference. From 0 to 390 at 90 degrees per second, a frame of 0.02 s turns 1.8 of the 30
  // degrees to go.
  const float step = std::min(std::abs(d), rotationSpeed * seconds) * (d < 0.0f ? -1.0f : d > 0.0f ? 1.0f : 0.0f);
  InitialAngle += step;
  transform().Rotate(glm::vec3(0.0f, 0.0f, step), engine::Space::Self);
  // Reached on the frame after the last step: the difference read before it is nothing.
  if (std::abs(d) <= std::numeric_limits<float>::denorm_min()) {
    isRotating = false;
    // Stores the target as the level gave it, which may be full turns away from the angle added
    // up: a part that went from 0 to 30 now reads 390. DeltaAngle treats the two as the same
    // direction.
    InitialAngle = targetAngle;
  }
}

engine::TweenPtr RotateIcon::TurnTo(float angle) {
  // Ends the tween before it, so that two never drive the same rotation when the word comes again
  // in mid-turn.
  if (tween) tween->Kill();
  tween = engine::DOLocalRotate(transform(), glm::vec3(0.0f, 0.0f, angle), timeDuration, rotateMode)->SetEase(ease);
  return tween;
}

void RotateIcon::RotatoTo() { tween = TurnTo(targetAngle + kFullTurn); }
void RotateIcon::Testbutton() { TurnTo(targetAngle); }
void RotateIcon::Testbutton2() { TurnTo(kTestAngle2); }

void RotateCheck::Awake() {
  // A list set by the level is kept as it is; the search below the object only fills an empty one.
  if (targetObjs.empty()) {
    for (RotateIcon* icon : gameObject().GetComponentsInChildren<RotateIcon>()) targetObjs.emplace_back(icon);
  }
  if (auto* zone = GetComponent<engine::Collider2D>()) zone->SetIsTrigger(true);
}

void RotateCheck::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Log::Info(other.gameObject().name);
  // The zone hears of every shape, before any part is looked at, so that its entries pair with the
  // Exit calls below. Its answer holds for the whole group: on one arrival all tween-mode parts
  // are told together.
  const bool arrived = zone_.Enter(other);
  if (!targetObjs.empty()) {
    for (const engine::Ref<RotateIcon>& ref : targetObjs) {
      RotateIcon* icon = ref.Get();
      if (!icon || !arrived || !icon->isTweenMode) continue;
      icon->targetPass = true;
      if (!ClipName.empty()) Play(ClipName);
    }
    return;
  }
  if (IsPlayer(other) && !hasRotate) {
    hasRotate = true;
    if (!ClipName.empty()) Play(ClipName);
  }
}

void RotateCheck::OnTriggerExit2D(engine::Collider2D& other) { zone_.Exit(other); }

void RotateHalfsAniController::Start() {
  if (!selfAni) selfAni = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void RotateHalfsAniController::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayer(other)) return;
  if (engine::Animator* animator = selfAni.Get()) {
    // Traced only when the animator was still off, so later entries leave no further events.
    if (!animator->enabled()) engine::Trace::Event("halves_open", {{"part", gameObject().name}});
    animator->SetEnabled(true);
  }
}

void RegisterRotateComponents(engine::ComponentRegistry& registry) {
  registry.Register<RotateIcon>("RotateIcon")
      .Field("targetAngle", &RotateIcon::targetAngle, 390.0f)
      .Property<hazard_fields::AtLeastZero>(
          "rotationSpeed", [](RotateIcon& r, hazard_fields::AtLeastZero v) { r.rotationSpeed = v.value; })
      .Field("isTweenMode", &RotateIcon::isTweenMode)
      .Field("anticlockwise", &RotateIcon::anticlockwise, true)
      .Property<hazard_fields::AtLeastZero>(
          "timeDuration", [](RotateIcon& r, hazard_fields::AtLeastZero v) { r.timeDuration = v.value; },
          hazard_fields::AtLeastZero{1.0f})
      .Enum("ease", &RotateIcon::ease, hazard_fields::EaseNames(), engine::Ease::Linear)
      .Enum("rotateMode", &RotateIcon::rotateMode, hazard_fields::RotateModeNames())
      .Field("TestMode", &RotateIcon::TestMode, false);

  registry.Register<RotateCheck>("RotateCheck")
      .Field("targetObjs", &RotateCheck::targetObjs)
      .Field("isStone", &RotateCheck::isStone)
      .Field("ClipName", &RotateCheck::ClipName, std::string());

  registry.Register<RotateHalfsAniController>("RotateHalfsAniController")
      .Field("selfAni", &RotateHalfsAniController::selfAni);
}
