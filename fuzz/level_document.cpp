// Level documents through ParseTemplateDocument with the game's own component registry,
// as RegisterContent fills it. A document that parses must be JSON the library agrees
// with, must build, and the built tree must be the one the document describes; then the
// game runs it for a few frames, so components meet the values they were given.

#include "content/register_content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"
#include "engine/platform/template_document.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <typeindex>

namespace {

using nlohmann::json;

// A level number no shipped file takes, so documents naming it find nothing.
constexpr std::string_view kPath = "Prefabs/Level/LevelObj/Level_900";

std::string Where(const engine::GameObject& go) { return go.Path(); }

float AsFloat(const json& j) { return static_cast<float>(j.get<double>()); }

void CheckPoint(const json& j, const glm::vec3& got, float defaultZ, const std::string& what, const std::string& text) {
  const glm::vec3 want(AsFloat(j[0]), AsFloat(j[1]), j.size() == 3 ? AsFloat(j[2]) : defaultZ);
  FUZZ_CHECK(got == want, what + " of the document and of the object differ\n" + text);
}

// The object as built against the object as written, before anything woke.
void CheckObject(const json& j, engine::GameObject& go, bool isRoot, const std::string& text) {
  const std::string at = Where(go);
  if (!isRoot) FUZZ_CHECK(go.name == j["name"].get<std::string>(), at + " has the wrong name\n" + text);
  if (j.contains("tag")) FUZZ_CHECK(go.tag == j["tag"].get<std::string>(), at + ": tag\n" + text);
  if (j.contains("layer")) {
    const json& l = j["layer"];
    const int want = l.is_string() ? engine::LayerMask::NameToLayer(l.get<std::string>()) : static_cast<int>(l.get<double>());
    FUZZ_CHECK(go.layer() == want, at + ": layer\n" + text);
  }
  const bool active = !j.contains("active") || j["active"].get<bool>();
  FUZZ_CHECK(go.activeSelf() == active, at + ": active flag\n" + text);
  const engine::Transform& t = go.transform();
  if (j.contains("position")) CheckPoint(j["position"], t.localPosition(), 0.0f, at + ": position", text);
  if (j.contains("scale")) {
    if (j["scale"].is_number()) {
      FUZZ_CHECK(t.localScale() == glm::vec3(AsFloat(j["scale"])), at + ": scale\n" + text);
    } else {
      CheckPoint(j["scale"], t.localScale(), 1.0f, at + ": scale", text);
    }
  }

  // Each component the document lists is on the object, in the document's order among
  // the registered types, with its enabled flag.
  if (j.contains("components")) {
    std::vector<const engine::Component*> seen;
    for (const auto& c : go.components()) seen.push_back(c.get());
    size_t from = 0;
    for (const json& c : j["components"]) {
      const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(c["type"].get<std::string>());
      FUZZ_CHECK(type, at + ": a component type the reader accepted is not registered\n" + text);
      size_t k = from;
      auto typeOf = [](const engine::Component* component) { return std::type_index(typeid(*component)); };
      while (k < seen.size() && typeOf(seen[k]) != type->type()) ++k;
      FUZZ_CHECK(k < seen.size(), at + ": component " + type->name() + " is missing\n" + text);
      const bool enabled = !c.contains("enabled") || c["enabled"].get<bool>();
      FUZZ_CHECK(seen[k]->enabled() == enabled, at + ": component " + type->name() + " enabled flag\n" + text);
      from = k + 1;
    }
  }

  const size_t want = j.contains("children") ? j["children"].size() : 0;
  FUZZ_CHECK(go.children().size() == want, at + ": " + std::to_string(go.children().size()) + " children built, " +
                                                std::to_string(want) + " written\n" + text);
  for (size_t i = 0; i < want; ++i) CheckObject(j["children"][i], *go.children()[i], false, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  engine::Resources::SetRoot(RAMPLINE_FUZZ_RESOURCES_DIR);
  RegisterContent();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto templ = engine::ParseTemplateDocument(kPath, text, engine::ComponentRegistry::Global(), error);
  const json alone = fuzz::ParseAlone(text, /*comments=*/true);
  if (!templ) {
    fuzz::Note("refused: " + error);
    FUZZ_CHECK(error.rfind(std::string(kPath) + ": ", 0) == 0, "refused without naming the file: " + error);
    // Every error is one readable line, whatever the input quoted into it.
    FUZZ_CHECK(fuzz::OneLine(error), error);
    return 0;
  }
  const std::string shown = fuzz::Shown(text);
  FUZZ_CHECK(error.empty(), error);
  FUZZ_CHECK(alone.is_object(), "a template from text the JSON library refuses\n" + shown);
  FUZZ_CHECK(fuzz::NestingOf(alone) <= engine::kMaxJsonNesting, "a template from a document nested too deeply\n" + shown);

  engine::Runtime rt;
  {
    // Held open so the tree is compared before any component wakes and adds its own parts.
    engine::Runtime::ConstructionScope scope(rt);
    engine::GameObject* root = rt.Instantiate(*templ);
    FUZZ_CHECK(root, "a parsed document built nothing\n" + shown);
    FUZZ_CHECK(root->name == "Level_900(Clone)", root->name);
    CheckObject(alone, *root, true, shown);
    fuzz::Note("built " + root->name);
  }
  // A few frames of the game: Awake, Start, physics steps and updates with these values.
  for (int i = 0; i < 3; ++i) rt.Tick(1.0 / 60.0);
  return 0;
}
