#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: its root objects. Built by the builder registered under its name.
class Scene final {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  /// Registration order of the scene's builder; -1 for the persistent scene.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Runtime;
  friend class GameObject;

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
