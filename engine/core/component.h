#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider2D;
class Collision2D;

/// Base of every behaviour attached to a game object.
///
/// Lifecycle: Awake once when the object is first active in the hierarchy; OnEnable each
/// time the component becomes enabled and active; Start once before its first Update;
/// then Update / FixedUpdate / LateUpdate while enabled and active; OnDisable on the way
/// out; OnDestroy once when destroyed (only if Awake ran).
/// @warning Never delete a component yourself: use Destroy, which takes effect at the end
/// of the frame, or DestroyImmediate.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  /// Routines stop when the component is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  /// Calls the method registered under `method` after `seconds` of game time.
  void Invoke(const std::string& method, float seconds);
  /// Calls it after `seconds`, then every `repeatSeconds`.
  void InvokeRepeating(const std::string& method, float seconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;
  /// Calls a registered method now; false when no method has that name.
  bool CallNamed(const std::string& method);

  /// The engine's message for a pause or resume of the whole application.
  virtual void OnApplicationPause(bool paused) { (void)paused; }

  // Contact messages from the physics layer, delivered after each physics step.
  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

  /// Engine-internal notifications for components that mirror their object's state.
  virtual void OnLayerChanged() {}
  virtual void OnTransformParentChanged() {}

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark themselves unused, so the frame loop stops calling a phase the
  // component never overrode. @warning Do not call Component::Update() (and the other two)
  // from an override.
  virtual void Update() { skipUpdate_ = true; }
  virtual void FixedUpdate() { skipFixedUpdate_ = true; }
  virtual void LateUpdate() { skipLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Makes `fn` callable by name through Invoke and CallNamed.
  void RegisterMethod(const std::string& method, std::function<void()> fn);

 private:
  friend class Runtime;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyQueued_ = false;
  bool skipUpdate_ = false;
  bool skipFixedUpdate_ = false;
  bool skipLateUpdate_ = false;
  int liveIndex_ = -1;
  std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace engine

// Template members are defined after GameObject is complete.
#include "engine/core/game_object.h"
