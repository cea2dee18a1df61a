#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/layer_mask.h"
#include "game/audio/engine_sound_source.h"
#include "game/riding/input_asr.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioSource;
class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class WheelJoint2D;
}  // namespace engine

class BikeConfig;
class BikeWheelParticles;
class GroundTouchTrigger;

// The physics motorbike: a frame on two suspension wheels with a motor on the back one.
// Each frame and each physics step it turns five input flags (throttle, boost, brake, lean
// forward, lean back) into motor speed, lean torque, boost impulses and brake forces, keeps
// the ride stable, counts flips, and plays its own sounds and particles. The player's bike
// and the AI bikes are the same component; only who writes the flags differs.
//
// Angles are degrees, counter-clockwise positive (a wheelie raises the z angle from 0), motor
// speeds degrees per second; a negative joint motor speed drives the bike towards +x.
class Bike : public engine::Component, public EngineSoundSource {
 public:
  Bike();
  ~Bike() override;

  // --- Set by the template ------------------------------------------------------------
  std::shared_ptr<BikeConfig> Config;
  // One tuning per garage bike; when it holds an entry for this assembly's bike index, that
  // entry replaces Config at creation.
  std::vector<std::shared_ptr<BikeConfig>> ModelConfigs;
  engine::Ref<engine::Rigidbody2D> BikeBody;
  engine::Ref<engine::Rigidbody2D> FrontWheelBody;
  engine::Ref<engine::Rigidbody2D> BackWheelBody;
  engine::Ref<engine::WheelJoint2D> FrontWheelJoint;
  // Only this joint's motor drives.
  engine::Ref<engine::WheelJoint2D> BackWheelJoint;
  engine::Ref<engine::GameObject> FrontWheel;
  engine::Ref<engine::GameObject> BackWheel;
  // The swing-arm graphic, turned every frame to point at the back wheel.
  engine::Ref<engine::GameObject> BikeBack;
  engine::Ref<engine::GameObject> CenterOfMass;
  engine::Ref<engine::GameObject> CenterOfMassInAir;
  engine::Ref<GroundTouchTrigger> FrontWheelGroundTouchTrigger;
  engine::Ref<GroundTouchTrigger> BackWheelGroundTouchTrigger;
  engine::Ref<GroundTouchTrigger> BackWheelOuterGroundTouchTrigger;
  // Ground for the roll-over ray.
  engine::LayerMask GroundLayers;
  std::vector<engine::Ref<engine::Collider2D>> BikeBodyDefaultColliders;
  std::vector<engine::Ref<engine::Collider2D>> BikeBodySuspensionMaxedColliders;
  engine::Ref<BikeWheelParticles> FrontWheelParticles;
  engine::Ref<BikeWheelParticles> BackWheelParticles;
  engine::Ref<engine::ParticleSystem> ExhaustParticleSystem;
  engine::Ref<engine::ParticleSystem> GasParticleSystem;
  engine::Ref<engine::ParticleSystem> SpeedUpParticles;
  bool RollOverProtection = true;
  bool AutoBrakeAtLowSpeed = true;
  bool SuspensionImpactHelp = true;

  // --- Input properties: written once a frame by the assembly root -----------------------
  // Throttle. Setting it clears the brake.
  void IsSpeedingUp(bool value);
  bool IsSpeedingUp() const { return isSpeedingUp; }
  // Boost. Setting it clears the brake.
  void IsGas(bool value);
  bool IsGas() const { return isGas; }
  // Brake. Setting it clears the throttle.
  void IsBraking(bool value);
  bool IsBraking() const { return isBraking; }
  // Lean forward (clockwise). Setting it clears lean back.
  void IsRotatingCW(bool value);
  bool IsRotatingCW() const { return isRotatingCW; }
  // Lean back (counter-clockwise). Setting it clears lean forward.
  void IsRotatingCCW(bool value);
  bool IsRotatingCCW() const { return isRotatingCCW; }

  // Clears the five input flags; the lean command and the envelopes stay as they are.
  void StopAllInput();
  // Stops the bike where it stands, as a put-back needs: the frame and both wheels lose all
  // speed and spin, and the motor, the boost and the lean let go of it, so nothing carried
  // over from before launches it again.
  void ComeToRest();

  // --- Read-outs -------------------------------------------------------------------------
  bool IsTouchingGround() const;
  bool IsBackTouchingGround() const;
  bool IsFrontTouchingGround() const;
  // Any of the frame's own colliders on the ground (the bike is down, not on its wheels).
  bool IsFrameTouchingGround() const;
  // The frame's speed, m/s.
  float Velocity() const;
  // The frame's z angle in -180 .. 180.
  float SlopeInDegrees() const;
  float EngineMotorSpeed() const override { return motorSpeed; }

  // Applies Config (or this bike's entry of ModelConfigs) to the bodies and the working
  // copies, with the race torque bonus in a race. Runs at creation.
  void LoadConfig();

  // --- Runtime state ---------------------------------------------------------------------
  bool isSpeedingUp = false;
  bool isGas = false;
  bool isBraking = false;
  bool isRotatingCW = false;
  bool isRotatingCCW = false;
  // -2 lean forward, +2 lean back, 0 none.
  int rotationDirection = 0;
  // Real time of the last input set to true, seconds since start-up.
  float lastInputTime = 0.0f;
  std::optional<InputASR> brakeForceASR;  // made on first use
  InputASR rotationInAirASR{0.0f, 1.0f, 0.3f, 0.3f, false};
  InputASR exhaustSpeedUpASR{0.0f, 1.0f, 1.0f, 0.0f, false};
  float configMaxMotorSpeed = 0.0f;
  float configMaxMotorTorque = 0.0f;
  float configMaxMotorTorqueOnSlopes = 0.0f;
  float configMotorSpeedIncrement = 0.0f;
  float configMaxVelocity = 0.0f;
  float configTorqueForce = 0.0f;
  glm::vec2 centerOfMassPos{0.0f};
  glm::vec2 centerOfMassInAirPos{0.0f};
  float motorSpeed = 0.0f;
  float nextMotorSpeedIncrement = 0.0f;
  float nextNormalizedInputTorque = 0.0f;
  float flightDuration = 0.0f;
  float lastFlightDuration = 0.0f;
  // 1 within 90 degrees of level, 2 beyond.
  int bikeRotationHalf = 1;
  // Frame z angle, 0 .. 360.
  float bikeRotationAngle = 0.0f;
  bool lookingDirectionIsOppositeToVelocity = false;
  glm::vec2 tmpLastVelocityVectorLocal{0.0f};
  float lastRollBackTime = 0.0f;
  glm::vec2 frontWheelDefaultPos{0.0f};
  glm::vec2 frontWheelVectorToDefault{0.0f};
  bool isTouchGroundExtra = false;
  // Landing sound armed: set while airborne.
  bool startJudgeCanSpeedUp = false;
  // Flip counting, per flight.
  bool hasCount = false;
  float forwardfkRotation = 0.0f;
  bool isRotatingCw = false;
  bool hasRotateOneRound = false;
  // Front-wheel push asked for by a track section.
  bool isAddForceAtFrontWheel = false;

  // Ignition sound, handing over to the sound manager's engine loop.
  engine::Ref<engine::GameObject> ignitionObj;
  engine::Ref<engine::AudioSource> ignitionSource;
  bool isIgnition = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // Per-frame parts.
  void UpdateLeanInput(float dt);
  void CountFlips();
  void UpdateParticles(float dt, float motorSpeedIncrement);
  void TurnSwingArm();
  // Physics-step parts.
  void IgnitionStep();
  void LandingSound();
  void UpdateRotationInfo();
  void UpdateCenterOfMass();
  void SpeedAndMotor();
  void Boost();
  void LeanTorque();
  void RollOverProtect(float torque);
  void Brakes();
  void SuspensionColliders();
  void RollBackDetection();
  // Ignition.
  void StartIgnition();
  engine::Routine FadeIgnition();

  void PollSensors();
  engine::GameObject* CreateIgnitionSource();
  void RecordInput(bool value);
  glm::vec2 ForwardVector() const;
  glm::vec2 DownVector() const;
  glm::vec2 LocalVelocity() const;
  bool BelowMaximum() const;
  void SetWheelsFrozen(bool frozen);
  void ApplyRaceStrength(int bikeIndex, bool enemy);

  // Only the player's bike pays out flips; AI flips would land in the player's reward.
  bool countsFlips_ = true;
  float takeOffRotation_ = 0.0f;
  bool fadingIgnition_ = false;
  // Frame rotation at the start of this physics step and of the one before.
  float stepRotation_ = 0.0f;
  float lastStepRotation_ = 0.0f;
  // The motor torque the tuning gives, before a race raises it.
  float tunedMaxMotorTorque_ = 0.0f;
  bool hasStepStart_ = false;
  bool hasStepRotation_ = false;
  float speedUpEmissionRate_ = 0.0f;
  float exhaustBaseAlpha_ = 1.0f;
  bool suspensionMaxed_ = false;
  bool collidersInitialised_ = false;
};
