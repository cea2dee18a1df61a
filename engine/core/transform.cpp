/*
 * Keeps a local position, rotation and scale per transform and derives world values from them
 * through the owner's parent chain. The local setters end in Changed(), whose version count tells
 * World() that its cached matrix is stale. World setters convert their argument into the parent's
 * space and then go through the local setters, so they share that path. Points go through the
 * cached matrices, while rotations and directions multiply quaternions up the chain and so ignore
 * scale.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {
namespace {

// fmod keeps the sign of its input, so -450 becomes -90 and then 270.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative leaves 360 after the add; keep the range half-open.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  // Rounding can push the element slightly past 1, where asin would return NaN. The angle x comes
  // out in [-90, 90], so an x of -30 reads back as 330.
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With z taken as 0, the first matrix column is (cos y, 0, -sin y), which is what y was read
    // from.
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

const std::string& Transform::name() const { return owner_->name; }

void Transform::Changed() {
  ++version_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  // World() turns this into a matrix with mat4_cast, which expects a unit quaternion; normalizing
  // here also stops rounding drift from building up over repeated Rotate calls.
  localRotation_ = glm::normalize(q);
  Changed();
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Changed();
}

const glm::mat4& Transform::World() const {
  // Transforms are only touched on the main thread, so one counter names every matrix.
  static std::uint64_t lastId = 0;
  const Transform* p = parent();
  // Asking for the parent's id first refreshes its matrix, and so on up to the root, so p->world_
  // is current when it is used below. A root uses 0 as parent id, which no computed matrix has.
  const std::uint64_t parentId = p ? p->WorldId() : 0;
  if (worldId_ != 0 && worldVersion_ == version_ && worldParent_ == p && worldParentId_ == parentId) return world_;
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  world_ = p ? p->world_ * local : local;
  worldId_ = ++lastId;
  worldParentId_ = parentId;
  worldParent_ = p;
  worldVersion_ = version_;
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const glm::mat4& world = World();
  // World() has to run before this test because it may change worldId_. The inverse is taken on
  // the first request for each matrix id, so moving a transform does not cost an inversion by
  // itself.
  if (inverseOf_ != worldId_) {
    inverseWorld_ = glm::inverse(world);
    inverseOf_ = worldId_;
  }
  return inverseWorld_;
}

glm::vec3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const glm::vec3& pos) {
  if (Transform* p = parent()) {
    SetLocalPosition(p->InverseTransformPoint(pos));
  } else {
    SetLocalPosition(pos);
  }
}

glm::quat Transform::rotation() const {
  if (Transform* p = parent()) return p->rotation() * localRotation_;
  return localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  if (Transform* p = parent()) {
    SetLocalRotation(glm::inverse(p->rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
  const glm::quat delta = QuatFromEuler(eulerDegrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
  const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the pivot is turned and added back: 90 degrees about z around the origin takes
  // (1, 0, 0) to (0, 1, 0).
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetPosition(position() + TransformDirection(delta));
  } else {
    SetPosition(position() + delta);
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  // glm's quatLookAt looks down -z; this world's forward is +z.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parentObject();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
  // World values must be read before Reparent, since afterwards parent() leads to the new parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  owner_->Reparent(newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = parent() ? parent()->lossyScale() : glm::vec3(1.0f);
    // Divides by the parent's magnitude and puts its sign back: world scale 6 under -2 gives -3.
    // On an axis where the parent scale is 0, sign() is 0 too, so the local scale becomes 0
    // instead of huge.
    SetLocalScale(ws / glm::max(glm::abs(ps), glm::vec3(1e-9f)) * glm::sign(ps));
  } else {
    // Local values stay as they were, but the world pose may differ, so code that watches
    // version() still needs the bump.
    Changed();
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& kids = owner_->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return &kids[static_cast<size_t>(index)]->transform();
}

// Goes down one name per step, taking the first child that matches and never backtracking to a
// later sibling of the same name. "A/B" looks for A here, then B under it; an empty path or a
// missing name gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : cur->owner_->children()) {
      if (child->name == part) {
        next = &child->transform();
        break;
      }
    }
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const { return owner_->SiblingIndex(); }

void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }

void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace engine
