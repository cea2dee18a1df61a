#include "game/riding/bike.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike_assembly_info.h"
#include "game/riding/bike_config.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/ground_touch_trigger.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lean factor on the ground while coasting: stronger than the throttle factor so a rider
// can still pop the front or drop the nose without gas.
constexpr float kCoastingTorqueFactor = 4000.0f;
constexpr float kAirLeanScale = 0.8f;
constexpr float kBoostImpulseForward = 500.0f;
constexpr float kSlopeAssistMaxSpeed = 40.0f;
constexpr float kTrackPushScale = 4.0f;
constexpr float kRollOverRayLength = 3.0f;
constexpr float kRollOverStopAngle = 30.0f;
constexpr float kRollOverRescueAngle = 100.0f;
constexpr float kRollOverRescueTorque = -5000.0f;
constexpr float kRollOverPushForce = 1000.0f;
constexpr float kBrakeKickWindow = 0.15f;
constexpr float kBrakeKickMinSpeed = 3.0f;
constexpr float kSuspensionMaxedTravel = 0.33f;
constexpr float kLandingRayLength = 3.0f;
// Race bonus torque by garage bike.
constexpr std::array<float, 5> kRaceTorqueBonus{0.0f, 30.0f, 50.0f, 80.0f, 100.0f};
constexpr float kRaceBonusEnemy = 100.0f;
constexpr float kRaceBonusPlayer = 120.0f;
// A flip must really have turned the frame this far since take-off, so leaving a drop nose
// down (already past 280 degrees) and levelling out does not pay as a back flip.
constexpr float kBackFlipMinTurn = 180.0f;
constexpr float kFrontFlipMinTurn = 90.0f;
constexpr float kMaxTrackedTurnPerStep = 30.0f;

glm::vec2 XY(const glm::vec3& v) { return {v.x, v.y}; }

float SignedAngle(glm::vec2 from, glm::vec2 to) {
  return engine::RadToDeg(std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y));
}

}  // namespace

Bike::Bike() = default;
Bike::~Bike() = default;

// --- Input properties ------------------------------------------------------------------

void Bike::RecordInput(bool value) {
  if (value) lastInputTime = engine::Time::realtimeSinceStartup();
}

void Bike::IsSpeedingUp(bool value) {
  RecordInput(value);
  if (value == isSpeedingUp) return;
  isSpeedingUp = value;
  if (value) isBraking = false;
}

void Bike::IsGas(bool value) {
  RecordInput(value);
  if (value == isGas) return;
  isGas = value;
  if (value) isBraking = false;
}

void Bike::IsBraking(bool value) {
  RecordInput(value);
  if (value == isBraking) return;
  isBraking = value;
  if (value) isSpeedingUp = false;
}

void Bike::IsRotatingCW(bool value) {
  RecordInput(value);
  if (value == isRotatingCW) return;
  isRotatingCW = value;
  if (value) {
    isRotatingCCW = false;
    rotationDirection = -2;
    rotationInAirASR.Reset();
    rotationInAirASR.On = true;
  } else {
    rotationDirection = 0;
    rotationInAirASR.On = false;
  }
}

void Bike::IsRotatingCCW(bool value) {
  RecordInput(value);
  if (value == isRotatingCCW) return;
  isRotatingCCW = value;
  if (value) {
    isRotatingCW = false;
    rotationDirection = 2;
    rotationInAirASR.Reset();
    rotationInAirASR.On = true;
  } else {
    rotationDirection = 0;
    rotationInAirASR.On = false;
  }
}

void Bike::StopAllInput() {
  isSpeedingUp = false;
  isGas = false;
  isBraking = false;
  isRotatingCW = false;
  isRotatingCCW = false;
  // A lean command left standing would keep twisting a bike nobody rides (the setters only
  // clear it on a change, and the flags are already false): let it fade like a release.
  rotationDirection = 0;
  rotationInAirASR.On = false;
}

void Bike::ComeToRest() {
  for (engine::Rigidbody2D* body : {BikeBody.Get(), FrontWheelBody.Get(), BackWheelBody.Get()}) {
    if (!body) continue;
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
  }
  StopAllInput();
  // The motor remembers how fast it last turned and would hand that straight back to the
  // wheel at the next touch of the throttle.
  motorSpeed = 0.0f;
  nextMotorSpeedIncrement = 0.0f;
  if (engine::WheelJoint2D* joint = BackWheelJoint.Get()) joint->SetUseMotor(false);
  // A lean let go fades over the envelope's release; a bike put back starts with none.
  rotationInAirASR.Reset();
  nextNormalizedInputTorque = 0.0f;
  // The jump to the new place is no turn: the air-turn bookkeeping starts afresh.
  hasStepStart_ = false;
  hasStepRotation_ = false;
}

// --- Read-outs -------------------------------------------------------------------------

bool Bike::IsBackTouchingGround() const {
  const GroundTouchTrigger* outer = BackWheelOuterGroundTouchTrigger.Get();
  const GroundTouchTrigger* back = BackWheelGroundTouchTrigger.Get();
  return (outer && outer->IsTouching) || (back && back->IsTouching);
}

bool Bike::IsFrontTouchingGround() const {
  const GroundTouchTrigger* front = FrontWheelGroundTouchTrigger.Get();
  return front && front->IsTouching;
}

bool Bike::IsTouchingGround() const { return IsBackTouchingGround() || IsFrontTouchingGround(); }

bool Bike::IsFrameTouchingGround() const {
  for (const auto* list : {&BikeBodyDefaultColliders, &BikeBodySuspensionMaxedColliders}) {
    for (const auto& ref : *list) {
      const engine::Collider2D* c = ref.Get();
      if (c && c->enabled() && c->IsTouchingLayers(GroundLayers.value)) return true;
    }
  }
  return false;
}

float Bike::Velocity() const {
  const engine::Rigidbody2D* body = BikeBody.Get();
  return body ? glm::length(body->velocity()) : 0.0f;
}

float Bike::SlopeInDegrees() const {
  const float z = transform().eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

glm::vec2 Bike::ForwardVector() const { return XY(transform().right()); }

glm::vec2 Bike::DownVector() const {
  const glm::vec2 down = -XY(transform().up());
  const float len = glm::length(down);
  return len > 0.0f ? down / len : glm::vec2(0.0f, -1.0f);
}

glm::vec2 Bike::LocalVelocity() const {
  const engine::Rigidbody2D* body = BikeBody.Get();
  if (!body) return glm::vec2(0.0f);
  return XY(transform().InverseTransformDirection(glm::vec3(body->velocity(), 0.0f)));
}

bool Bike::BelowMaximum() const { return lookingDirectionIsOppositeToVelocity || Velocity() < configMaxVelocity; }

// --- Creation --------------------------------------------------------------------------

void Bike::Awake() {
  LoadConfig();
  // Markers sit in the frame's local units; the body wants metres, and the assembly root
  // scales the whole rig, so go by the frame's world scale.
  const glm::vec3 scale = transform().lossyScale();
  if (engine::GameObject* marker = CenterOfMass.Get()) {
    centerOfMassPos = XY(marker->transform().localPosition()) * glm::vec2(scale.x, scale.y);
  }
  if (engine::GameObject* marker = CenterOfMassInAir.Get()) {
    centerOfMassInAirPos = XY(marker->transform().localPosition()) * glm::vec2(scale.x, scale.y);
  }
  if (engine::Rigidbody2D* body = BikeBody.Get()) body->SetCenterOfMass(centerOfMassPos);
  if (engine::GameObject* wheel = FrontWheel.Get()) frontWheelDefaultPos = XY(wheel->transform().localPosition());
  if (engine::ParticleSystem* dust = SpeedUpParticles.Get()) speedUpEmissionRate_ = dust->emission.rateOverTime;
  // Known before the first physics step, for a flight that starts in the first frame.
  UpdateRotationInfo();
}

void Bike::LoadConfig() {
  BikeAssemblyInfo* assembly = GetComponentInParent<BikeAssemblyInfo>(true);
  const int bikeIndex = assembly ? assembly->GetbikeIndex() : 0;
  const bool enemy = assembly ? assembly->IsEnemyAssembly() : gameObject().layer() == engine::Layers::Enemy;
  countsFlips_ = !enemy;
  if (bikeIndex >= 0 && bikeIndex < static_cast<int>(ModelConfigs.size()) && ModelConfigs[bikeIndex]) {
    Config = ModelConfigs[bikeIndex];
  }
  if (!Config) {
    engine::Log::Warningf("Bike on '{}': no BikeConfig; riding on the defaults of a new record", gameObject().name);
    Config = std::make_shared<BikeConfig>();
  }
  const BikeConfig& c = *Config;
  if (engine::Rigidbody2D* frame = BikeBody.Get()) {
    frame->SetGravityScale(c.BikeGravityScale);
    frame->SetAngularDrag(c.BikeAngularDrag);
    frame->SetMass(c.BikeBodyMass);
  }
  if (engine::Rigidbody2D* front = FrontWheelBody.Get()) {
    front->SetMass(c.BikeFrontWheelMass);
    front->SetGravityScale(c.BikeGravityScale);
  }
  if (engine::Rigidbody2D* back = BackWheelBody.Get()) {
    back->SetMass(c.BikeBackWheelMass);
    back->SetGravityScale(c.BikeGravityScale);
  }
  configMaxMotorTorque = c.BikeMaxMotorTorque;
  tunedMaxMotorTorque_ = c.BikeMaxMotorTorque;
  configMaxMotorTorqueOnSlopes = c.BikeMaxMotorTorqueOnSlopes;
  configMaxMotorSpeed = c.BikeMaxMotorSpeed;
  configMotorSpeedIncrement = c.BikeMotorSpeedIncrement;
  configMaxVelocity = c.BikeMaxVelocity;
  configTorqueForce = c.BikeTorqueForce;
  if (GlobalValuesManager::isBattle) ApplyRaceStrength(bikeIndex, enemy);
}

void Bike::ApplyRaceStrength(int bikeIndex, bool enemy) {
  // An index outside the garage (a bad AI assignment) rides without a model bonus.
  const float bonus =
      bikeIndex >= 0 && bikeIndex < static_cast<int>(kRaceTorqueBonus.size()) ? kRaceTorqueBonus[bikeIndex] : 0.0f;
  configMaxMotorTorque = Config->BikeMaxMotorTorque + bonus + (enemy ? kRaceBonusEnemy : kRaceBonusPlayer);
}

// --- Per frame -------------------------------------------------------------------------

void Bike::Update() {
  const float dt = engine::Time::deltaTime();
  UpdateLeanInput(dt);

  if (!brakeForceASR) brakeForceASR.emplace(0.0f, 1.0f, Config ? Config->BrakeForceAttackDuration : 0.5f, 0.0f, false);
  brakeForceASR->On = isBraking;
  brakeForceASR->Update(dt);

  MusicManager::canPlayBrakeSound = isTouchGroundExtra;

  if (IsTouchingGround()) {
    hasCount = false;
    hasRotateOneRound = false;
    isRotatingCw = false;
    if (flightDuration > 0.0f) lastFlightDuration = flightDuration;
    flightDuration = 0.0f;
  } else {
    CountFlips();
    flightDuration += dt;
    lastFlightDuration = flightDuration;
  }

  UpdateParticles(dt, nextMotorSpeedIncrement);
  TurnSwingArm();
  isTouchGroundExtra = IsTouchingGround();
}

void Bike::UpdateLeanInput(float dt) {
  rotationInAirASR.Update(dt);
  if (IsTouchingGround()) {
    nextNormalizedInputTorque = static_cast<float>(rotationDirection);
  } else if (rotationDirection != 0) {
    nextNormalizedInputTorque = rotationInAirASR.Value() * static_cast<float>(rotationDirection) * kAirLeanScale;
  } else {
    // A released lean fades out with the envelope, in the direction it had.
    const float sign = nextNormalizedInputTorque < 0.0f ? -std::max(1.0f, configMaxMotorTorque / tunedMaxMotorTorque_) : 1.0f;
    nextNormalizedInputTorque = rotationInAirASR.Value() * kAirLeanScale * sign;
  }
}

void Bike::CountFlips() {
  const engine::Rigidbody2D* frame = BikeBody.Get();
  const float rotation = frame ? frame->rotation() : bikeRotationAngle;
  if (!hasCount) {
    hasCount = true;
    forwardfkRotation = bikeRotationAngle;
    takeOffRotation_ = rotation;
  }
  if (!countsFlips_) return;
  if (isRotatingCW) isRotatingCw = true;
  const float turned = rotation - takeOffRotation_;  // counter-clockwise positive, unwrapped

  if (bikeRotationAngle > 280.0f && bikeRotationAngle > forwardfkRotation && isRotatingCCW && !hasRotateOneRound &&
      !isRotatingCw && turned >= kBackFlipMinTurn) {
    engine::Log::Info("向后翻滚一周");
    if (MusicManager* music = MusicManager::instance.Get()) music->PlayFlipSound(false);
    GlobalValuesManager::flips += 1;
    hasRotateOneRound = true;
  }
  if (isRotatingCW && bikeRotationAngle > 170.0f && bikeRotationAngle < 180.0f && !hasRotateOneRound &&
      -turned >= kFrontFlipMinTurn) {
    engine::Log::Info("向前翻滚一周");
    if (MusicManager* music = MusicManager::instance.Get()) music->PlayFlipSound(false);
    GlobalValuesManager::flips += 1;
    hasRotateOneRound = true;
  }
}

void Bike::UpdateParticles(float dt, float motorSpeedIncrement) {
  exhaustSpeedUpASR.Update(dt);
  engine::ParticleSystem* exhaust = ExhaustParticleSystem.Get();
  engine::ParticleSystem* flame = GasParticleSystem.Get();
  auto start = [](engine::ParticleSystem* p) {
    if (p && !p->isPlaying()) p->Play();
  };
  auto stop = [](engine::ParticleSystem* p) {
    if (p && p->isPlaying()) p->Stop(engine::ParticleSystemStopBehavior::StopEmitting);
  };
  if (isSpeedingUp && isGas) {
    stop(exhaust);
    start(flame);
  } else if (isSpeedingUp) {
    start(exhaust);
    stop(flame);
  } else {
    stop(exhaust);
    stop(flame);
  }

  exhaustSpeedUpASR.On = isSpeedingUp;
  if (isSpeedingUp && exhaust) {
    // Thick smoke as the throttle opens, thinning over the first second.
    exhaust->main.startColor.a = (60.0f + 166.0f * (1.0f - exhaustSpeedUpASR.Value())) / 256.0f;
  }

  if (engine::ParticleSystem* dust = SpeedUpParticles.Get()) {
    const bool emit = motorSpeedIncrement > 0.0f && IsBackTouchingGround() && BelowMaximum();
    dust->emission.rateOverTime = emit ? speedUpEmissionRate_ : 0.0f;
    if (emit) start(dust);
  }

  const float speed = Velocity();
  BikeWheelParticles* sprays[2] = {FrontWheelParticles.Get(), BackWheelParticles.Get()};
  const bool touching[2] = {IsFrontTouchingGround(), IsBackTouchingGround()};
  const bool forward = LocalVelocity().x > 0.0f;
  for (int i = 0; i < 2; ++i) {
    if (!sprays[i]) continue;
    if (speed > 2.0f && touching[i]) {
      const float multiplier = speed * 0.25f;
      if (forward) {
        sprays[i]->PlayBackward(multiplier);
      } else {
        sprays[i]->PlayForward(multiplier);
      }
    } else {
      sprays[i]->StopAll();
    }
  }
}

void Bike::TurnSwingArm() {
  engine::GameObject* arm = BikeBack.Get();
  engine::GameObject* wheel = BackWheel.Get();
  if (!arm || !wheel) return;
  const glm::vec2 toWheel = XY(wheel->transform().localPosition()) - XY(arm->transform().localPosition());
  if (glm::dot(toWheel, toWheel) < 1e-12f) return;
  const float angle = SignedAngle(toWheel, glm::vec2(-1.0f, 0.0f));
  glm::vec3 euler = arm->transform().localEulerAngles();
  euler.z = -angle;
  arm->transform().SetLocalEulerAngles(euler);
}

// --- Physics step ----------------------------------------------------------------------

void Bike::PollSensors() {
  for (GroundTouchTrigger* s : {FrontWheelGroundTouchTrigger.Get(), BackWheelGroundTouchTrigger.Get(),
                                BackWheelOuterGroundTouchTrigger.Get()}) {
    if (s) s->Poll();
  }
}

void Bike::FixedUpdate() {
  if (engine::Rigidbody2D* frame = BikeBody.Get()) {
    lastStepRotation_ = stepRotation_;
    stepRotation_ = frame->rotation();
    hasStepRotation_ = hasStepStart_;
    hasStepStart_ = true;
  }
  PollSensors();
  IgnitionStep();
  LandingSound();
  UpdateRotationInfo();
  UpdateCenterOfMass();
  SpeedAndMotor();
  LeanTorque();
  Brakes();
  SuspensionColliders();
  RollBackDetection();
}

void Bike::LandingSound() {
  if (!isTouchGroundExtra) {
    startJudgeCanSpeedUp = true;
    return;
  }
  if (!startJudgeCanSpeedUp) return;
  startJudgeCanSpeedUp = false;

  MusicManager* music = MusicManager::instance.Get();
  const AudioClipData* clips = music ? music->_AudioClipData.get() : nullptr;
  if (!clips) return;

  float volume = 0.0f;
  const float d = lastFlightDuration;
  if (d > 0.5f && d < 1.0f) {
    volume = 0.4f;
  } else if (d > 1.0f && d <= 2.0f) {
    volume = 0.6f;
  } else if (d > 2.0f && d <= 3.0f) {
    volume = 0.8f;
  } else if (d > 3.0f) {
    volume = 1.0f;
  }
  if (volume <= 0.0f) return;

  engine::AudioClipPtr clip;
  switch ((GlobalValuesManager::currentLevel - 1) / 10) {
    case 0: clip = clips->Get_Grass(); break;
    case 1: clip = clips->Get_Snow(); break;
    case 2: clip = clips->Get_Sand(); break;
    case 3: clip = clips->Get_Volcanic(); break;
    case 4: clip = clips->Get_Beach(); break;
    default: clip = clips->Get_Grass(); break;
  }
  const float a = bikeRotationAngle;
  const bool worldDown = (a > 260.0f && a < 340.0f) || (a > 20.0f && a < 100.0f);
  const glm::vec2 direction = worldDown ? glm::vec2(0.0f, -1.0f) : DownVector();
  // From the middle of the wheelbase: the frame's origin sits on the ground line, where a
  // ray would start under a thin deck instead of above it.
  glm::vec2 from = XY(transform().position());
  if (FrontWheel && BackWheel) {
    from = (XY(FrontWheel->transform().position()) + XY(BackWheel->transform().position())) * 0.5f;
  }
  const int surfaces = engine::LayerMask::GetMask({"wood", "metal"});
  if (engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, direction, kLandingRayLength, surfaces)) {
    const int layer = hit.collider->gameObject().layer();
    if (layer == engine::Layers::Wood) {
      clip = clips->Get_Wood_Touch();
    } else if (layer == engine::Layers::Metal) {
      clip = clips->Get_Matel_Touch();
    }
  }
  music->PlaySound(clip, false, volume);
}

void Bike::UpdateRotationInfo() {
  const float z = transform().eulerAngles().z;
  bikeRotationHalf = (z >= 0.0f && z <= 90.0f) || (z >= 270.0f && z <= 360.0f) ? 1 : 2;
  bikeRotationAngle = z;
}

void Bike::UpdateCenterOfMass() {
  engine::Rigidbody2D* frame = BikeBody.Get();
  if (!frame) return;
  const glm::vec2 target = IsTouchingGround() ? centerOfMassPos : centerOfMassInAirPos;
  const glm::vec2 delta = frame->centerOfMass() - target;
  if (glm::dot(delta, delta) >= 1e-10f) frame->SetCenterOfMass(target);
}

void Bike::SpeedAndMotor() {
  engine::Rigidbody2D* frame = BikeBody.Get();
  engine::Rigidbody2D* backWheel = BackWheelBody.Get();
  engine::WheelJoint2D* joint = BackWheelJoint.Get();
  if (!frame || !backWheel || !joint) return;

  const glm::vec2 velocity = frame->velocity();
  const float speed = glm::length(velocity);
  lookingDirectionIsOppositeToVelocity = glm::length(ForwardVector() + velocity) < speed;
  const bool belowMax = BelowMaximum();

  Boost();

  if (IsTouchingGround() && isSpeedingUp && belowMax) {
    nextMotorSpeedIncrement = configMotorSpeedIncrement;
  } else {
    nextMotorSpeedIncrement = -2.0f * configMotorSpeedIncrement;
  }

  const float wheelSpin = backWheel->angularVelocity();
  // The wheel already turns forwards faster than the motor: let the motor catch up at once.
  if (speed < configMaxVelocity && wheelSpin < -motorSpeed) motorSpeed = -wheelSpin;
  motorSpeed = std::clamp(motorSpeed + nextMotorSpeedIncrement, 0.0f, std::max(0.0f, configMaxMotorSpeed));

  joint->SetUseMotor(false);
  if (nextMotorSpeedIncrement <= 0.0f) return;

  const float downForce = Config->BikeBackWheelDownForceOnSlopes;
  const glm::vec2 down = DownVector();
  const bool backTouching = IsBackTouchingGround();
  engine::Rigidbody2D* frontWheel = FrontWheelBody.Get();
  auto pushFront = [&](float scale) {
    if (frontWheel) frontWheel->AddForceAtPosition(down * downForce * scale, frontWheel->worldCenterOfMass());
  };

  if (belowMax && wheelSpin > -motorSpeed) {
    joint->SetMotor({-motorSpeed, configMaxMotorTorque});
    joint->SetUseMotor(true);
    if (backTouching && nextNormalizedInputTorque != 0.0f && bikeRotationHalf == 1 && speed < kSlopeAssistMaxSpeed) {
      backWheel->AddForceAtPosition(down * downForce, backWheel->worldCenterOfMass());
      const float slope = SlopeInDegrees();
      if (slope > 30.0f && slope < 90.0f) joint->SetMotor({-motorSpeed, configMaxMotorTorqueOnSlopes});
    }
    // The bike's own lean flag rather than the HUD's: an AI bike must not react to the
    // player's buttons.
    if (backTouching && !isRotatingCCW && isAddForceAtFrontWheel) pushFront(kTrackPushScale);
    if (backTouching && isRotatingCCW) pushFront(1.0f);
    if (backTouching && !IsFrontTouchingGround()) pushFront(1.0f);
  } else if (isGas) {
    pushFront(1.0f);
  }
}

void Bike::Boost() {
  GlobalValuesManager* globals = GlobalValuesManager::instance.Get();
  engine::Rigidbody2D* frame = BikeBody.Get();
  if (!isGas || !globals || !frame || !(globals->boostTimer > 0.0f)) return;
  frame->AddForce(ForwardVector() * kBoostImpulseForward + glm::vec2(0.0f, 1.0f), engine::ForceMode2D::Impulse);
  globals->boostTimer -= engine::Time::fixedDeltaTime();
}

void Bike::LeanTorque() {
  engine::Rigidbody2D* frame = BikeBody.Get();
  if (!frame) return;
  const bool backTouching = IsBackTouchingGround();
  const float factor = backTouching && nextMotorSpeedIncrement <= 0.0f ? kCoastingTorqueFactor : configTorqueForce;
  const float torque = nextNormalizedInputTorque * factor;

  const bool grounded = IsTouchingGround();
  frame->SetAngularDrag(torque == 0.0f && !grounded ? Config->BikeAngularDragInAir : Config->BikeAngularDrag);

  // A wheelie is the back wheel down with the front wheel and the frame clear. A bike lying on
  // its back also rests on its back wheel; protecting it there held it propped up and pushed
  // it along "down" in its own axes, which past 90 degrees is forwards, so a dead bike sped up.
  if (RollOverProtection && torque <= 0.0f && !IsFrontTouchingGround() && backTouching && !IsFrameTouchingGround()) {
    RollOverProtect(torque);
  }

  if (torque != 0.0f) {
    if (std::fabs(torque) > 0.001f) frame->AddTorque(torque);
    if (!grounded && Config->BikeMoveRotation > 0.0f) {
      const float dt = engine::Time::fixedDeltaTime();
      const float sign = torque > 0.0f ? 1.0f : -1.0f;
      // A rotation move lends the frame its spin for one step and hands back the spin it had,
      // plus whatever the step added; the lean torque would pile up there unseen and fly
      // loose on release or landing. Keep the frame's own spin at the rate it really turned.
      // A jump of the angle is a teleport (a revive turning the bike upright), not a spin.
      const float turned = frame->rotation() - lastStepRotation_;
      if (hasStepRotation_ && std::fabs(turned) < kMaxTrackedTurnPerStep) frame->SetAngularVelocity(turned / dt);
      frame->MoveRotation(frame->rotation() + sign * Config->BikeMoveRotation * dt);
    }
  }
}

void Bike::RollOverProtect(float torque) {
  (void)torque;
  engine::Rigidbody2D* frame = BikeBody.Get();
  engine::GameObject* front = FrontWheel.Get();
  engine::GameObject* back = BackWheel.Get();
  if (!frame || !front || !back) return;
  const glm::vec2 frontPos = XY(front->transform().position());
  const glm::vec2 backPos = XY(back->transform().position());
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast(frontPos, glm::vec2(0.0f, -1.0f), kRollOverRayLength, GroundLayers);
  if (!hit) return;
  const glm::vec2 a = frontPos - backPos;
  const glm::vec2 b = hit.point - backPos;
  const float norms = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (norms < 1e-15f) return;
  const float angle = engine::RadToDeg(std::acos(std::clamp(glm::dot(a, b) / norms, -1.0f, 1.0f)));
  if (angle <= kRollOverStopAngle) return;
  frame->SetAngularVelocity(0.0f);
  if (angle > kRollOverRescueAngle) frame->AddTorque(kRollOverRescueTorque);
  // The push holds a wheelie against the tuned motor; a race's stronger motor gets a push
  // as much stronger, or a top bike on the throttle alone stands up and flips over.
  const float raceStrength =
      tunedMaxMotorTorque_ > 0.0f ? std::max(1.0f, configMaxMotorTorque / tunedMaxMotorTorque_) : 1.0f;
  frame->AddForceAtPosition(DownVector() * (kRollOverPushForce * raceStrength), frontPos);
}

void Bike::Brakes() {
  const float x = LocalVelocity().x;
  const float now = engine::Time::realtimeSinceStartup();
  const bool rollingBack = x > -5.0f && x < 0.0f && now - lastRollBackTime > 0.1f;
  const bool slowForward = x > 0.0f && x < 0.7f && IsTouchingGround();
  const bool rolledBackAfterInput = lastRollBackTime > lastInputTime;

  bool freeze = false;
  if (isBraking) {
    nextMotorSpeedIncrement = 0.0f;
    engine::Rigidbody2D* frame = BikeBody.Get();
    if (frame && brakeForceASR && brakeForceASR->Value() <= kBrakeKickWindow && IsBackTouchingGround() &&
        x > kBrakeKickMinSpeed) {
      frame->AddForce(XY(transform().TransformDirection(glm::vec3(-Config->BrakeForce, 0.0f, 0.0f))));
    }
  } else if ((slowForward || (rollingBack && rolledBackAfterInput)) && !isSpeedingUp && AutoBrakeAtLowSpeed) {
    freeze = true;
  }
  SetWheelsFrozen(freeze);
}

void Bike::SetWheelsFrozen(bool frozen) {
  for (engine::Rigidbody2D* wheel : {FrontWheelBody.Get(), BackWheelBody.Get()}) {
    if (wheel && wheel->freezeRotation() != frozen) wheel->SetFreezeRotation(frozen);
  }
}

void Bike::SuspensionColliders() {
  if (!SuspensionImpactHelp) return;
  engine::GameObject* wheel = FrontWheel.Get();
  if (!wheel) return;
  frontWheelVectorToDefault = frontWheelDefaultPos - XY(wheel->transform().localPosition());
  const bool maxed = glm::length(frontWheelVectorToDefault) > kSuspensionMaxedTravel;
  if (collidersInitialised_ && maxed == suspensionMaxed_) return;
  collidersInitialised_ = true;
  suspensionMaxed_ = maxed;
  for (const auto& c : BikeBodyDefaultColliders) {
    if (c) c->SetEnabled(!maxed);
  }
  for (const auto& c : BikeBodySuspensionMaxedColliders) {
    if (c) c->SetEnabled(maxed);
  }
}

void Bike::RollBackDetection() {
  const glm::vec2 local = LocalVelocity();
  if (local.x < 0.0f && tmpLastVelocityVectorLocal.x >= 0.0f && std::fabs(local.x) > 0.1f && flightDuration < 0.1f) {
    lastRollBackTime = engine::Time::realtimeSinceStartup();
  }
  if (std::fabs(local.x) > 0.2f) tmpLastVelocityVectorLocal = local;
}
