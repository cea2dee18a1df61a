/*
 * Turns a JSON document into a Template that can build a tree of GameObjects with their
 * components. The text is parsed to JSON, then Reader checks it and copies it into a tree of
 * DocNodes, and the Template's build function keeps that tree and replays it onto a GameObject
 * through Build. Both reading and building work in passes, because a component field may refer to
 * an object that comes later in the document. Problems inside the reader are thrown as
 * DocumentError and turned into an error string in ParseTemplateDocument. Loads in progress share
 * one stack, which stops a document from loading itself.
 */
#include "engine/platform/template_document.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/json_text.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

// One component entry. ReadComponentHeader fills in type, enabled and settings, and ReadFields
// later turns the settings into values plus the default setters for fields the document leaves
// out.
struct DocComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  const json* settings = nullptr;  // only while reading
  std::vector<ParsedField> values;
  std::vector<std::function<void(void*)>> defaults;
};

// One object of the document. An optional left empty means the document did not give the key, and
// building then leaves the GameObject's own value alone. indexPath holds the child positions from
// the root down: empty for the root, and {1, 0} for the first child of its second child.
struct DocNode {
  std::string name;
  std::string path;  // for messages: "Level_001/Ramp/Spring"
  std::vector<int> indexPath;
  DocNode* parent = nullptr;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<glm::vec3> position;
  std::optional<glm::vec3> rotation;
  std::optional<glm::vec3> scale;
  bool active = true;
  std::vector<DocComponent> components;
  std::vector<std::unique_ptr<DocNode>> children;
};

/// Thrown inside the reader only, caught at its top: the message is complete.
struct DocumentError {
  std::string message;
};

// "levels/Level_001" gives "Level_001", and a path without a slash comes back whole.
std::string LastElement(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Checks the JSON and copies it into DocNodes, stopping at the first problem. The file path opens
// each message, and its last element names the root.
class Reader {
 public:
  Reader(std::string_view resourcePath, const ComponentRegistry& registry)
      : file_(resourcePath), registry_(registry) {}

  std::unique_ptr<DocNode> Read(const json& doc) {
    auto root = std::make_unique<DocNode>();
    root->name = LastElement(file_);
    root->path = root->name;
    ReadObject(doc, *root, true);
    // A second pass, because a field may hold a path to another object. Resolving it needs the
    // names and component types of the whole tree, including objects further down the document.
    ReadComponentsRecursively(*root);
    return root;
  }

 private:
  // Never returns. An unknown key in a child reads like: levels/Level_001: object
  // "Level_001/Ramp": unknown key "colour". A null node leaves the object part out, for problems
  // found before there is an object.
  [[noreturn]] void Fail(const DocNode* node, const std::string& what) const {
    std::string msg(file_);
    if (node) msg += ": object \"" + node->path + "\"";
    throw DocumentError{msg + ": " + what};
  }

  // Reads one object and then its children, depth first. For a child, the caller must already have
  // set parent, indexPath and a temporary path, since the checks and messages here use them.
  void ReadObject(const json& j, DocNode& node, bool isRoot) {
    if (!j.is_object()) {
      if (isRoot) Fail(nullptr, "expected an object at the top of the document, got " + fields::Describe(j));
      // The faulty item has no name to show, so the message names the parent and the item's
      // position. A child's indexPath holds at least one number, so back() is valid.
      Fail(node.parent, "children item " + std::to_string(node.indexPath.back()) + ": expected an object, got " +
                            fields::Describe(j));
    }
    static const std::set<std::string> kKeys = {"name",  "tag",    "layer",      "position", "rotation",
                                                "scale", "active", "components", "children"};
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Fail(&node, "key \"name\": expected a non-empty string, got " + fields::Describe(*it));
      }
      const std::string& name = it->get_ref<const std::string&>();
      if (isRoot) {
        // The root takes the file's name; a different one is usually a copied file.
        if (name != node.name) Fail(&node, "key \"name\": the root is named after its file, not \"" + name + "\"");
      } else {
        // Resolve splits paths at '/', so an object with a slash in its name could not be reached.
        if (name.find('/') != std::string::npos) Fail(&node, "key \"name\": \"" + name + "\" holds a '/'");
        node.name = name;
        node.path = node.parent->path + "/" + name;
      }
    } else if (!isRoot) {
      Fail(&node, "key \"name\" is missing");
    }

    // Runs after the name is read, so the message carries the object's real path. A misspelt key
    // is reported here and not silently skipped.
    for (const auto& [key, value] : j.items()) {
      if (!kKeys.count(key)) Fail(&node, "unknown key \"" + key + "\"");
    }

    std::string why;
    if (auto it = j.find("tag"); it != j.end()) {
      std::string tag;
      if (!fields::ReadString(*it, tag, why) || tag.empty()) Fail(&node, "key \"tag\": expected a non-empty string");
      node.tag = tag;
    }
    if (auto it = j.find("layer"); it != j.end()) node.layer = ReadLayer(*it, node);
    // The last argument is the z used when just two numbers are given: [3, 4] becomes (3, 4, 0).
    // For scale it is 1, so [2, 3] becomes (2, 3, 1) and depth is not flattened to nothing.
    if (auto it = j.find("position"); it != j.end()) node.position = ReadPoint(*it, node, "position", 0.0f);
    if (auto it = j.find("rotation"); it != j.end()) {
      if (it->is_number()) {
        float z = 0.0f;
        fields::ReadFloat(*it, z, why);
        node.rotation = glm::vec3(0.0f, 0.0f, z);
      } else {
        node.rotation = ReadPoint(*it, node, "rotation", 0.0f);
      }
    }
    if (auto it = j.find("scale"); it != j.end()) {
      // A lone number scales all three axes: 2 becomes (2, 2, 2).
      if (it->is_number()) {
        float s = 1.0f;
        if (!fields::ReadFloat(*it, s, why)) Fail(&node, "key \"scale\": " + why);
        node.scale = glm::vec3(s);
      } else {
        node.scale = ReadPoint(*it, node, "scale", 1.0f);
      }
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!fields::ReadBool(*it, node.active, why)) Fail(&node, "key \"active\": " + why);
    }
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) Fail(&node, "key \"components\": expected a list, got " + fields::Describe(*it));
      // Just the type and the enabled flag are read at this point; the fields wait for the second
      // pass.
      for (size_t i = 0; i < it->size(); ++i) node.components.push_back(ReadComponentHeader((*it)[i], node, i));
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) Fail(&node, "key \"children\": expected a list, got " + fields::Describe(*it));
      for (size_t i = 0; i < it->size(); ++i) {
        auto child = std::make_unique<DocNode>();
        child->parent = &node;
        child->indexPath = node.indexPath;
        child->indexPath.push_back(static_cast<int>(i));
        child->path = node.path + "/#" + std::to_string(i);  // until its name is known
        ReadObject((*it)[i], *child, false);
        // Moving the unique_ptr does not move the node itself, so the parent pointers its own
        // children took while being read stay valid.
        node.children.push_back(std::move(child));
      }
    }
  }

  // Accepts a name known to the registry or a whole number. Either way the result lies in 0-31,
  // and a name that maps outside that range counts as unknown.
  int ReadLayer(const json& j, const DocNode& node) {
    if (j.is_string()) {
      const int layer = registry_.LayerFromName(j.get_ref<const std::string&>());
      if (layer < 0 || layer > 31) Fail(&node, "key \"layer\": unknown layer name " + fields::Describe(j));
      return layer;
    }
    int layer = 0;
    std::string why;
    if (!fields::ReadInt(j, layer, why)) Fail(&node, "key \"layer\": expected a layer name or number, got " + fields::Describe(j));
    if (layer < 0 || layer > 31) Fail(&node, "key \"layer\": " + std::to_string(layer) + " is outside 0-31");
    return layer;
  }

  // A list of exactly two numbers takes its z from defaultZ, and anything else has to read as
  // three. The helpers' own reason is dropped in favour of one message that shows both accepted
  // forms.
  glm::vec3 ReadPoint(const json& j, const DocNode& node, const char* key, float defaultZ) {
    std::string why;
    if (j.is_array() && j.size() == 2) {
      glm::vec2 v;
      if (fields::ReadVec2(j, v, why)) return glm::vec3(v, defaultZ);
    } else {
      glm::vec3 v;
      if (fields::ReadVec3(j, v, why)) return v;
    }
    Fail(&node, std::string("key \"") + key + "\": expected [x, y] or [x, y, z], got " + fields::Describe(j));
  }

  // The type is looked up in this first pass because Resolve reports what the target's components
  // provide, and that target may be an object whose fields are not read yet.
  DocComponent ReadComponentHeader(const json& j, DocNode& node, size_t index) {
    const std::string where = "components item " + std::to_string(index);
    if (!j.is_object()) Fail(&node, where + ": expected an object, got " + fields::Describe(j));
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) Fail(&node, where + ": key \"type\" is missing");
    DocComponent c;
    c.type = registry_.Find(type->get_ref<const std::string&>());
    if (!c.type) Fail(&node, "component \"" + type->get<std::string>() + "\": unknown component type");
    if (auto it = j.find("enabled"); it != j.end()) {
      std::string why;
      if (!fields::ReadBool(*it, c.enabled, why)) Fail(&node, "component \"" + c.type->name() + "\": key \"enabled\": " + why);
    }
    // Points into the JSON document, which is still alive during Read. ReadFields clears it once
    // the fields are copied.
    c.settings = &j;
    return c;
  }

  void ReadComponentsRecursively(DocNode& node) {
    for (DocComponent& c : node.components) ReadFields(node, c);
    for (auto& child : node.children) ReadComponentsRecursively(*child);
  }

  // Given to the field readers so that they can look up objects. Paths start from the object that
  // holds the component, not from the root. It keeps references and lives just for one ReadFields
  // call.
  class Context final : public FieldReadContext {
   public:
    Context(const Reader& reader, const DocNode& from) : reader_(reader), from_(from) {}
    std::optional<ObjectTarget> FindObject(std::string_view path, std::string& error) const override {
      return reader_.Resolve(from_, path, error);
    }
    std::string TypeName(std::type_index type) const override { return reader_.registry_.TypeName(type); }

   private:
    const Reader& reader_;
    const DocNode& from_;
  };

  // Each key must match a field of the component's type, or the document is refused. Values are
  // parsed now and applied when the template is built.
  void ReadFields(DocNode& node, DocComponent& c) {
    Context ctx(*this, node);
    for (const auto& [key, value] : c.settings->items()) {
      if (fields::IsReservedComponentKey(key)) continue;
      const FieldEntry* entry = c.type->FindField(key);
      if (!entry) Fail(&node, "field \"" + key + "\": " + c.type->name() + " has no such field");
      ParsedField parsed;
      std::string why;
      bool ok = false;
      try {
        // A JSON exception thrown by a field's reader is turned into an ordinary field error here.
        // Left to the outer handler, the message would name the file but not the object or the
        // field.
        ok = entry->read(value, ctx, parsed, why);
      } catch (const json::exception& e) {
        why = CleanJsonMessage(e.what());
      }
      if (!ok) Fail(&node, "field \"" + key + "\": " + why);
      c.values.push_back(std::move(parsed));
    }
    for (const FieldEntry& entry : c.type->fields()) {
      // A default is kept just for fields whose key is absent. A key that is present, even with
      // null, goes to its reader above.
      if (entry.applyDefault && !c.settings->contains(entry.info.name)) c.defaults.push_back(entry.applyDefault);
    }
    // The node tree is kept by the Template while the JSON is destroyed when parsing returns, so
    // the pointer must not stay behind.
    c.settings = nullptr;
  }

  // Walks the DocNode tree one path part at a time. From "Level_001/Ramp", the path "../Door" goes
  // up to Level_001 and then down to its child Door. On failure it returns nothing and sets error.
  std::optional<ObjectTarget> Resolve(const DocNode& from, std::string_view path, std::string& error) const {
    if (path.empty()) {
      error = "expected an object path, got \"\"";
      return std::nullopt;
    }
    const DocNode* at = &from;
    std::string_view rest = path;
    // A leading slash starts at the root without naming it, so "/Ramp" is the root's child Ramp
    // and "/" alone is the root.
    if (rest.front() == '/') {
      while (at->parent) at = at->parent;
      rest.remove_prefix(1);
    }
    while (!rest.empty()) {
      const size_t slash = rest.find('/');
      const std::string_view part = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      // Empty parts are skipped, so "a//b" and "a/b/" reach the same object as "a/b".
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!at->parent) {
          error = "path \"" + std::string(path) + "\" leads out of the document";
          return std::nullopt;
        }
        at = at->parent;
        continue;
      }
      const DocNode* next = nullptr;
      // Siblings may share a name as long as no path goes through it. The loop does not stop at
      // the first match, so an ambiguous path is refused with the number of candidates.
      int matches = 0;
      for (const auto& child : at->children) {
        if (child->name == part) {
          next = child.get();
          ++matches;
        }
      }
      if (matches == 0) {
        error = "path \"" + std::string(path) + "\": no object \"" + std::string(part) + "\" under \"" + at->path + "\"";
        return std::nullopt;
      }
      if (matches > 1) {
        error = "path \"" + std::string(path) + "\": " + std::to_string(matches) + " objects named \"" +
                std::string(part) + "\" under \"" + at->path + "\"";
        return std::nullopt;
      }
      at = next;
    }
    ObjectTarget target;
    // The target is given by position and not by pointer, because the GameObjects do not exist
    // yet. TreeContext follows the same positions in the built tree.
    target.indexPath = at->indexPath;
    target.path = at->path;
    for (const DocComponent& c : at->components) {
      target.provides.insert(target.provides.end(), c.type->provides().begin(), c.type->provides().end());
    }
    return target;
  }

  std::string file_;
  const ComponentRegistry& registry_;
};

// Finds the built GameObject for a position taken from the document. {1, 0} is the first child of
// the root's second child, and an empty list is the root itself. A position that does not exist
// gives null.
class TreeContext final : public FieldBuildContext {
 public:
  explicit TreeContext(GameObject& root) : root_(root) {}
  GameObject* ObjectAt(const std::vector<int>& indexPath) const override {
    GameObject* at = &root_;
    for (int i : indexPath) {
      if (i < 0 || static_cast<size_t>(i) >= at->children().size()) return nullptr;
      at = at->children()[static_cast<size_t>(i)].get();
    }
    return at;
  }

 private:
  GameObject& root_;
};

// A component whose reference fields are still to be set. The component pointer leads into the
// DocNode tree, which does not change while building.
struct PendingRefs {
  void* object;
  const DocComponent* component;
};

// Creates the whole tree without components. Children are made in document order under a root that
// is expected to start with none, so that child i of a node is also child i of its GameObject.
void BuildObjects(const DocNode& node, GameObject& go) {
  if (node.tag) go.tag = *node.tag;
  if (node.layer) go.SetLayer(*node.layer);
  Transform& t = go.transform();
  if (node.position) t.SetLocalPosition(*node.position);
  if (node.rotation) t.SetLocalEulerAngles(*node.rotation);
  if (node.scale) t.SetLocalScale(*node.scale);
  for (const auto& child : node.children) BuildObjects(*child, *GameObject::Create(child->name, &t));
  // Runs before BuildComponents, so the components of an inactive object are added to one that is
  // already inactive.
  if (!node.active) go.SetActive(false);
}

// Walks the document and the built tree side by side, matching children by position. Defaults and
// plain values are set as soon as a component is added, while fields marked as references are left
// for Build.
void BuildComponents(const DocNode& node, GameObject& go, std::vector<PendingRefs>& refs, const TreeContext& ctx) {
  for (const DocComponent& c : node.components) {
    auto [component, object] = c.type->AddTo(go);
    for (const auto& d : c.defaults) d(object);
    for (const ParsedField& f : c.values) {
      if (!f.reference) f.apply(object, ctx);
    }
    // Switched off only after its defaults and plain values are in place.
    if (!c.enabled) component->SetEnabled(false);
    refs.push_back({object, &c});
  }
  for (size_t i = 0; i < node.children.size(); ++i) BuildComponents(*node.children[i], *go.children()[i], refs, ctx);
}

// Three steps in a fixed order: objects, then components with plain values, then references. If
// Ramp has a field that points to Door, which comes later, neither Door nor its components exist
// while Ramp's are being added. By the last step everything does.
void Build(const DocNode& root, GameObject& go) {
  BuildObjects(root, go);
  TreeContext ctx(go);
  std::vector<PendingRefs> refs;
  BuildComponents(root, go, refs, ctx);
  for (const PendingRefs& p : refs) {
    for (const ParsedField& f : p.component->values) {
      if (f.reference) f.apply(p.object, ctx);
    }
  }
}

// Where a problem of the raw text sits, named the way the reader names its objects:
// `object "Level_001/Ramp/Spring": field "points" item 1`. Objects are followed down their
// "children" lists by name (by index while the name is not read yet).
std::string DocumentPlace(const std::string& rootName, const JsonTextError& problem) {
  const std::vector<JsonFrame>& w = problem.where;
  // Without an object at the top there is no root to name, so the plain JSON position is used.
  if (w.empty() || !w[0].object) return DescribeJsonPlace(problem);
  std::string path = rootName;
  size_t i = 0;
  // Going down one child takes two frames: the "children" list with its index, then the child
  // object. Take the frames children, item 1, Ramp's components, item 0, points, item 1. The loop
  // moves from the root to Ramp, the branch below picks the field "points", and the last frame
  // adds "item 1", all under "Level_001/Ramp".
  while (i + 2 < w.size() && w[i].key == "children" && !w[i + 1].object && w[i + 2].object) {
    const JsonFrame& child = w[i + 2];
    path += "/" + (child.name.empty() ? "#" + std::to_string(w[i + 1].index) : child.name);
    i += 2;
  }
  std::string rest;
  size_t next = i + 1;
  // Inside a component entry the key is called a field, as ReadFields does, and the component's
  // index is left out. Elsewhere it is a key of the object itself.
  if (i + 2 < w.size() && w[i].key == "components" && !w[i + 1].object && w[i + 2].object) {
    rest = "field \"" + w[i + 2].key + "\"";
    next = i + 3;
  } else {
    rest = "key \"" + w[i].key + "\"";
  }
  for (size_t k = next; k < w.size(); ++k) {
    // Past the first list of a nesting error there is only more nesting.
    if (!w[k].object && problem.kind == JsonTextError::Kind::Nesting) break;
    rest += w[k].object ? " \"" + w[k].key + "\"" : " item " + std::to_string(w[k].index);
  }
  return "object \"" + path + "\": " + rest;
}

// The resource paths now being parsed, innermost last. It is one list for all loads, so a load
// started while another is being parsed sees the outer ones.
std::vector<std::string>& LoadingStack() {
  static std::vector<std::string> stack;
  return stack;
}

}  // namespace

// Returns null with error set when the document is refused; on success error is empty.
std::shared_ptr<Template> ParseTemplateDocument(std::string_view resourcePath, std::string_view jsonText,
                                                const ComponentRegistry& registry, std::string& error) {
  error.clear();
  json doc;
  JsonTextOptions options;
  options.refuseDuplicateKeys = true;
  JsonTextError problem;
  if (!ParseJsonText(jsonText, options, doc, problem)) {
    error = std::string(resourcePath) + ": ";
    // Syntax errors carry their line and column, and a repeated key says which it is.
    if (problem.kind != JsonTextError::Kind::Syntax && problem.kind != JsonTextError::Kind::Duplicate) {
      const std::string place = DocumentPlace(LastElement(resourcePath), problem);
      if (!place.empty()) error += place + ": ";
    }
    error = PrintableText(error + problem.message);
    return nullptr;
  }
  std::shared_ptr<const DocNode> root;
  try {
    Reader reader(resourcePath, registry);
    root = reader.Read(doc);
  } catch (const DocumentError& e) {
    error = PrintableText(e.message);
    return nullptr;
  } catch (const json::exception& e) {
    // The reader checks every value's type before taking it; this is the last line of defence.
    error = PrintableText(std::string(resourcePath) + ": " + CleanJsonMessage(e.what()));
    return nullptr;
  }
  // The function shares ownership of the node tree, so the tree lives as long as the Template can
  // build. Build only reads it, which lets the same Template build any number of objects.
  return std::make_shared<Template>(LastElement(resourcePath), [root](GameObject& go) { Build(*root, go); });
}

// Null has two meanings here: with an empty error there is no such document, and with a message
// the document exists but could not be used. The registered loader depends on the difference.
std::shared_ptr<Template> LoadTemplateDocument(std::string_view resourcePath, const ComponentRegistry& registry,
                                               std::string& error) {
  error.clear();
  if (!Resources::Exists(resourcePath, {".json"})) return nullptr;
  std::string text;
  if (!Resources::ReadFile(resourcePath, {".json"}, text)) {
    const std::string file = Resources::FindFile(resourcePath, {".json"});
    error = std::string(resourcePath) + ": cannot read " + (file.empty() ? std::string("its bundle entry") : file);
    return nullptr;
  }

  // A document that names itself (directly or through others) would load forever.
  auto& stack = LoadingStack();
  const std::string path(resourcePath);
  for (const std::string& p : stack) {
    if (p == path) {
      error = path + ": the template refers back to itself";
      return nullptr;
    }
  }
  // The path is on the stack just while its document is parsed, when reading a field may load
  // another template. If A refers to B and B to A, the stack holds A and B when A is asked for
  // again, and that load fails. Once popped, a template may be loaded again, so two fields can
  // name the same one.
  stack.push_back(path);
  auto templ = ParseTemplateDocument(resourcePath, text, registry, error);
  stack.pop_back();
  return templ;
}

// The loader keeps a reference to the registry, which must therefore outlive its use by Resources.
// A missing document gives null without a log line, while a broken one is logged.
void RegisterTemplateDocumentLoader(const ComponentRegistry& registry) {
  Resources::RegisterLoader<Template>([&registry](const std::string& path) -> std::shared_ptr<Asset> {
    std::string error;
    auto templ = LoadTemplateDocument(path, registry, error);
    if (!templ && !error.empty()) Log::Error(error);
    return templ;
  });
}

}  // namespace engine
