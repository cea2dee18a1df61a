#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class Scene;

/// A named node of a scene: a transform, a layer, a tag, an active flag and components.
/// Game objects own their children; a scene owns its root objects.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  /// Creates an object in the scene being built, or the active scene, under `parent` if given.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Physics and rendering layer, 0–31.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  Runtime& runtime() const { return *runtime_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Slash-separated names from the root, e.g. "LevelRoot(Clone)/Canvas/InputPanel".
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    return out;
  }
  /// Searches this object and its descendants depth-first; inactive ones only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// Searches this object and its ancestors; inactive ones only on request.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  /// Finds an object by name, or by path ("Root/Child/Grandchild", "/Root" for a root only),
  /// in every loaded scene. Active objects only unless `includeInactive`.
  static GameObject* Find(std::string_view nameOrPath, bool includeInactive = false);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Runtime;
  friend class Transform;

  GameObject(Runtime& runtime, std::string objectName);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  void AttachComponent(std::unique_ptr<Component> component);
  void Reparent(GameObject* newParent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetSceneRecursive(Scene* scene);

  Runtime* runtime_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
