/*
 * Checks that JSON objects are read into struct members through field lists, and that component
 * types can be registered, looked up and added to game objects. The field tests build a list, pass
 * it to ReadFields with a document and a record, then compare the record and the error text with
 * what is expected. The type tests give each case its own ComponentRegistry, so names registered
 * in one are not seen in another. Resources is reached through static calls, so the asset test
 * resets it at both ends.
 */
#include "engine/platform/component_registry.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

enum class Mode { Push, Pull, Hold };

// Plain settings record: the same field lists describe assets as well as components.
struct Tuning {
  // These starting values differ from the defaults registered in TuningFields for count (0 against
  // 3), label (empty against "none") and mode (Push against Pull). That difference lets a test
  // tell an applied default from an untouched member.
  bool on = false;
  int count = 0;
  float force = 0.0f;
  std::string label;
  glm::vec2 offset{0.0f};
  glm::vec3 axis{0.0f};
  glm::vec4 tint{1.0f};
  Mode mode = Mode::Push;
  std::vector<glm::vec2> points;
  std::vector<int> steps;
  int clamped = 0;
};

// Builds the list by chaining calls, each naming a JSON key and the member it fills. A trailing
// argument on count, label and mode is the default for a document that leaves the key out; the
// other fields have none. "clamped" is written through a function instead of a member pointer, so
// a value of -4 is stored as max(0, -4) = 0.
FieldList<Tuning> TuningFields() {
  FieldList<Tuning> f;
  f.Field("on", &Tuning::on)
      .Field("count", &Tuning::count, 3)
      .Field("force", &Tuning::force)
      .Field("label", &Tuning::label, "none")
      .Field("offset", &Tuning::offset)
      .Field("axis", &Tuning::axis)
      .Field("tint", &Tuning::tint)
      .Enum("mode", &Tuning::mode, {{"Push", Mode::Push}, {"Pull", Mode::Pull}, {"Hold", Mode::Hold}}, Mode::Pull)
      .Field("points", &Tuning::points)
      .Field("steps", &Tuning::steps)
      .Property<int>("clamped", [](Tuning& t, int v) { t.clamped = std::max(0, v); });
  return f;
}

TEST(ComponentRegistryFields, ValuesOfEveryKindAreConverted) {
  const auto fields = TuningFields();
  Tuning t;
  std::string error;
  // Asserts, so the checks below only run on a record that was filled.
  ASSERT_TRUE(ReadFields(fields,
                         json::parse(R"({"on": true, "count": -7, "force": 2.5, "label": "spring",
                                        "offset": [1, 2], "axis": [0, 0.5, -1], "tint": "#FF800040",
                                        "mode": "Hold", "points": [[0, 0], [3, 1.5]], "steps": [1, 2, 3],
                                        "clamped": -4})"),
                         t, error))
      << error;
  EXPECT_TRUE(t.on);
  EXPECT_EQ(t.count, -7);
  EXPECT_FLOAT_EQ(t.force, 2.5f);
  EXPECT_EQ(t.label, "spring");
  EXPECT_EQ(t.offset, glm::vec2(1, 2));
  EXPECT_EQ(t.axis, glm::vec3(0, 0.5f, -1));
  EXPECT_NEAR(t.tint.r, 1.0f, 1e-6);
  // The colour string is read as red, green, blue, alpha in hex pairs: 0x80 is 128, giving
  // 128/255, and the last pair 0x40 is 64, giving 64/255.
  EXPECT_NEAR(t.tint.g, 128.0f / 255.0f, 1e-6);
  EXPECT_NEAR(t.tint.b, 0.0f, 1e-6);
  EXPECT_NEAR(t.tint.a, 64.0f / 255.0f, 1e-6);
  EXPECT_EQ(t.mode, Mode::Hold);
  ASSERT_EQ(t.points.size(), 2u);
  EXPECT_EQ(t.points[1], glm::vec2(3, 1.5f));
  EXPECT_EQ(t.steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.clamped, 0);  // went through the setter
}

// An empty object is a valid document. Reading it still writes to the record: count goes from 0 to
// its default 3, while force keeps the 9.0 set beforehand because no default was registered for
// it.
TEST(ComponentRegistryFields, LeftOutFieldsTakeTheRegisteredDefaultOnly) {
  const auto fields = TuningFields();
  Tuning t;
  t.force = 9.0f;  // no registered default: stays as the class made it
  std::string error;
  ASSERT_TRUE(ReadFields(fields, json::object(), t, error)) << error;
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.label, "none");
  EXPECT_EQ(t.mode, Mode::Pull);
  EXPECT_FLOAT_EQ(t.force, 9.0f);
}

// A failed read must leave the record exactly as it was constructed. Reading therefore cannot
// store values one by one as it goes; all of the document has to be accepted first.
TEST(ComponentRegistryFields, WrongValuesNameTheFieldAndWriteNothing) {
  const auto fields = TuningFields();
  struct Case {
    const char* doc;
    // Searched for inside the error, not compared whole, so an entry may hold just the start of a
    // longer message, as the two colour cases do.
    const char* message;
  };
  // Conversions are strict: true is no number, 1 is no boolean and 2.5 is not cut to 2. 3000000000
  // is a whole number but exceeds the 2147483647 a 32-bit int can hold. Positions and item numbers
  // count from 0, so "item 1" is the second point.
  const Case cases[] = {
      {R"({"force": "strong"})", "field \"force\": expected a number, got \"strong\""},
      {R"({"force": true})", "field \"force\": expected a number, got true"},
      {R"({"count": 2.5})", "field \"count\": expected a whole number, got 2.5"},
      {R"({"count": 3000000000})", "field \"count\": number 3000000000 is too large"},
      {R"({"on": 1})", "field \"on\": expected true or false, got 1"},
      {R"({"label": 5})", "field \"label\": expected a string, got 5"},
      {R"({"offset": [1, 2, 3]})", "field \"offset\": expected [x, y], got a list"},
      {R"({"axis": [1, "a", 3]})", "field \"axis\": expected [x, y, z], got \"a\" at position 1"},
      {R"({"tint": "#GG0000"})", "field \"tint\": expected a colour"},
      {R"({"tint": [1, 2, 0]})", "field \"tint\": expected a colour"},
      {R"({"mode": "Shove"})", "field \"mode\": expected one of \"Push\", \"Pull\", \"Hold\", got \"Shove\""},
      {R"({"points": [[0, 0], [1]]})", "field \"points\": item 1: expected [x, y], got a list"},
      {R"({"points": {"x": 1}})", "field \"points\": expected a list, got an object"},
      {R"({"forse": 1})", "field \"forse\": no such field"},
  };
  for (const Case& c : cases) {
    Tuning t;
    std::string error;
    // A good field before the bad one must not be written either.
    json doc = json::parse(c.doc);
    // None of the documents above has "steps", so a valid list is added to them all; finding it in
    // the record later would reveal a partial write.
    if (!doc.contains("steps")) doc["steps"] = json::array({1, 2});
    EXPECT_FALSE(ReadFields(fields, doc, t, error)) << c.doc;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.doc << " gave: " << error;
    EXPECT_TRUE(t.steps.empty()) << c.doc;
    EXPECT_EQ(t.count, 0) << c.doc;  // nor the defaults
  }
}

TEST(ComponentRegistryFields, DescriptionCarriesKindsNamesAndDefaults) {
  const auto fields = TuningFields();
  // Find returns null for an unregistered name, as the last check shows, so dereferencing it here
  // relies on TuningFields registering these names.
  const FieldInfo& count = fields.Find("count")->info;
  EXPECT_EQ(count.kind, FieldKind::Int);
  EXPECT_EQ(count.defaultValue, json(3));
  const FieldInfo& mode = fields.Find("mode")->info;
  EXPECT_EQ(mode.kind, FieldKind::Enum);
  EXPECT_EQ(mode.enumNames, (std::vector<std::string>{"Push", "Pull", "Hold"}));
  // An enum default is described by its registered name and not by its number, in the same form a
  // document would use.
  EXPECT_EQ(mode.defaultValue, json("Pull"));
  const FieldInfo& points = fields.Find("points")->info;
  EXPECT_EQ(points.kind, FieldKind::List);
  EXPECT_EQ(points.elementKind, FieldKind::Vec2);
  // With no default registered, the description holds JSON null.
  EXPECT_TRUE(points.defaultValue.is_null());
  EXPECT_STREQ(FieldKindName(fields.Find("tint")->info.kind), "color");
  EXPECT_EQ(fields.Find("nothing"), nullptr);
}

// A GameObject pointer can be registered and described as an ObjectRef, but plain ReadFields has
// no document in which to look up "Child", so reading it fails with an error.
TEST(ComponentRegistryFields, ReferencesAreRefusedOutsideDocuments) {
  struct Holder {
    GameObject* target = nullptr;
  };
  FieldList<Holder> f;
  f.Field("target", &Holder::target);
  EXPECT_EQ(f.Find("target")->info.kind, FieldKind::ObjectRef);
  EXPECT_EQ(f.Find("target")->info.targetType, "GameObject");
  Holder h;
  std::string error;
  EXPECT_FALSE(ReadFields(f, json::parse(R"({"target": "Child"})"), h, error));
  EXPECT_NE(error.find("field \"target\": object references are not allowed here"), std::string::npos) << error;
}

TEST(ComponentRegistryFields, AssetsAreLoadedByPathAndMissingOnesAreErrors) {
  Resources::Reset();
  // The builder does nothing, since only the path needs to resolve.
  Resources::RegisterTemplate("Prefabs/Cell", [](GameObject&) {});
  struct Holder {
    TemplatePtr cell;
    std::vector<TemplatePtr> cells;
  };
  FieldList<Holder> f;
  f.Field("cell", &Holder::cell).Field("cells", &Holder::cells);
  // A vector of template pointers is a list whose element kind is Asset, so its items follow the
  // same loading rule as the single "cell" field.
  EXPECT_EQ(f.Find("cells")->info.elementKind, FieldKind::Asset);
  EXPECT_EQ(f.Find("cell")->info.targetType, "engine::Template");

  Holder h;
  std::string error;
  ASSERT_TRUE(ReadFields(f, json::parse(R"({"cell": "Prefabs/Cell", "cells": ["Prefabs/Cell", null]})"), h, error))
      << error;
  EXPECT_EQ(h.cell, Resources::Load<Template>("Prefabs/Cell"));
  // The null item is accepted and keeps its place as a null pointer, so the list still has two
  // entries.
  ASSERT_EQ(h.cells.size(), 2u);
  EXPECT_EQ(h.cells[1], nullptr);

  ScopedLogCapture cap;
  Holder bad;
  // The first item resolves and the second does not. One missing asset fails the whole list, which
  // stays empty.
  EXPECT_FALSE(ReadFields(f, json::parse(R"({"cells": ["Prefabs/Cell", "Prefabs/Gone"]})"), bad, error));
  EXPECT_NE(error.find("field \"cells\": item 1: no engine::Template at resource path \"Prefabs/Gone\""),
            std::string::npos)
      << error;
  EXPECT_TRUE(bad.cells.empty());
  Resources::Reset();
}

class Pad : public Component {
 public:
  float power = 1.0f;
};
// Inherits power from Pad, so the tests can register a base class member on a derived type.
class BoostPad : public Pad {
 public:
  int charges = 2;
};

TEST(ComponentRegistryTypes, RegisteredTypesAreFoundByNameAndTypeAndCreateInstances) {
  ComponentRegistry reg;
  // Implements<Pad> adds Pad to the types this component provides; it does not register Pad
  // itself, as the TypeName check on Pad below shows.
  reg.Register<BoostPad>("BoostPad").Field("charges", &BoostPad::charges).Field("power", &BoostPad::power).Implements<Pad>();
  const ComponentType* t = reg.Find("BoostPad");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(reg.FindByType(typeid(BoostPad)), t);
  // Lookup by name is case-sensitive.
  EXPECT_EQ(reg.Find("Boostpad"), nullptr);
  EXPECT_EQ(reg.TypeName(typeid(BoostPad)), "BoostPad");
  // Pad has no registered name here, so the readable C++ type name is returned instead.
  EXPECT_EQ(reg.TypeName(typeid(Pad)), "(anonymous namespace)::Pad");
  ASSERT_EQ(t->fields().size(), 2u);
  // Fields keep the order in which they were registered.
  EXPECT_EQ(t->fields()[0].info.name, "charges");
  const auto& provides = t->provides();
  EXPECT_NE(std::find(provides.begin(), provides.end(), std::type_index(typeid(Pad))), provides.end());

  Runtime rt;
  GameObject* go = GameObject::Create("Pad");
  auto [component, object] = t->AddTo(*go);
  EXPECT_EQ(go->GetComponent<BoostPad>(), component);
  // The second value from AddTo is an untyped pointer, and it must equal the address of the
  // BoostPad object itself.
  EXPECT_EQ(static_cast<void*>(go->GetComponent<BoostPad>()), object);
}

// Of the four fields, "type" and "enabled" are reserved and the second "charges" is a repeat, so
// three are refused and one stays. Refusals are logged and the chain goes on, which is why the log
// capture is set up before Register.
TEST(ComponentRegistryTypes, ReservedAndRepeatedFieldNamesAreRefused) {
  ComponentRegistry reg;
  ScopedLogCapture cap;
  reg.Register<BoostPad>("BoostPad")
      .Field("type", &BoostPad::charges)
      .Field("enabled", &BoostPad::charges)
      .Field("charges", &BoostPad::charges)
      .Field("charges", &BoostPad::power);
  EXPECT_EQ(cap->Count("is reserved or already used"), 3);
  ASSERT_EQ(reg.Find("BoostPad")->fields().size(), 1u);
  // Kind Int shows that the first "charges" won, because the repeat pointed at the float power.
  EXPECT_EQ(reg.Find("BoostPad")->fields()[0].info.kind, FieldKind::Int);
}

// The newer registration takes over the name and the type list still has one entry, yet a pointer
// obtained earlier must stay valid. Freeing the old description on replacement would leave such
// holders dangling.
TEST(ComponentRegistryTypes, RegisteringAgainReplacesAndKeepsTheOldDescriptionAlive) {
  ComponentRegistry reg;
  reg.Register<BoostPad>("Pad").Field("charges", &BoostPad::charges);
  const ComponentType* old = reg.Find("Pad");
  ScopedLogCapture cap;
  reg.Register<Pad>("Pad").Field("power", &Pad::power);
  EXPECT_TRUE(cap->Contains("component type \"Pad\" registered again"));
  EXPECT_NE(reg.Find("Pad"), old);
  EXPECT_EQ(old->name(), "Pad");  // still readable by templates made before
  EXPECT_EQ(reg.Find("Pad")->fields()[0].info.name, "power");
  EXPECT_EQ(reg.Types().size(), 1u);
}

// With no table installed a lookup gives -1, the same answer as for a name the table does not
// know.
TEST(ComponentRegistryTypes, LayerNamesComeFromTheInstalledTable) {
  ComponentRegistry reg;
  EXPECT_EQ(reg.LayerFromName("Ground"), -1);
  reg.SetLayerNames([](std::string_view n) { return n == "Ground" ? 14 : -1; });
  EXPECT_EQ(reg.LayerFromName("Ground"), 14);
  EXPECT_EQ(reg.LayerFromName("Grond"), -1);
}

}  // namespace
