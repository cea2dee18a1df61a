#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Life {
  bool alive = true;
};
}  // namespace detail

/// Base of everything that lives in a scene (game objects and components).
/// Identity only: not copyable, and known to the weak references that point at it.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the whole run, never reused.
  std::uint64_t GetInstanceID() const { return id_; }
  /// False once the engine has destroyed the object (the memory may still exist briefly).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Life> life_;
  std::uint64_t id_;
};

/// A weak handle to an engine object: reads as empty once its target is destroyed,
/// so components may keep references across objects that come and go.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or nullptr when empty or destroyed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
