/*
 * Moves and turns level pieces in fixed physics steps and decides when they begin.
 * MoveBetweenPoints alternates between a travelling leg and a wait, both counted in FixedUpdate,
 * and on arrival flips its direction, its sound and any Rotate beside it. AxeListController
 * enables such movers one by one from a coroutine, while Semicircle enables a Rotate when the
 * player enters. Enabling is thus the start signal for both kinds of motion.
 */
#include "game/level_objects/shuttles.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/global_values_manager.h"

// --- Rotate -------------------------------------------------------------------------------

void Rotate::FixedUpdate() { level_objects::TurnByZ(transform(), rotateSpeed); }

// --- MoveBetweenPoints --------------------------------------------------------------------

void MoveBetweenPoints::OnEnable() {
  // The end points are taken at the first switch-on only; taking them again in mid-leg would shift
  // the whole track.
  if (started_) return;
  started_ = true;
  startPos = transform().localPosition();
  // `distance` is subtracted: a start at x = 5 with a distance of 2 travels to x = 3.
  endPos = startPos - distance;
  if (!selfSound) selfSound = GetComponent<engine::AudioSource>();
  StartMoving();
}

void MoveBetweenPoints::StartMoving() {
  // A negative wait marks the piece as travelling; FixedUpdate would otherwise go on counting down
  // instead of moving it.
  waitLeft_ = -1.0f;
  move_.Start(transform().localPosition(), isMovingToEndPoint ? endPos : startPos, duration, ease);
}

void MoveBetweenPoints::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (waitLeft_ >= 0.0f) {
    waitLeft_ -= dt;
    // The tolerance absorbs rounding left by repeated subtraction. A wait of 0.1 s at steps of
    // 0.02 s ends on the fifth step, where a tiny remainder could otherwise cost a sixth. The new
    // leg first moves the piece on the following step.
    if (waitLeft_ <= 1e-5f) StartMoving();
    return;
  }
  if (!move_.running) return;
  bool arrived = false;
  level_objects::PlaceLocal(transform(), move_.Step(dt, arrived));
  if (!arrived) return;
  ++legs_;
  if (engine::AudioSource* sound = selfSound.Get()) {
    // Must come before the flip below: `isMovingToEndPoint` still names the leg just finished.
    // Arriving at the end point switches the sound on, through the wait and the leg back; arriving
    // at the start switches it off. The sound setting is read only at these moments.
    sound->SetEnabled(GlobalValuesManager::soundOn && isMovingToEndPoint);
  }
  isMovingToEndPoint = !isMovingToEndPoint;
  // Negating the speed at each arrival makes the wheel turn the other way from the start of the
  // wait, not from the start of the next leg.
  if (::Rotate* wheel = GetComponent<::Rotate>(); wheel && Reverse_rotation) wheel->rotateSpeed = -wheel->rotateSpeed;
  waitLeft_ = waitTime;
  // With no wait the next leg is set up in this same step, so no step is lost standing still.
  if (waitLeft_ <= 1e-5f) StartMoving();
}

// --- AxeListController --------------------------------------------------------------------

void AxeListController::Awake() {
  axeMovelist.clear();
  for (MoveBetweenPoints* axe : gameObject().GetComponentsInChildren<MoveBetweenPoints>(true)) axeMovelist.emplace_back(axe);
}

void AxeListController::Start() { StartCoroutine(JiHuoAxeMove()); }

engine::Routine AxeListController::JiHuoAxeMove() {
  for (size_t i = 0; i < axeMovelist.size(); ++i) {
    if (MoveBetweenPoints* axe = axeMovelist[i].Get()) {
      axe->SetEnabled(true);
      engine::Trace::Event("axe_starts", {{"axe", axe->gameObject().name}, {"index", static_cast<int>(i)}});
    }
    // The wait also follows an entry that no longer resolves, so the later axes keep their phase.
    // At 0.5 s apart the third starts about 1 s after the first, even if the second is gone.
    co_await engine::WaitForSeconds{intervaltime};
  }
}

// --- Semicircle ---------------------------------------------------------------------------

void Semicircle::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player) return;
  ::Rotate* wheel = selfRotate.Get();
  // A Rotate that is already on is left alone, so further shapes of the player cause no second
  // event.
  if (!wheel || wheel->enabled()) return;
  wheel->SetEnabled(true);
  engine::Trace::Event("semicircle_turns", {{"piece", gameObject().name}});
}

void RegisterShuttleComponents(engine::ComponentRegistry& registry) {
  registry.Register<Rotate>("Rotate").Field("rotateSpeed", &Rotate::rotateSpeed, 0.0f);

  registry.Register<MoveBetweenPoints>("MoveBetweenPoints")
      .Field("distance", &MoveBetweenPoints::distance)
      .Property<hazard_fields::AboveZero>("duration",
                                          [](MoveBetweenPoints& m, hazard_fields::AboveZero v) { m.duration = v.value; })
      .Property<hazard_fields::AtLeastZero>(
          "waitTime", [](MoveBetweenPoints& m, hazard_fields::AtLeastZero v) { m.waitTime = v.value; })
      .Enum("ease", &MoveBetweenPoints::ease, hazard_fields::EaseNames(), engine::Ease::Linear)
      .Field("isMovingToEndPoint", &MoveBetweenPoints::isMovingToEndPoint, true)
      .Field("Reverse_rotation", &MoveBetweenPoints::Reverse_rotation, true);

  registry.Register<AxeListController>("AxeListController")
      .Property<hazard_fields::AtLeastZero>(
          "intervaltime", [](AxeListController& a, hazard_fields::AtLeastZero v) { a.intervaltime = v.value; })
      .Property<hazard_fields::Count>("axeCount", [](AxeListController& a, hazard_fields::Count v) { a.axeCount = v.value; })
      .Field("OffsetX", &AxeListController::OffsetX, 0.0f);

  registry.Register<Semicircle>("Semicircle").Field("selfRotate", &Semicircle::selfRotate);
}
