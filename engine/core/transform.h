#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

enum class Space { World, Self };

/// Position, rotation and scale of a game object in 3D, relative to its parent.
/// Angles are degrees; Euler angles apply z first, then x, then y, and read back in [0, 360).
/// The hierarchy itself (parent and children) is owned by the game objects; the transform
/// is the way to walk and change it.
class Transform final {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  const std::string& name() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// World scale, ignoring skew from rotated non-uniform parents.
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::mat4 localToWorldMatrix() const { return World(); }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  /// Turns by Euler angles in degrees, about the object's own axes or the world's.
  void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  Transform* parent() const;
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Finds a descendant by a "A/B/C" path of child names, inactive objects included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  /// Bumped on every change of this transform's local values; lets systems that mirror
  /// transforms (physics bodies, renderers) notice moves made by game code.
  std::uint32_t version() const { return version_; }

 private:
  void Changed();
  /// The world matrix, worked out again only when this transform or one above it changed
  /// or the parent is another: the product is the same one, in the same order, so cached
  /// and fresh are equal to the bit.
  const glm::mat4& World() const;
  /// Names the matrix World() holds; a new number each time it is worked out, 0 for none.
  std::uint64_t WorldId() const {
    (void)World();
    return worldId_;
  }

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint32_t version_ = 0;

  // Cache of World(): valid while version_, the parent and the parent's matrix id are the
  // ones it was worked out with. The inverse is kept for the matrix it was taken of.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverseWorld_{1.0f};
  mutable std::uint64_t worldId_ = 0;
  mutable std::uint64_t worldParentId_ = 0;
  mutable std::uint64_t inverseOf_ = 0;
  mutable const Transform* worldParent_ = nullptr;
  mutable std::uint32_t worldVersion_ = 0;
};

/// Quaternion from Euler angles in degrees (z, then x, then y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
