/*
 * Checks the reader that turns a JSON document into a Template, first directly through
 * ParseTemplateDocument and then as a loader behind Resources. A registry filled by the fixture
 * tells the reader which component types, fields, defaults and layer names exist. Good documents
 * are instantiated in a Runtime and the resulting objects inspected; bad ones must give a null
 * template and a message that leads to the faulty spot. The error tests are tables of a document
 * and its expected message, so a change of wording in the reader has to be matched here.
 */
#include "engine/platform/template_document.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A second component type with a single number. Placed beside Spring on one object, it shows that
// components are read independently and that one can start disabled.
class Hinge : public Component {
 public:
  float limit = 0.0f;
};

// Gathers the kinds of field the registry has to bind: numbers, an enum, a list of points,
// references to objects, transforms and components, a list of references, and another template.
class Spring : public Component {
 public:
  enum class Axis { X, Y };
  float forceMagnitude = 1.0f;
  // Starts at 0 while the registry's default is 4, so a test can tell an applied default from an
  // untouched member.
  int count = 0;
  Axis axis = Axis::X;
  std::vector<glm::vec2> points;
  Ref<GameObject> target;
  Transform* anchor = nullptr;
  Spring* partner = nullptr;
  // Declared as the base type on purpose: the path has to find a component by what it derives
  // from, not by its exact registered type.
  Component* joint = nullptr;
  std::vector<Transform*> waypoints;
  TemplatePtr spawn;

  // What the component saw when it woke: references must already be in place.
  bool targetAtAwake = false;
  // Would stay 0 if Awake ran before the list was filled; the spring in kLevel must see 3.
  int waypointsAtAwake = 0;

 protected:
  void Awake() override {
    targetAtAwake = target.Get() != nullptr;
    waypointsAtAwake = static_cast<int>(waypoints.size());
  }
};

// Gives each test its own registry and an empty resource root. Tests that go through Resources
// must first register the document loader and write their files; the others hand text straight to
// Parse.
class TemplateDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("rampline_docs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    Resources::Reset();
    Resources::SetRoot(root.string());
    // The names given here are the keys a document uses. The extra 4 on count is the value it
    // receives when a document leaves the field out, as kLevel does.
    reg.Register<Spring>("Spring")
        .Field("forceMagnitude", &Spring::forceMagnitude)
        .Field("count", &Spring::count, 4)
        .Enum("axis", &Spring::axis, {{"X", Spring::Axis::X}, {"Y", Spring::Axis::Y}})
        .Field("points", &Spring::points)
        .Field("target", &Spring::target)
        .Field("anchor", &Spring::anchor)
        .Field("partner", &Spring::partner)
        .Field("joint", &Spring::joint)
        .Field("waypoints", &Spring::waypoints)
        .Field("spawn", &Spring::spawn)
        .Implements<Component>();
    reg.Register<Hinge>("Hinge").Field("limit", &Hinge::limit);
    // A result of -1 marks a name as unknown, which the reader reports as an error. "Ground" gives
    // 14, while the misspelt "Grond" gives -1.
    reg.SetLayerNames([](std::string_view n) { return n == "Ground" ? 14 : n == "Default" ? 0 : -1; });
  }
  void TearDown() override {
    Resources::Reset();
    fs::remove_all(root);
  }
  // Takes a resource path without its extension, as Load does, and creates the folders in between,
  // because an ofstream cannot create them.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / (path + ".json")) << text;
  }
  // The path given here shapes the results: its last segment names the root object Level_001, and
  // the full path opens the error messages. On failure the result is null and error holds the
  // reason.
  std::shared_ptr<Template> Parse(const std::string& text, std::string& error) {
    return ParseTemplateDocument("Prefabs/Level/LevelObj/Level_001", text, reg, error);
  }

  fs::path root;
  ComponentRegistry reg;
};

// Ground uses the short forms (two coordinates, one angle, one scale) and Ramp the full ones.
// Paths start at the object that holds the component: from Level_001/Ramp/Spring, "../../Ground"
// climbs to Ramp, then to the root, then enters Ground. A leading slash starts at the root.
// "/Finish/Pad" names an object further down the document, so references cannot be resolved while
// the tree is still being read.
constexpr const char* kLevel = R"({
  // comments are allowed
  "tag": "LevelObj",
  "components": [],
  "children": [
    {"name": "Ground", "layer": "Ground", "position": [0, -1], "rotation": 10, "scale": 2},
    {"name": "Ramp", "layer": 18, "position": [5, 0, 1], "rotation": [0, 0, 30], "scale": [1, 2, 1],
     "children": [
       {"name": "Spring", "tag": "Trap", "active": false,
        "components": [{"type": "Spring", "forceMagnitude": 25, "axis": "Y", "points": [[0, 0], [1, 2]],
                        "target": "../../Ground", "anchor": ".", "partner": "/Finish/Pad",
                        "joint": "/Finish/Pad", "waypoints": ["/Ground", "..", "/"]},
                       {"type": "Hinge", "enabled": false, "limit": 45}]}
     ]},
    {"name": "Finish", "children": [{"name": "Pad", "components": [{"type": "Spring"}]}]}
  ]
})";

TEST_F(TemplateDocumentTest, DocumentBuildsTheWholeTreeWithItsSettings) {
  std::string error;
  auto templ = Parse(kLevel, error);
  ASSERT_TRUE(templ) << error;
  EXPECT_EQ(templ->name, "Level_001");

  Runtime rt;
  GameObject* level = Instantiate(*templ);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, "Level_001(Clone)");
  EXPECT_EQ(level->tag, "LevelObj");
  ASSERT_EQ(level->children().size(), 3u);

  Transform* ground = level->transform().Find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->gameObject().layer(), 14);
  // The document gives two coordinates, so z falls back to 0.
  EXPECT_EQ(ground->localPosition(), glm::vec3(0, -1, 0));
  // A single number turns the object about z, the axis that matters in 2D. The comparison allows
  // for rounding in the conversion to and from Euler angles.
  EXPECT_NEAR(ground->localEulerAngles().z, 10.0f, 1e-3);
  EXPECT_EQ(ground->localScale(), glm::vec3(2));

  Transform* ramp = level->transform().Find("Ramp");
  EXPECT_EQ(ramp->gameObject().layer(), 18);
  EXPECT_EQ(ramp->localPosition(), glm::vec3(5, 0, 1));
  EXPECT_NEAR(ramp->localEulerAngles().z, 30.0f, 1e-3);
  EXPECT_EQ(ramp->localScale(), glm::vec3(1, 2, 1));
  EXPECT_EQ(level->transform().GetChild(2)->name(), "Finish");  // document order

  // Find has to reach this object even though the document makes it inactive.
  GameObject& springObj = level->transform().Find("Ramp/Spring")->gameObject();
  EXPECT_EQ(springObj.tag, "Trap");
  EXPECT_FALSE(springObj.activeSelf());
  auto* spring = springObj.GetComponent<Spring>();
  ASSERT_NE(spring, nullptr);
  EXPECT_FLOAT_EQ(spring->forceMagnitude, 25.0f);
  EXPECT_EQ(spring->count, 4);  // registered default
  EXPECT_EQ(spring->axis, Spring::Axis::Y);
  EXPECT_EQ(spring->points, (std::vector<glm::vec2>{{0, 0}, {1, 2}}));
  auto* hinge = springObj.GetComponent<Hinge>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_FALSE(hinge->enabled());
  EXPECT_FLOAT_EQ(hinge->limit, 45.0f);
  // Neither the document nor the registry gives spawn a value, so it keeps the null it was
  // constructed with.
  EXPECT_EQ(spring->spawn, nullptr);
}

TEST_F(TemplateDocumentTest, ReferencesResolveByRelativePathInEachInstanceBeforeAnyoneWakes) {
  std::string error;
  auto templ = Parse(kLevel, error);
  ASSERT_TRUE(templ) << error;
  Runtime rt;
  // Two instances of one template expose references that were resolved once and shared: pointers
  // in b would then lead into a's tree.
  GameObject* a = Instantiate(*templ);
  GameObject* b = Instantiate(*templ);
  for (GameObject* level : {a, b}) {
    GameObject& springObj = level->transform().Find("Ramp/Spring")->gameObject();
    // The document leaves this object inactive, so its Awake first runs here and records what the
    // checks below read.
    springObj.SetActive(true);  // wake it
    auto* spring = springObj.GetComponent<Spring>();
    EXPECT_EQ(spring->target.Get(), &level->transform().Find("Ground")->gameObject());
    EXPECT_EQ(spring->anchor, &springObj.transform());
    Spring* pad = level->transform().Find("Finish/Pad")->gameObject().GetComponent<Spring>();
    EXPECT_EQ(spring->partner, pad);
    EXPECT_EQ(spring->joint, pad);  // a base type reaches the first matching component
    ASSERT_EQ(spring->waypoints.size(), 3u);
    // The three forms in order: "/Ground" starts at the instance's root, ".." is the parent of the
    // object holding the component, and "/" alone is the root.
    EXPECT_EQ(spring->waypoints[0], level->transform().Find("Ground"));
    EXPECT_EQ(spring->waypoints[1], level->transform().Find("Ramp"));
    EXPECT_EQ(spring->waypoints[2], &level->transform());
    EXPECT_TRUE(spring->targetAtAwake);
    EXPECT_EQ(spring->waypointsAtAwake, 3);
    EXPECT_EQ(pad->count, 4);
  }
}

TEST_F(TemplateDocumentTest, EveryProblemIsNamedWithFileObjectAndFieldAndYieldsNoTemplate) {
  const std::string file = "Prefabs/Level/LevelObj/Level_001: ";
  // Wraps the text of one component in the smallest tree that places it at Level_001/Ramp/Spring,
  // so those rows differ in the component alone.
  auto ramp = [](const std::string& spring) {
    return R"({"children": [{"name": "Ramp", "children": [{"name": "Spring", "components": [)" + spring + "]}]}]}";
  };
  const std::vector<std::pair<std::string, std::string>> table = {
      {ramp(R"({"type": "Spring", "forceMagnitude": "strong"})"),
       file + "object \"Level_001/Ramp/Spring\": field \"forceMagnitude\": expected a number, got \"strong\""},
      {ramp(R"({"type": "Spring", "forse": 3})"),
       file + "object \"Level_001/Ramp/Spring\": field \"forse\": Spring has no such field"},
      {ramp(R"({"type": "Sprung"})"), file + "object \"Level_001/Ramp/Spring\": component \"Sprung\": unknown component type"},
      {ramp(R"({"forceMagnitude": 1})"), file + "object \"Level_001/Ramp/Spring\": components item 0: key \"type\" is missing"},
      {ramp(R"({"type": "Spring", "enabled": "yes"})"),
       file + "object \"Level_001/Ramp/Spring\": component \"Spring\": key \"enabled\": expected true or false"},
      {ramp(R"({"type": "Spring", "axis": "Z"})"),
       file + "object \"Level_001/Ramp/Spring\": field \"axis\": expected one of \"X\", \"Y\", got \"Z\""},
      {ramp(R"({"type": "Spring", "target": "../Rampe"})"),
       file + "object \"Level_001/Ramp/Spring\": field \"target\": path \"../Rampe\": no object \"Rampe\" under \"Level_001/Ramp\""},
      {ramp(R"({"type": "Spring", "target": "../../.."})"),
       file + "object \"Level_001/Ramp/Spring\": field \"target\": path \"../../..\" leads out of the document"},
      {ramp(R"({"type": "Spring", "partner": ".."})"),
       file + "object \"Level_001/Ramp/Spring\": field \"partner\": object \"Level_001/Ramp\" has no Spring"},
      {ramp(R"({"type": "Spring", "waypoints": ["/Ramp", 4]})"),
       file + "object \"Level_001/Ramp/Spring\": field \"waypoints\": item 1: expected an object path, got 4"},
      {ramp(R"({"type": "Spring", "spawn": "Prefabs/Nothing"})"),
       file + "object \"Level_001/Ramp/Spring\": field \"spawn\": no engine::Template at resource path \"Prefabs/Nothing\""},
      {R"({"children": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Spring", "target": "../A"}]}]})",
       file + "object \"Level_001/B\": field \"target\": path \"../A\": 2 objects named \"A\" under \"Level_001\""},
      {R"({"children": [{"name": "Ramp", "layer": "Grond"}]})",
       file + "object \"Level_001/Ramp\": key \"layer\": unknown layer name \"Grond\""},
      {R"({"children": [{"name": "Ramp", "layer": 32}]})", file + "object \"Level_001/Ramp\": key \"layer\": 32 is outside 0-31"},
      {R"({"children": [{"name": "Ramp", "posiiton": [0, 0]}]})", file + "object \"Level_001/Ramp\": unknown key \"posiiton\""},
      {R"({"children": [{"name": "Ramp", "position": [0]}]})",
       file + "object \"Level_001/Ramp\": key \"position\": expected [x, y] or [x, y, z], got a list"},
      {R"({"children": [{"name": "Ramp", "active": 0}]})", file + "object \"Level_001/Ramp\": key \"active\": expected true or false, got 0"},
      {R"({"children": [{"tag": "Trap"}]})", file + "object \"Level_001/#0\": key \"name\" is missing"},
      {R"({"children": [{"name": "A/B"}]})", file + "object \"Level_001/#0\": key \"name\": \"A/B\" holds a '/'"},
      {R"({"children": [3]})", file + "object \"Level_001\": children item 0: expected an object, got 3"},
      {R"({"name": "Level_002"})", file + "object \"Level_001\": key \"name\": the root is named after its file, not \"Level_002\""},
      {R"([1, 2])", file + "expected an object at the top of the document, got a list"},
      {R"({"children": [{"name": "A", "name": "B"}]})", file + "key \"name\" appears twice in one object"},
      {"{\n  \"children\": [\n    {\"name\": \"A\",}\n  ]\n}", file + "parse error at line 3, column 18"},
  };
  for (const auto& [doc, message] : table) {
    std::string error;
    EXPECT_EQ(Parse(doc, error), nullptr) << doc;
    // Compares the beginning of the error alone, because some messages go on with further detail
    // after the part that matters here. A shorter error still fails.
    EXPECT_EQ(error.substr(0, message.size()), message) << doc;
  }
}

// The JSON library refuses numbers past a double's range while it parses; the reader's
// own types refuse numbers past theirs. Either way the message points at the value.
TEST_F(TemplateDocumentTest, NumbersTooLargeForTheirTypeNameTheObjectAndField) {
  const std::string file = "Prefabs/Level/LevelObj/Level_001: ";
  // Adds the given fields after the type, so the component is already known when the bad number is
  // reached.
  auto spring = [](const std::string& fields) {
    return R"({"children": [{"name": "Ramp", "children": [{"name": "Spring", "components": [{"type": "Spring", )" +
           fields + "}]}]}]}";
  };
  const std::string spot = file + "object \"Level_001/Ramp/Spring\": ";
  // 1e400 exceeds a double. 1e39 fits a double but not a float, whose limit is about 3.4e38.
  // 4294967296 is 2 to the 32nd and -2147483649 is one below the smallest 32-bit int. Twenty nines
  // exceed 64-bit integers too, so the value is read as a double and printed as 1e+20. Nested
  // lists are located by index: "item 1 item 1" is the second coordinate of the second point.
  // Where position comes before name, the object can be called only "#0", since its name has not
  // been read yet.
  const std::vector<std::pair<std::string, std::string>> table = {
      {spring(R"("forceMagnitude": 1e400)"), spot + "field \"forceMagnitude\": number overflow parsing '1e400'"},
      {spring(R"("forceMagnitude": -1e400)"), spot + "field \"forceMagnitude\": number overflow parsing '-1e400'"},
      {spring(R"("points": [[0, 0], [1, 1E+999]])"), spot + "field \"points\" item 1 item 1: number overflow parsing"},
      {spring(R"("forceMagnitude": 1e39)"), spot + "field \"forceMagnitude\": number 1e+39 is too large"},
      {spring(R"("count": 1e30)"), spot + "field \"count\": expected a whole number, got 1e+30"},
      {spring(R"("count": 99999999999999999999)"), spot + "field \"count\": expected a whole number, got 1e+20"},
      {spring(R"("count": 4294967296)"), spot + "field \"count\": number 4294967296 is too large"},
      {spring(R"("count": -2147483649)"), spot + "field \"count\": number -2147483649 is too large"},
      {R"({"children": [{"name": "Ramp", "position": [0, 1e400]}]})",
       file + "object \"Level_001/Ramp\": key \"position\" item 1: number overflow parsing '1e400'"},
      {R"({"children": [{"position": [1e400, 0], "name": "Ramp"}]})",
       file + "object \"Level_001/#0\": key \"position\" item 0: number overflow parsing '1e400'"},
      {R"({"children": [{"name": "Ramp", "layer": 1e400}]})",
       file + "object \"Level_001/Ramp\": key \"layer\": number overflow parsing '1e400'"},
      {R"({"children": [{"name": "Ramp", "layer": 99999999999999999999}]})",
       file + "object \"Level_001/Ramp\": key \"layer\": expected a layer name or number, got 1e+20"},
      {R"({"children": [{"name": "Ramp", "scale": 1e39}]})", file + "object \"Level_001/Ramp\": key \"scale\": number 1e+39 is too large"},
      {R"({"rotation": 1e400})", file + "object \"Level_001\": key \"rotation\": number overflow parsing '1e400'"},
      {"1e400", file + "number overflow parsing '1e400'"},
  };
  for (const auto& [doc, message] : table) {
    std::string error;
    EXPECT_EQ(Parse(doc, error), nullptr) << doc;
    // The library's overflow text may continue past the expected part, so again the prefix is
    // compared.
    EXPECT_EQ(error.substr(0, message.size()), message) << doc;
  }
}

// Every reader of the tree walks it recursively; a file nested thousands deep must be
// refused before any of them starts.
TEST_F(TemplateDocumentTest, DocumentsNestedTooDeeplyAreRefusedNamingFileAndDepth) {
  // Far past the limit of 64, and deep enough that walking it recursively could exhaust the stack.
  const int deep = 20000;
  std::string children;
  // Each round opens an object and its list of children, two levels at a time; the next loop
  // closes them in reverse.
  for (int i = 0; i < deep; ++i) children += R"({"name": "A", "children": [)";
  for (int i = 0; i < deep; ++i) children += "]}";
  std::string lists;
  for (int i = 0; i < deep; ++i) lists += "[";
  for (int i = 0; i < deep; ++i) lists += "]";
  const std::string listField =
      R"({"children": [{"name": "Ramp", "components": [{"type": "Spring", "points": )" + lists + "}]}]}";
  // The three rows nest in different places: through children, inside a field's value, and at the
  // top of the document. The second column is the location expected after the file name; it is
  // empty for the bare lists, as no object surrounds them.
  const std::vector<std::pair<std::string, std::string>> table = {
      {R"({"children": [)" + children + "]}", "object \"Level_001/A/A/A/"},
      {listField, "object \"Level_001/Ramp\": field \"points\": "},
      {lists, ""},
  };
  for (const auto& [doc, where] : table) {
    std::string error;
    EXPECT_EQ(Parse(doc, error), nullptr) << doc.substr(0, 60);
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the file and the location.
    EXPECT_EQ(error.rfind("Prefabs/Level/LevelObj/Level_001: " + where, 0), 0u) << error.substr(0, 300);
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error.substr(0, 300);
    // Spelling out all 20000 names would take about 40000 characters, so the bound proves that the
    // object path is kept short.
    EXPECT_LT(error.size(), 400u) << "the message stays readable";
  }
}

// Objects and lists up to the limit are an ordinary document.
TEST_F(TemplateDocumentTest, DocumentsNestedUpToTheLimitBuild) {
  // The root is one level, each generation of children two more (its list and itself), a
  // position one more: 1 + 2 * 31 + 1 = 64.
  auto chain = [](int generations) {
    // For one generation this gives {"children": [{"name": "C", "position": [1, 2]}]}. Each "}]"
    // closes one child and the list around it, and the last brace closes the root.
    std::string doc = "{";
    for (int i = 0; i < generations; ++i) doc += R"("children": [{"name": "C", )";
    doc += R"("position": [1, 2])";
    for (int i = 0; i < generations; ++i) doc += "}]";
    return doc + "}";
  };
  std::string error;
  auto templ = Parse(chain(31), error);
  ASSERT_TRUE(templ) << error;
  Runtime rt;
  GameObject* root = Instantiate(*templ);
  std::string path = "C";
  // Starts at 1 because path already holds the first name: 31 names in all, one for each
  // generation.
  for (int i = 1; i < 31; ++i) path += "/C";
  Transform* leaf = root->transform().Find(path);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->localPosition(), glm::vec3(1, 2, 0));
  EXPECT_TRUE(leaf->gameObject().children().empty());

  // One more generation makes 1 + 2 * 32 + 1 = 66 levels, just past the limit.
  EXPECT_EQ(Parse(chain(32), error), nullptr);
  EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
}

// Messages quote the file's own keys, names and values; a quoted line break or terminal
// escape must not split the log line or reach the terminal.
TEST_F(TemplateDocumentTest, ControlCharactersQuotedFromTheFileStayOnOneLine) {
  const std::string file = "Prefabs/Level/LevelObj/Level_001: ";
  const std::vector<std::pair<std::string, std::string>> table = {
      {R"("\ntq")", file + "expected an object at the top of the document, got \"\\ntq\""},
      {R"({"children": [{"name": "Ramp", "po\tsition": [0, 0]}]})", file + "object \"Level_001/Ramp\": unknown key \"po\\tsition\""},
      {R"({"children": [{"name": "A\r\nB/C"}]})", file + "object \"Level_001/#0\": key \"name\": \"A\\r\\nB/C\" holds a '/'"},
      {R"({"children": [{"name": "Ramp", "components": [{"type": "Spring", "forceMagnitude": "\u001b[2J"}]}]})",
       file + "object \"Level_001/Ramp\": field \"forceMagnitude\": expected a number, got \"\\x1b[2J\""},
      {R"({"children": [{"name": "R\u007f", "layer": 1e400}]})",
       file + "object \"Level_001/R\\x7f\": key \"layer\": number overflow parsing '1e400'"},
  };
  for (const auto& [doc, message] : table) {
    std::string error;
    EXPECT_EQ(Parse(doc, error), nullptr) << doc;
    // The whole message is compared here, not just its beginning, so no raw character can slip by
    // at the end.
    EXPECT_EQ(error, message) << doc;
  }
}

// A long value is cut for the message at a character boundary, so the line stays UTF-8.
TEST_F(TemplateDocumentTest, LongValuesAreCutBetweenCharacters) {
  // 36 ASCII letters, then two-byte letters: byte 37 falls inside one.
  const std::string value = std::string(36, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
  std::string error;
  EXPECT_EQ(Parse(R"({"children": [{"name": "Ramp", "active": ")" + value + R"("}]})", error), nullptr);
  EXPECT_NE(error.find("got \"" + std::string(36, 'a') + "...\""), std::string::npos) << error;
}

TEST_F(TemplateDocumentTest, ResourcesLoadDocumentsAndCodeBuiltTemplatesWin) {
  RegisterTemplateDocumentLoader(reg);
  Write("Prefabs/Level/LevelObj/Level_001", kLevel);
  Write("Prefabs/Taken", R"({"children": [{"name": "FromFile"}]})");
  // The same path now has both a file and a builder. The child's name, FromCode or FromFile, tells
  // which of them was used.
  Resources::RegisterTemplate("Prefabs/Taken", [](GameObject& root) { GameObject::Create("FromCode", &root.transform()); });

  Runtime rt;
  auto level = Resources::Load<Template>("Prefabs/Level/LevelObj/Level_001");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name, "Level_001");
  EXPECT_NE(Instantiate(*level)->transform().Find("Ramp/Spring"), nullptr);

  GameObject* taken = Instantiate(*Resources::Load<Template>("Prefabs/Taken"));
  EXPECT_NE(taken->transform().Find("FromCode"), nullptr);
  EXPECT_EQ(taken->transform().Find("FromFile"), nullptr);

  // Asynchronous loads go through the same reader.
  auto req = Resources::LoadAsync<Template>(rt, "Prefabs/Level/LevelObj/Level_001");
  rt.Tick(1.0 / 60);
  rt.Tick(1.0 / 60);
  ASSERT_TRUE(req->isDone());
  // The same pointer as the direct load, so the request found the cached template and did not
  // build a second one.
  EXPECT_EQ(req->Get<Template>(), level);
}

TEST_F(TemplateDocumentTest, BrokenOrMissingFilesLogAndBuildNothing) {
  RegisterTemplateDocumentLoader(reg);
  // count is an int, so 1.5 must be refused and not rounded.
  Write("Prefabs/Broken", R"({"children": [{"name": "Spring", "components": [{"type": "Spring", "count": 1.5}]}]})");
  Runtime rt;
  ScopedLogCapture cap;
  EXPECT_EQ(Resources::Load<Template>("Prefabs/Broken"), nullptr);
  // A broken document logs two things: the reader's reason, with object and field, and then the
  // general failure to load the resource.
  EXPECT_TRUE(cap->Contains("Prefabs/Broken: object \"Broken/Spring\": field \"count\": expected a whole number, got 1.5"));
  EXPECT_TRUE(cap->Contains("Failed to load resource \"Prefabs/Broken\""));

  // Drops the lines about the broken document, so that the count below covers the missing file
  // alone.
  cap->Clear();
  EXPECT_EQ(Resources::Load<Template>("Prefabs/Absent"), nullptr);
  EXPECT_TRUE(cap->Contains("Failed to load resource \"Prefabs/Absent\""));
  EXPECT_EQ(cap->Lines().size(), 1u);  // a missing file is not a document error

  EXPECT_EQ(Resources::Load<Template>("../outside"), nullptr);
  int objects = 0;
  // The comma expression counts the object and then returns true. A total of 0 shows that the
  // failed loads left no half-built objects in the runtime.
  rt.ForEachObject([&](GameObject&) { return ++objects, true; }, true);
  EXPECT_EQ(objects, 0);
}

TEST_F(TemplateDocumentTest, TemplatesNamedByDocumentsLoadWithThemAndLoopsAreCaught) {
  RegisterTemplateDocumentLoader(reg);
  Write("Prefabs/Coin", R"({"children": [{"name": "Shine"}]})");
  // Reading Box has to load Coin as well, because its spawn field names that template by resource
  // path.
  Write("Prefabs/Box", R"({"components": [{"type": "Spring", "spawn": "Prefabs/Coin"}]})");
  // Loop needs itself in order to finish loading. Unless the reader notices that the path is
  // already being read, it would recurse without end.
  Write("Prefabs/Loop", R"({"components": [{"type": "Spring", "spawn": "Prefabs/Loop"}]})");
  Runtime rt;
  auto box = Resources::Load<Template>("Prefabs/Box");
  ASSERT_TRUE(box);
  Spring* s = Instantiate(*box)->GetComponent<Spring>();
  ASSERT_TRUE(s->spawn);
  // Pointer equality shows that the nested load and a direct one share a single cached template.
  EXPECT_EQ(s->spawn, Resources::Load<Template>("Prefabs/Coin"));

  // Starts after Box has loaded, so the captured lines come from Loop alone.
  ScopedLogCapture cap;
  EXPECT_EQ(Resources::Load<Template>("Prefabs/Loop"), nullptr);
  EXPECT_TRUE(cap->Contains("Prefabs/Loop: the template refers back to itself"));
}

}  // namespace
