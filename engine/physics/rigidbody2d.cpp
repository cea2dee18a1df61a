/*
 * Exposes a Box2D body as a component and keeps its settings in def_, so values set before the
 * body exists are used when EnsureHost creates it. Enabling, mass and step work are each derived
 * again from the current settings by UpdateEnabled, ApplyMass and UpdateStepWork after a change.
 * Moves are requests: they are stored, turned into velocities by PreStep and taken out again by
 * PostStep. Direct pose changes reset the interpolation poses as well. Angles are degrees in the
 * public calls and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Inertia about the centre for a body whose colliders have no area (or that has none):
// a solid disc of half a metre radius.
constexpr float kAreaLessInertiaPerKg = 0.125f;

bool FreezesX(RigidbodyConstraints2D c) { return HasAll(c, RigidbodyConstraints2D::FreezePositionX); }
bool FreezesY(RigidbodyConstraints2D c) { return HasAll(c, RigidbodyConstraints2D::FreezePositionY); }

}  // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) : def_(def) {
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(def_.mass > 0.0f) || !std::isfinite(def_.mass)) {
    Log::Warningf("Rigidbody2D: mass {} must be positive; using 1 kg", def_.mass);
    def_.mass = 1.0f;
  }
}

Rigidbody2D::~Rigidbody2D() {
  // OnDestroy normally released the body; this covers a body made for a collider whose
  // rigid body never woke up.
  if (host_) {
    dying_ = true;
    // Joints and colliders let go before the body is destroyed, because Box2D frees the joints and
    // fixtures still attached to a body and would leave their owners with dangling pointers. The
    // lists are copied since these calls may change the originals.
    const std::vector<Joint2D*> joints = host_->joints;
    for (Joint2D* j : joints) j->HostGone(*host_);
    const std::vector<Collider2D*> colliders = host_->colliders;
    for (Collider2D* c : colliders) world_->DetachCollider(*c, false);
    world_->RemoveStepWork(*this);
    world_->RemoveHost(*host_);
    world_->DestroyBody(host_->body);
    host_.reset();
  }
}

// Creates the body on first use and returns the existing one afterwards. It can run before Awake,
// so it looks up the world itself.
BodyHost& Rigidbody2D::EnsureHost() {
  if (host_) return *host_;
  if (!world_) world_ = &PhysicsWorld::Of(gameObject().runtime());
  host_ = std::make_unique<BodyHost>();
  host_->rigidbody = this;
  host_->transform = &transform();
  const TransformSample s = SampleTransform(transform());
  b2BodyDef bd;
  bd.type = ToB2(def_.bodyType);
  bd.position = ToB2(s.pose.position);
  bd.angle = s.pose.angle;
  bd.linearVelocity = ToB2(def_.velocity);
  bd.angularVelocity = DegToRad(def_.angularVelocity);
  bd.linearDamping = def_.drag;
  bd.angularDamping = def_.angularDrag;
  bd.gravityScale = def_.gravityScale;
  bd.fixedRotation = freezeRotation();
  bd.bullet = def_.collisionDetectionMode == CollisionDetectionMode2D::Continuous;
  bd.allowSleep = def_.sleepingAllowed;
  bd.enabled = false;  // switched on with the component
  // Box2D keeps this raw pointer, so the host must stay at one address for as long as the body
  // lives; host_ owns it on the heap.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(host_.get());
  host_->body = world_->CreateBody(bd);
  world_->AdoptTransform(*host_, s);
  host_->interpolate = def_.interpolation == RigidbodyInterpolation2D::Interpolate;
  // Starting with equal poses gives the interpolation nothing to blend until the body has moved.
  host_->previous = host_->current = host_->written = Pose2D{s.pose.position, s.pose.angle};
  world_->AddHost(*host_);
  frozenPosition_ = s.pose.position;
  ApplyMass();
  // The body was created disabled, so this is what switches it on, if the component is active and
  // simulated.
  UpdateEnabled();
  UpdateStepWork();
  return *host_;
}

// Recognises removal of this component by its absence from the object's component list. While it
// is still listed, OnDisable treats the event as an ordinary disable.
bool Rigidbody2D::BeingDestroyedAlone() const {
  for (Rigidbody2D* rb : gameObject().GetComponents<Rigidbody2D>()) {
    if (rb == this) return false;
  }
  return true;
}

void Rigidbody2D::Awake() {
  world_ = &PhysicsWorld::Of(gameObject().runtime());
  EnsureHost();
  // Colliders below that attached somewhere else before this body existed move onto it.
  PhysicsWorld::RebuildScope scope(*world_);
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) {
    // FindBodyFor returns the nearest body, so colliders beneath a nested rigid body stay with
    // that one. Those already on this host, or not attached at all, are left alone.
    const ColliderLink& link = PhysicsWorld::Link(*c);
    if (link.attached && link.host != host_.get() && PhysicsWorld::FindBodyFor(*c) == this)
      world_->ReattachCollider(*c);
  }
}

void Rigidbody2D::OnEnable() { UpdateEnabled(); }

void Rigidbody2D::OnDisable() {
  // Removing just the rigid body hands its colliders on in OnDestroy, keeping their contacts.
  if (BeingDestroyedAlone()) return;
  UpdateEnabled();
}

void Rigidbody2D::OnDestroy() {
  dying_ = true;
  if (!host_) return;
  {
    PhysicsWorld::RebuildScope scope(*world_);
    // Moves the colliders to their next host while the old body still exists. The rebuild scope
    // holds the contacts lost on the way, so the next step can decide whether they really ended.
    const std::vector<Collider2D*> colliders = host_->colliders;
    for (Collider2D* c : colliders) world_->ReattachCollider(*c);
  }
  const std::vector<Joint2D*> joints = host_->joints;
  for (Joint2D* j : joints) j->HostGone(*host_);
  world_->RemoveStepWork(*this);
  world_->RemoveHost(*host_);
  world_->DestroyBody(host_->body);
  // Leaves the destructor with nothing to release.
  host_.reset();
}

// The body runs only when the simulated flag is set and the component is active and enabled. Does
// nothing if that already matches.
void Rigidbody2D::UpdateEnabled() {
  if (!host_) return;
  const bool want = def_.simulated && isActiveAndEnabled();
  if (host_->body->IsEnabled() == want) return;
  host_->body->SetEnabled(want);
  // Disabling a body makes Box2D drop its contacts at once, outside any step, so the exits have to
  // be delivered from here.
  if (!want) world_->AfterContactsEnded();
}

// Rebuilds the mass data from the fixtures and then replaces it with the configured mass and
// centre. It must run again after anything that makes Box2D reset the mass data, such as a type or
// fixed-rotation change.
void Rigidbody2D::ApplyMass() {
  if (!host_) return;
  b2Body* b = host_->body;
  if (b->GetType() == b2_dynamicBody) {
    // Starts from the fixtures' own densities again; otherwise the values from the previous
    // SetMassData would be scaled a second time.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const bool hasArea = md.I > 0.0f;
    const float m = def_.useAutoMass && hasArea ? md.mass : def_.mass;
    float centreInertia = kAreaLessInertiaPerKg * m;
    b2Vec2 centre(0.0f, 0.0f);
    if (hasArea) {
      // Box2D's inertia is about the body origin; scale the part about the centre.
      centreInertia = (md.I - md.mass * b2Dot(md.center, md.center)) * (m / md.mass);
      centre = md.center;
    }
    if (customCenter_) centre = ToB2(centerOfMass_);
    b2MassData out;
    out.mass = m;
    out.center = centre;
    // SetMassData expects inertia about the body origin, so the parallel-axis term is added. A
    // centre inertia of 2 with mass 4 and its centre 1 m from the origin gives 2 + 4 * 1 = 6.
    out.I = centreInertia + m * b2Dot(centre, centre);
    b->SetMassData(&out);
  }
  for (Joint2D* j : host_->joints) j->NotifyMassChanged();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (def_.bodyType == type) return;
  def_.bodyType = type;
  if (!host_) return;
  {
    // Changing the type makes Box2D destroy the body's contacts; the scope holds them until the
    // next step decides which ones ended.
    PhysicsWorld::RebuildScope scope(*world_);
    host_->body->SetType(ToB2(type));
  }
  // SetType resets the mass data to what the fixtures give, so the configured mass is put back.
  ApplyMass();
  const Pose2D pose{ToGlm(host_->body->GetPosition()), host_->body->GetAngle()};
  host_->previous = host_->current = pose;
  UpdateStepWork();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  def_.simulated = simulated;
  UpdateEnabled();
}

float Rigidbody2D::mass() const {
  // Box2D reports zero mass for static and kinematic bodies, so those answer with the configured
  // value instead.
  if (host_ && host_->body->GetType() == b2_dynamicBody) return host_->body->GetMass();
  return def_.mass;
}

void Rigidbody2D::SetMass(float kg) {
  if (!(kg > 0.0f) || !std::isfinite(kg)) {
    Log::Warningf("Rigidbody2D on '{}': mass {} must be positive; keeping {} kg", gameObject().name, kg, def_.mass);
    return;
  }
  // With auto mass on, the value is stored but takes effect only while the colliders give no
  // usable inertia or after auto mass is switched off.
  def_.mass = kg;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  def_.useAutoMass = value;
  ApplyMass();
}

float Rigidbody2D::inertia() const {
  if (!host_ || host_->body->GetType() != b2_dynamicBody) return 0.0f;
  const b2Body* b = host_->body;
  const b2Vec2 c = b->GetLocalCenter();
  // Removes the parallel-axis term that ApplyMass added, giving the inertia about the centre of
  // mass: 6 - 4 * 1 = 2 for the same numbers.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

glm::vec2 Rigidbody2D::centerOfMass() const {
  if (host_ && host_->body->GetType() == b2_dynamicBody) return ToGlm(host_->body->GetLocalCenter());
  return customCenter_ ? centerOfMass_ : glm::vec2(0.0f);
}

void Rigidbody2D::SetCenterOfMass(glm::vec2 local) {
  customCenter_ = true;
  centerOfMass_ = local;
  ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  customCenter_ = false;
  ApplyMass();
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
  if (host_) {
    if (host_->body->GetType() == b2_dynamicBody) return ToGlm(host_->body->GetWorldCenter());
    // Box2D keeps no centre of mass for bodies that are not dynamic, so the custom centre, or the
    // origin, is transformed by hand.
    return ToGlm(host_->body->GetWorldPoint(ToB2(centerOfMass())));
  }
  const glm::vec3 p = transform().TransformPoint(glm::vec3(centerOfMass(), 0.0f));
  return {p.x, p.y};
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (!host_) return;
  host_->body->SetGravityScale(scale);
  // Sleeping bodies are not integrated, so one at rest would not notice the new gravity.
  if (host_->body->GetType() == b2_dynamicBody) host_->body->SetAwake(true);
}

void Rigidbody2D::SetDrag(float perSecond) {
  def_.drag = std::max(0.0f, perSecond);
  if (host_) host_->body->SetLinearDamping(def_.drag);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
  def_.angularDrag = std::max(0.0f, perSecond);
  if (host_) host_->body->SetAngularDamping(def_.angularDrag);
}

glm::vec2 Rigidbody2D::velocity() const { return host_ ? ToGlm(host_->body->GetLinearVelocity()) : def_.velocity; }

void Rigidbody2D::SetVelocity(glm::vec2 v) {
  def_.velocity = v;
  if (host_) host_->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return host_ ? RadToDeg(host_->body->GetAngularVelocity()) : def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  def_.angularVelocity = degreesPerSecond;
  if (host_) host_->body->SetAngularVelocity(DegToRad(degreesPerSecond));
}

glm::vec2 Rigidbody2D::position() const {
  if (host_) return ToGlm(host_->body->GetPosition());
  const glm::vec3 p = transform().position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(glm::vec2 p) {
  if (!host_) {
    const glm::vec3 now = transform().position();
    // Physics is two-dimensional; the object's depth is kept.
    transform().SetPosition(glm::vec3(p, now.z));
    return;
  }
  b2Body* b = host_->body;
  b->SetTransform(ToB2(p), b->GetAngle());
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  const Pose2D pose{p, b->GetAngle()};
  // Setting both poses makes the jump immediate; otherwise the renderer would blend across the
  // distance from the old place.
  host_->previous = host_->current = pose;
  // Frozen axes hold the new place; without this PostStep would pull the body back to the old one.
  frozenPosition_ = p;
  world_->WriteBack(*host_, pose);
}

float Rigidbody2D::rotation() const {
  if (host_) return RadToDeg(host_->body->GetAngle());
  return transform().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!host_) {
    glm::vec3 e = transform().eulerAngles();
    e.z = degrees;
    transform().SetEulerAngles(e);
    return;
  }
  b2Body* b = host_->body;
  b->SetTransform(b->GetPosition(), DegToRad(degrees));
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  const Pose2D pose{ToGlm(b->GetPosition()), b->GetAngle()};
  host_->previous = host_->current = pose;
  // The body turns about its origin, so its position, and with it frozenPosition_, stays as it
  // was.
  world_->WriteBack(*host_, pose);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  def_.constraints = constraints & RigidbodyConstraints2D::FreezeAll;
  if (!host_) return;
  b2Body* b = host_->body;
  if (b->IsFixedRotation() != freezeRotation()) {
    b->SetFixedRotation(freezeRotation());  // resets the mass data
    ApplyMass();
  }
  // Freezing pins the body where it is now, not where it was when an earlier constraint was set.
  frozenPosition_ = ToGlm(b->GetPosition());
  b2Vec2 v = b->GetLinearVelocity();
  if (FreezesX(def_.constraints)) v.x = 0.0f;
  if (FreezesY(def_.constraints)) v.y = 0.0f;
  b->SetLinearVelocity(v);
  UpdateStepWork();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? def_.constraints | RigidbodyConstraints2D::FreezeRotation
                        : def_.constraints & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode) {
  def_.interpolation = mode;
  if (!host_) return;
  host_->interpolate = mode == RigidbodyInterpolation2D::Interpolate;
  // Poses recorded before the switch are discarded, so blending starts from the current place.
  const Pose2D pose{ToGlm(host_->body->GetPosition()), host_->body->GetAngle()};
  host_->previous = host_->current = pose;
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  def_.collisionDetectionMode = mode;
  if (host_) host_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

bool Rigidbody2D::IsAwake() const { return host_ && host_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (host_) host_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (host_) host_->body->SetAwake(false);
}

// Ignored unless the body exists, is enabled and is dynamic. An impulse changes the velocity at
// once, while a force is accumulated until the next step; both wake the body.
void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  if (!host_ || !host_->body->IsEnabled() || host_->body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    host_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    host_->body->ApplyForceToCenter(ToB2(force), true);
  }
}

// Position is a world point. A push that does not point through the centre of mass also turns the
// body.
void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 position, ForceMode2D mode) {
  if (!host_ || !host_->body->IsEnabled() || host_->body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    host_->body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
  } else {
    host_->body->ApplyForce(ToB2(force), ToB2(position), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!host_ || !host_->body->IsEnabled() || host_->body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    host_->body->ApplyAngularImpulse(torque, true);
  } else {
    host_->body->ApplyTorque(torque, true);
  }
}

// Stores the target for the next PreStep, so a second call before that step replaces the first.
// Without a body the request waits, and EnsureHost registers the step work when it creates one.
void Rigidbody2D::MovePosition(glm::vec2 position) {
  movePending_ = true;
  moveTarget_ = position;
  UpdateStepWork();
}

void Rigidbody2D::MoveRotation(float angle) {
  turnPending_ = true;
  turnTarget_ = DegToRad(angle);
  UpdateStepWork();
}

glm::vec2 Rigidbody2D::GetPointVelocity(glm::vec2 worldPoint) const {
  if (!host_) return glm::vec2(0.0f);
  return ToGlm(host_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

int Rigidbody2D::attachedColliderCount() const { return host_ ? static_cast<int>(host_->colliders.size()) : 0; }

bool Rigidbody2D::NeedsStepWork() const {
  return movePending_ || turnPending_ || FreezesX(def_.constraints) || FreezesY(def_.constraints);
}

// Keeps the world's step list in line with NeedsStepWork. Call it after changing a pending move or
// a position constraint, or PreStep and PostStep will not run for this body.
void Rigidbody2D::UpdateStepWork() {
  if (!world_ || !host_) return;
  if (NeedsStepWork()) {
    world_->AddStepWork(*this);
  } else {
    world_->RemoveStepWork(*this);
  }
}

void Rigidbody2D::PreStep(float dt) {
  b2Body* b = host_->body;
  drivingLinear_ = drivingAngular_ = false;
  // Disabled and static bodies cannot be driven, so their requests are dropped instead of firing
  // later.
  if (!b->IsEnabled() || b->GetType() == b2_staticBody) {
    movePending_ = turnPending_ = false;
    return;
  }
  const bool dynamic = b->GetType() == b2_dynamicBody;
  // Saved before the drive overwrites them, so that PostStep can give the body its own motion
  // back.
  preVelocity_ = ToGlm(b->GetLinearVelocity());
  preAngular_ = b->GetAngularVelocity();
  const float targetAngle = turnPending_ ? turnTarget_ : b->GetAngle();
  if (turnPending_) {
    // Box2D damps after integrating: ask for a little more so the step lands on the target.
    const float keep = dynamic ? 1.0f / (1.0f + dt * b->GetAngularDamping()) : 1.0f;
    // Turning 0.1 rad in a 0.02 s step needs 5 rad/s. With an angular damping of 0.5, keep is 1 /
    // 1.01, so 5.05 is set and the step damps it back to 5.
    driveAngular_ = (turnTarget_ - b->GetAngle()) / dt;
    b->SetAngularVelocity(driveAngular_ / keep);
    drivingAngular_ = true;
  }
  if (movePending_) {
    glm::vec2 target = moveTarget_;
    // A frozen axis ignores the requested coordinate and aims for the pinned one.
    if (FreezesX(def_.constraints)) target.x = frozenPosition_.x;
    if (FreezesY(def_.constraints)) target.y = frozenPosition_.y;
    // Box2D moves the centre of mass; aim it where it must be for the origin to land on target.
    const b2Vec2 centreTarget = ToB2(target) + b2Mul(b2Rot(targetAngle), b->GetLocalCenter());
    driveVelocity_ = ToGlm(centreTarget - b->GetWorldCenter()) / dt;
    glm::vec2 v = driveVelocity_;
    if (dynamic) {
      const float keep = 1.0f / (1.0f + dt * b->GetLinearDamping());
      // Box2D adds gravity before it damps, so the step's gravity is subtracted in advance. With
      // gravity (0, -10), no drag and a 0.02 s step, an upward drive of 2 is set as 2.2. Kinematic
      // bodies get neither effect and skip this.
      v = v / keep - dt * b->GetGravityScale() * world_->settings().gravity;
    }
    b->SetLinearVelocity(ToB2(v));
    drivingLinear_ = true;
  } else if (FreezesX(def_.constraints) || FreezesY(def_.constraints)) {
    b2Vec2 v = b->GetLinearVelocity();
    if (FreezesX(def_.constraints)) v.x = 0.0f;
    if (FreezesY(def_.constraints)) v.y = 0.0f;
    b->SetLinearVelocity(v);
  }
  // A sleeping body would not be stepped and would miss its target.
  if (drivingLinear_ || drivingAngular_) b->SetAwake(true);
  movePending_ = turnPending_ = false;
}

void Rigidbody2D::PostStep(float dt) {
  (void)dt;
  b2Body* b = host_->body;
  if (!b->IsEnabled() || b->GetType() == b2_staticBody) return;
  // A move is a one-step drive: take it out again and keep whatever contacts added.
  if (drivingLinear_) {
    // With a drive of 3, an earlier velocity of 1 and a contact that slowed the body to 2, the
    // result is 2 - 3 + 1 = 0: the contact's change of -1 applied to the earlier velocity.
    b->SetLinearVelocity(ToB2(ToGlm(b->GetLinearVelocity()) - driveVelocity_ + preVelocity_));
  }
  if (drivingAngular_) b->SetAngularVelocity(b->GetAngularVelocity() - driveAngular_ + preAngular_);
  drivingLinear_ = drivingAngular_ = false;
  const bool fx = FreezesX(def_.constraints);
  const bool fy = FreezesY(def_.constraints);
  if (!fx && !fy) return;
  b2Vec2 p = b->GetPosition();
  const b2Vec2 before = p;
  if (fx) p.x = frozenPosition_.x;
  if (fy) p.y = frozenPosition_.y;
  // Contacts may have pushed the body along a frozen axis during the step. It is moved back only
  // if it really shifted, which spares Box2D needless fixture updates.
  if (p.x != before.x || p.y != before.y) b->SetTransform(p, b->GetAngle());
  // Read again after the drive was removed, since restoring the earlier velocity can bring back
  // motion along a frozen axis.
  b2Vec2 v = b->GetLinearVelocity();
  if (fx) v.x = 0.0f;
  if (fy) v.y = 0.0f;
  b->SetLinearVelocity(v);
}

}  // namespace engine
