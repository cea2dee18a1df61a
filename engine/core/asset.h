#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

/// Anything loaded by resource path.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  ///< last element of the resource path
};

/// Raw text or bytes of a file under resources/.
class TextAsset final : public Asset {
 public:
  std::string text;
};

/// A reusable object tree, built by code. Instantiating it runs the builder on a fresh
/// root named after the template, then renames the root "<name>(Clone)".
class Template final : public Asset {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Template(std::string templateName, Builder builder) : builder_(std::move(builder)) { name = std::move(templateName); }
  void Build(GameObject& root) const {
    if (builder_) builder_(root);
  }

 private:
  Builder builder_;
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine
