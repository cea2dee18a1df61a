#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// The kinds of value a data file can set on a component or an asset. An editor shows a
/// field by its kind; the loader converts document values by it.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, ObjectRef, Asset, List };

const char* FieldKindName(FieldKind kind);

/// What an editor (or the documentation) needs to know about one field.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elementKind = FieldKind::Int;  ///< kind of the items when kind is List
  std::vector<std::string> enumNames;      ///< Enum: the accepted names, in declaration order
  /// ObjectRef: "GameObject", "Transform" or the component type's name; Asset: the asset type.
  std::string targetType;
  /// The value written when a document leaves the field out; null when the class's own
  /// initial value stands.
  nlohmann::json defaultValue;
};

/// Where a reference points, resolved while the document is read.
struct ObjectTarget {
  std::vector<int> indexPath;  ///< child indexes from the template root
  std::string path;            ///< the target's object path, for messages
  std::vector<std::type_index> provides;  ///< component types on it (and what they implement)
};

/// What field readers may ask of the document being read.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  /// The object at `relativePath` from the object being read; null with `error` set when
  /// there is none, or when references are not allowed in this document.
  virtual std::optional<ObjectTarget> FindObject(std::string_view relativePath, std::string& error) const = 0;
  /// The registered name of a component type, for messages.
  virtual std::string TypeName(std::type_index type) const = 0;
};

/// What field writers may ask of the tree being built.
class FieldBuildContext {
 public:
  virtual ~FieldBuildContext() = default;
  /// The object reached by child indexes from the template root.
  virtual GameObject* ObjectAt(const std::vector<int>& indexPath) const = 0;
};

/// A document value converted and checked, waiting to be written into an object.
struct ParsedField {
  std::function<void(void* object, const FieldBuildContext& ctx)> apply;
  bool reference = false;  ///< written only once the whole tree exists
};

/// One field of a class, as data files see it.
struct FieldEntry {
  FieldInfo info;
  /// Converts a document value; false with `error` set ("expected a number") when it
  /// does not fit. Nothing is written to any object here.
  std::function<bool(const nlohmann::json& value, const FieldReadContext& ctx, ParsedField& out, std::string& error)>
      read;
  /// Written when the document leaves the field out; empty when the initial value stands.
  std::function<void(void* object)> applyDefault;
};

namespace fields {

std::string Describe(const nlohmann::json& value);
bool ReadBool(const nlohmann::json& j, bool& out, std::string& error);
bool ReadInt(const nlohmann::json& j, int& out, std::string& error);
bool ReadFloat(const nlohmann::json& j, float& out, std::string& error);
bool ReadString(const nlohmann::json& j, std::string& out, std::string& error);
bool ReadVec2(const nlohmann::json& j, glm::vec2& out, std::string& error);
bool ReadVec3(const nlohmann::json& j, glm::vec3& out, std::string& error);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& error);
std::string ColorToText(const glm::vec4& c);
std::string Demangle(const char* name);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// How a member type is read from a document. `Stored` is what reading yields; `Make`
/// turns it into the member's value while the tree is built.
template <class M, class Enable = void>
struct Traits;

template <class M, FieldKind K, bool (*Read)(const nlohmann::json&, M&, std::string&)>
struct ValueTraits {
  using Stored = M;
  static constexpr FieldKind kind = K;
  static constexpr bool reference = false;
  static constexpr bool hasJson = true;
  static void Describe(FieldInfo&) {}
  static bool Parse(const nlohmann::json& j, const FieldReadContext&, Stored& out, std::string& error) {
    return Read(j, out, error);
  }
  static M Make(const Stored& s, const FieldBuildContext&) { return s; }
};

template <>
struct Traits<bool> : ValueTraits<bool, FieldKind::Bool, &ReadBool> {
  static nlohmann::json ToJson(bool v) { return v; }
};
template <>
struct Traits<int> : ValueTraits<int, FieldKind::Int, &ReadInt> {
  static nlohmann::json ToJson(int v) { return v; }
};
template <>
struct Traits<float> : ValueTraits<float, FieldKind::Float, &ReadFloat> {
  static nlohmann::json ToJson(float v) { return v; }
};
template <>
struct Traits<std::string> : ValueTraits<std::string, FieldKind::String, &ReadString> {
  static nlohmann::json ToJson(const std::string& v) { return v; }
};
template <>
struct Traits<glm::vec2> : ValueTraits<glm::vec2, FieldKind::Vec2, &ReadVec2> {
  static nlohmann::json ToJson(const glm::vec2& v) { return nlohmann::json::array({v.x, v.y}); }
};
template <>
struct Traits<glm::vec3> : ValueTraits<glm::vec3, FieldKind::Vec3, &ReadVec3> {
  static nlohmann::json ToJson(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};
/// glm::vec4 members are colours (engine::Color).
template <>
struct Traits<glm::vec4> : ValueTraits<glm::vec4, FieldKind::Color, &ReadColor> {
  static nlohmann::json ToJson(const glm::vec4& v) { return ColorToText(v); }
};

/// References to objects of the same document: GameObject*, Transform*, Ref<GameObject>,
/// and pointers or Refs to components.
template <class Target>
struct ObjectRefTraits {
  using Stored = std::optional<std::vector<int>>;  // empty: the document said null
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static constexpr bool reference = true;
  static constexpr bool hasJson = false;
  static void Describe(FieldInfo& info) {
    if constexpr (std::is_same_v<Target, GameObject>) {
      info.targetType = "GameObject";
    } else if constexpr (std::is_same_v<Target, Transform>) {
      info.targetType = "Transform";
    } else {
      info.targetType = Demangle(typeid(Target).name());
    }
  }
  static bool Parse(const nlohmann::json& j, const FieldReadContext& ctx, Stored& out, std::string& error) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) {
      error = "expected an object path, got " + fields::Describe(j);
      return false;
    }
    std::optional<ObjectTarget> target = ctx.FindObject(j.get<std::string>(), error);
    if (!target) return false;
    if constexpr (std::is_base_of_v<Component, Target>) {
      bool found = false;
      for (const std::type_index& t : target->provides) found = found || t == std::type_index(typeid(Target));
      if (!found) {
        error = "object \"" + target->path + "\" has no " + ctx.TypeName(std::type_index(typeid(Target)));
        return false;
      }
    }
    out = target->indexPath;
    return true;
  }
  static Target* Find(const Stored& s, const FieldBuildContext& ctx) {
    if (!s) return nullptr;
    GameObject* go = ctx.ObjectAt(*s);
    if (!go) return nullptr;
    if constexpr (std::is_same_v<Target, GameObject>) {
      return go;
    } else if constexpr (std::is_same_v<Target, Transform>) {
      return &go->transform();
    } else {
      return go->GetComponent<Target>();
    }
  }
};

template <class Target>
  requires(std::is_same_v<Target, GameObject> || std::is_same_v<Target, Transform> ||
           std::is_base_of_v<Component, Target>)
struct Traits<Target*> : ObjectRefTraits<Target> {
  static Target* Make(const typename ObjectRefTraits<Target>::Stored& s, const FieldBuildContext& ctx) {
    return ObjectRefTraits<Target>::Find(s, ctx);
  }
};
template <class Target>
  requires(std::is_same_v<Target, GameObject> || std::is_base_of_v<Component, Target>)
struct Traits<Ref<Target>> : ObjectRefTraits<Target> {
  static Ref<Target> Make(const typename ObjectRefTraits<Target>::Stored& s, const FieldBuildContext& ctx) {
    return Ref<Target>(ObjectRefTraits<Target>::Find(s, ctx));
  }
};

/// Assets named by resource path and loaded while the document is read, so a missing
/// one is a document error: std::shared_ptr<A> or std::shared_ptr<const A>.
template <class A>
  requires std::is_base_of_v<Asset, std::remove_const_t<A>>
struct Traits<std::shared_ptr<A>> {
  using Loaded = std::remove_const_t<A>;
  using Stored = std::shared_ptr<A>;
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr bool reference = false;
  static constexpr bool hasJson = false;
  static void Describe(FieldInfo& info) { info.targetType = Demangle(typeid(Loaded).name()); }
  static bool Parse(const nlohmann::json& j, const FieldReadContext&, Stored& out, std::string& error) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
      error = "expected a resource path, got " + fields::Describe(j);
      return false;
    }
    const std::string& path = j.get_ref<const std::string&>();
    out = Resources::Load<Loaded>(path);
    if (!out) {
      error = "no " + Demangle(typeid(Loaded).name()) + " at resource path \"" + path + "\"";
      return false;
    }
    return true;
  }
  static Stored Make(const Stored& s, const FieldBuildContext&) { return s; }
};

template <class E>
struct Traits<std::vector<E>> {
  using Item = Traits<E>;
  using Stored = std::vector<typename Item::Stored>;
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr bool reference = Item::reference;
  static constexpr bool hasJson = Item::hasJson;
  static void Describe(FieldInfo& info) {
    info.elementKind = Item::kind;
    Item::Describe(info);
  }
  static bool Parse(const nlohmann::json& j, const FieldReadContext& ctx, Stored& out, std::string& error) {
    if (!j.is_array()) {
      error = "expected a list, got " + fields::Describe(j);
      return false;
    }
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename Item::Stored item{};
      std::string itemError;
      if (!Item::Parse(j[i], ctx, item, itemError)) {
        error = "item " + std::to_string(i) + ": " + itemError;
        return false;
      }
      out.push_back(std::move(item));
    }
    return true;
  }
  static std::vector<E> Make(const Stored& s, const FieldBuildContext& ctx) {
    std::vector<E> v;
    v.reserve(s.size());
    for (const auto& item : s) v.push_back(Item::Make(item, ctx));
    return v;
  }
  static nlohmann::json ToJson(const std::vector<E>& v)
    requires Item::hasJson
  {
    nlohmann::json a = nlohmann::json::array();
    for (const E& e : v) a.push_back(Item::ToJson(e));
    return a;
  }
};

template <class M>
concept Describable = requires { Traits<M>::kind; };

}  // namespace fields

/// The fields of one class that data files may set, described once; the same list drives
/// the document loader and could drive an editor. Built with the chainable calls below.
template <class T>
class FieldList {
 public:
  /// A public member, written directly.
  template <class M, class C>
    requires fields::Describable<M> && std::is_base_of_v<C, T>
  FieldList& Field(std::string name, M C::*member) {
    return AddField<M>(std::move(name), [member](T& t, M v) { t.*member = std::move(v); }, std::nullopt);
  }
  /// A public member with the value a document that leaves it out gets.
  template <class M, class C, class D>
    requires fields::Describable<M> && std::is_base_of_v<C, T> && std::is_convertible_v<D, M> &&
             fields::Traits<M>::hasJson
  FieldList& Field(std::string name, M C::*member, D defaultValue) {
    return AddField<M>(std::move(name), [member](T& t, M v) { t.*member = std::move(v); },
                       std::optional<M>(static_cast<M>(defaultValue)));
  }
  /// A value passed through a setter (for members that need work when they change).
  template <class M>
    requires fields::Describable<M>
  FieldList& Property(std::string name, std::function<void(T&, M)> setter) {
    return AddField<M>(std::move(name), std::move(setter), std::nullopt);
  }
  template <class M, class D>
    requires fields::Describable<M> && std::is_convertible_v<D, M> && fields::Traits<M>::hasJson
  FieldList& Property(std::string name, std::function<void(T&, M)> setter, D defaultValue) {
    return AddField<M>(std::move(name), std::move(setter), std::optional<M>(static_cast<M>(defaultValue)));
  }
  /// An enum (or int) member written as one of the given names.
  template <class E, class C>
    requires std::is_base_of_v<C, T>
  FieldList& Enum(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names,
                  std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
    return EnumProperty<E>(std::move(name), [member](T& t, E v) { t.*member = v; }, std::move(names), defaultValue);
  }
  /// An enum passed through a setter, written as one of the given names.
  template <class E>
  FieldList& EnumProperty(std::string name, std::function<void(T&, E)> set,
                          std::vector<std::pair<std::string, E>> names,
                          std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
    FieldEntry entry;
    entry.info.name = std::move(name);
    entry.info.kind = FieldKind::Enum;
    entry.info.elementKind = FieldKind::Enum;
    for (const auto& [n, v] : names) entry.info.enumNames.push_back(n);
    auto table = std::make_shared<const std::vector<std::pair<std::string, E>>>(std::move(names));
    auto setter = std::make_shared<const std::function<void(T&, E)>>(std::move(set));
    if (defaultValue) {
      for (const auto& [n, v] : *table) {
        if (v == *defaultValue) {
          entry.info.defaultValue = n;
          break;
        }
      }
      entry.applyDefault = [setter, d = *defaultValue](void* o) { (*setter)(*static_cast<T*>(o), d); };
    }
    entry.read = [setter, table](const nlohmann::json& j, const FieldReadContext&, ParsedField& out,
                                std::string& error) {
      if (j.is_string()) {
        for (const auto& [n, v] : *table) {
          if (n == j.get<std::string>()) {
            out.apply = [setter, value = v](void* o, const FieldBuildContext&) { (*setter)(*static_cast<T*>(o), value); };
            return true;
          }
        }
      }
      error = "expected one of";
      for (size_t i = 0; i < table->size(); ++i) error += (i ? ", \"" : " \"") + (*table)[i].first + "\"";
      error += ", got " + fields::Describe(j);
      return false;
    };
    entries_.push_back(std::move(entry));
    return *this;
  }

  const std::vector<FieldEntry>& specs() const { return entries_; }
  const FieldEntry* Find(std::string_view name) const {
    for (const FieldEntry& s : entries_) {
      if (s.info.name == name) return &s;
    }
    return nullptr;
  }

 private:
  template <class M>
  FieldList& AddField(std::string name, std::function<void(T&, M)> set, std::optional<M> defaultValue) {
    using Tr = fields::Traits<M>;
    FieldEntry entry;
    entry.info.name = std::move(name);
    entry.info.kind = Tr::kind;
    entry.info.elementKind = Tr::kind;
    Tr::Describe(entry.info);
    auto setter = std::make_shared<const std::function<void(T&, M)>>(std::move(set));
    if constexpr (Tr::hasJson) {
      if (defaultValue) {
        entry.info.defaultValue = Tr::ToJson(*defaultValue);
        entry.applyDefault = [setter, d = *defaultValue](void* o) { (*setter)(*static_cast<T*>(o), d); };
      }
    }
    entry.read = [setter](const nlohmann::json& j, const FieldReadContext& ctx, ParsedField& out, std::string& error) {
      typename Tr::Stored stored{};
      if (!Tr::Parse(j, ctx, stored, error)) return false;
      out.reference = Tr::reference;
      out.apply = [setter, stored = std::move(stored)](void* o, const FieldBuildContext& bctx) {
        (*setter)(*static_cast<T*>(o), Tr::Make(stored, bctx));
      };
      return true;
    };
    entries_.push_back(std::move(entry));
    return *this;
  }

  std::vector<FieldEntry> entries_;
};

/// Reads every key of a JSON object into `target` through its field list, after checking
/// all of them: on any error nothing is written and the message names the field
/// (`field "levelBgObj": item 2: ...`). Object references are refused here.
template <class T>
bool ReadFields(const FieldList<T>& list, const nlohmann::json& object, T& target, std::string& error);

/// A component type that documents may name: its factory and its fields.
class ComponentType {
 public:
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const std::vector<FieldEntry>& fields() const { return fields_(); }
  const FieldEntry* FindField(std::string_view field) const;
  /// The type itself and the bases declared with Implements.
  const std::vector<std::type_index>& provides() const { return provides_; }
  /// Adds a new instance to `go`; returns it as a Component and as a pointer for the fields.
  std::pair<Component*, void*> AddTo(GameObject& go) const { return factory_(go); }

 private:
  template <class T>
  friend class ComponentTypeBuilder;
  friend class ComponentRegistry;
  ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type), provides_{type} {}

  std::string name_;
  std::type_index type_;
  std::vector<std::type_index> provides_;
  std::function<std::pair<Component*, void*>(GameObject&)> factory_;
  std::function<const std::vector<FieldEntry>&()> fields_;
};

/// Chainable description of a registered component type.
template <class T>
class ComponentTypeBuilder {
 public:
  template <class M, class C>
  ComponentTypeBuilder& Field(std::string name, M C::*member) {
    if (Allowed(name)) list_->Field(std::move(name), member);
    return *this;
  }
  template <class M, class C, class D>
  ComponentTypeBuilder& Field(std::string name, M C::*member, D defaultValue) {
    if (Allowed(name)) list_->Field(std::move(name), member, std::move(defaultValue));
    return *this;
  }
  template <class M>
  ComponentTypeBuilder& Property(std::string name, std::function<void(T&, M)> setter) {
    if (Allowed(name)) list_->template Property<M>(std::move(name), std::move(setter));
    return *this;
  }
  template <class M, class D>
  ComponentTypeBuilder& Property(std::string name, std::function<void(T&, M)> setter, D defaultValue) {
    if (Allowed(name)) list_->template Property<M>(std::move(name), std::move(setter), std::move(defaultValue));
    return *this;
  }
  template <class E, class C>
  ComponentTypeBuilder& Enum(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names,
                             std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
    if (Allowed(name)) list_->Enum(std::move(name), member, std::move(names), defaultValue);
    return *this;
  }
  template <class E>
  ComponentTypeBuilder& EnumProperty(std::string name, std::function<void(T&, E)> setter,
                                     std::vector<std::pair<std::string, E>> names,
                                     std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
    if (Allowed(name)) list_->template EnumProperty<E>(std::move(name), std::move(setter), std::move(names), defaultValue);
    return *this;
  }
  /// References typed as `Base` may point at this component.
  template <class Base>
    requires std::is_base_of_v<Base, T>
  ComponentTypeBuilder& Implements() {
    type_->provides_.push_back(std::type_index(typeid(Base)));
    return *this;
  }

 private:
  friend class ComponentRegistry;
  ComponentTypeBuilder(ComponentType& type, std::shared_ptr<FieldList<T>> list) : type_(&type), list_(std::move(list)) {}
  bool Allowed(const std::string& name) const;

  ComponentType* type_;
  std::shared_ptr<FieldList<T>> list_;
};

/// Component types by the name data files use ("Spring", "TerrainShape"), and the layer
/// names documents may use. One global registry serves the game; tests make their own.
class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  static ComponentRegistry& Global();

  /// Registers (or replaces, with a warning) the type under `typeName`.
  template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
  ComponentTypeBuilder<T> Register(std::string typeName) {
    auto list = std::make_shared<FieldList<T>>();
    auto type = std::unique_ptr<ComponentType>(new ComponentType(typeName, std::type_index(typeid(T))));
    type->factory_ = [](GameObject& go) -> std::pair<Component*, void*> {
      T* t = go.AddComponent<T>();
      return {t, static_cast<void*>(t)};
    };
    type->fields_ = [list]() -> const std::vector<FieldEntry>& { return list->specs(); };
    ComponentType& stored = Store(std::move(type));
    return ComponentTypeBuilder<T>(stored, list);
  }

  const ComponentType* Find(std::string_view typeName) const;
  const ComponentType* FindByType(std::type_index type) const;
  /// Registered types in name order.
  std::vector<const ComponentType*> Types() const;
  /// The registered name of a type, else its C++ name.
  std::string TypeName(std::type_index type) const;

  /// How layer names map to numbers (the physics layer table); -1 for unknown names.
  void SetLayerNames(std::function<int(std::string_view)> nameToLayer) { nameToLayer_ = std::move(nameToLayer); }
  int LayerFromName(std::string_view name) const { return nameToLayer_ ? nameToLayer_(name) : -1; }

 private:
  ComponentType& Store(std::unique_ptr<ComponentType> type);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
  std::vector<std::unique_ptr<ComponentType>> retired_;
  std::function<int(std::string_view)> nameToLayer_;
};

// ---------------------------------------------------------------------------------------

namespace fields {
/// Reads with no document tree around: references are refused.
class NoObjectsContext final : public FieldReadContext {
 public:
  std::optional<ObjectTarget> FindObject(std::string_view, std::string& error) const override {
    error = "object references are not allowed here";
    return std::nullopt;
  }
  std::string TypeName(std::type_index type) const override { return Demangle(type.name()); }
};
class NoObjectsBuild final : public FieldBuildContext {
 public:
  GameObject* ObjectAt(const std::vector<int>&) const override { return nullptr; }
};
bool IsReservedComponentKey(std::string_view name);
}  // namespace fields

template <class T>
bool ReadFields(const FieldList<T>& list, const nlohmann::json& object, T& target, std::string& error) {
  if (!object.is_object()) {
    error = "expected an object of settings, got " + fields::Describe(object);
    return false;
  }
  fields::NoObjectsContext ctx;
  std::vector<std::pair<const FieldEntry*, ParsedField>> parsed;
  for (const auto& [key, value] : object.items()) {
    const FieldEntry* entry = list.Find(key);
    if (!entry) {
      error = "field \"" + key + "\": no such field";
      return false;
    }
    ParsedField pf;
    std::string why;
    bool ok = false;
    try {
      ok = entry->read(value, ctx, pf, why);
    } catch (const nlohmann::json::exception& e) {
      // Readers check types before taking values; a library error still names its field.
      why = CleanJsonMessage(e.what());
    }
    if (!ok) {
      error = "field \"" + key + "\": " + why;
      return false;
    }
    parsed.emplace_back(entry, std::move(pf));
  }
  for (const FieldEntry& entry : list.specs()) {
    if (entry.applyDefault && !object.contains(entry.info.name)) entry.applyDefault(&target);
  }
  fields::NoObjectsBuild build;
  for (auto& [entry, pf] : parsed) pf.apply(&target, build);
  return true;
}

template <class T>
bool ComponentTypeBuilder<T>::Allowed(const std::string& name) const {
  if (fields::IsReservedComponentKey(name) || list_->Find(name)) {
    Log::Errorf("component type \"{}\": field name \"{}\" is reserved or already used", type_->name(), name);
    return false;
  }
  return true;
}

}  // namespace engine
