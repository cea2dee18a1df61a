/*
 * Keeps the tree of game objects: who owns whom, in which order, and in which scene. An object is
 * owned by its parent's children_ or, without a parent, by its scene's roots_, so moving it means
 * handing its unique_ptr from one list to the other. Changes that can affect activation are passed
 * on to the Runtime, and searches across scenes go through the current one.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string objectName) : name(std::move(objectName)), runtime_(&runtime) {}

GameObject::~GameObject() {
  // Children first, then components: the reverse of how a tree is assembled.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped != layer) Log::Warningf("GameObject '{}': layer {} is outside 0-31", name, layer);
  if (clamped == layer_) return;
  layer_ = clamped;
  // Goes by index because a handler may add a component, which could invalidate iterators.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  activeSelf_ = active;
  runtime_->UpdateActiveState(*this);
}

// Walks up from this object, putting each ancestor's name in front.
std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
  return path;
}

// The back pointer and ownership are set before the refresh, so code run by it can already reach
// the object and find the component.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  runtime_->RefreshComponent(*c);
}

// Appends the object as the last child of newParent, or as the last root of its present scene when
// newParent is null.
void GameObject::Reparent(GameObject* newParent) {
  if (newParent == parent_) return;
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // Held here between the two lists; erasing the entry while it still owned the object would
  // destroy it.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    SetSceneRecursive(newParent->scene_);
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  runtime_->UpdateActiveState(*this);
  // Handlers may destroy components or add new ones, so the loop runs over weak references taken
  // beforehand and skips those that have gone.
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (Component* c = ref.Get()) c->OnTransformParentChanged();
  }
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// Out-of-range indexes are clamped to the ends. The index is the final position, counted after
// removal: in A B C D, moving B to 3 leaves A C D, and the insert gives A C D B.
void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = SiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& k : children_) k->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(std::string_view nameOrPath, bool includeInactive) {
  return Runtime::Current().Find(nameOrPath, includeInactive);
}

// In the visitor, returning false ends the walk at the first match; null comes back when nothing
// carries the tag.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Runtime::Current().ForEachObject([&](GameObject& go) {
    if (go.tag != tag) return true;
    found = &go;
    return false;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Runtime::Current().ForEachObject([&](GameObject& go) {
    if (go.tag == tag) out.push_back(&go);
    return true;
  });
  return out;
}

}  // namespace engine
