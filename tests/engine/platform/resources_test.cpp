/*
 * Exercises loading by path through the static Resources interface: text files under a root
 * directory, templates and assets registered from code, types with a custom loader, and requests
 * that a Runtime's ticks complete. The fixture writes a small tree to a temporary directory and
 * points Resources at it. Root, registrations and cached assets are shared by the whole process,
 * so Resources is reset before the root is set and again after the test.
 */
#include "engine/platform/resources.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the directory, hence the removal before it is filled.
    root = fs::temp_directory_path() / ("rampline_res_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Configs");
    Write("Configs/LevelPassTime.txt", "1\t30\n");
    Write("Configs/Data.json", "{}");
    Write("Secret.txt", "outside");
    Resources::Reset();
    // The parent of Configs is root itself, so resource paths begin with "Configs/".
    Resources::SetRoot((root / "Configs").parent_path().string());
  }
  void TearDown() override {
    Resources::Reset();
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root / rel) << text;
  }
  fs::path root;
};

TEST_F(ResourcesTest, TextAssetsByPathWithoutExtension) {
  auto table = Resources::Load<TextAsset>("Configs/LevelPassTime");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->text, "1\t30\n");
  EXPECT_EQ(table->name, "LevelPassTime");
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Data")->text, "{}");
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/LevelPassTime"), table);  // cached
}

TEST_F(ResourcesTest, MissingOrEscapingPathsYieldNullAndError) {
  ScopedLogCapture cap;
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Nope"), nullptr);
  EXPECT_TRUE(cap->Contains("Failed to load resource \"Configs/Nope\" as engine::TextAsset"));
  for (const char* bad : {"../Secret", "Configs/../../etc/passwd", ""}) {
    EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
  }
  EXPECT_EQ(Resources::Load<Template>("Configs/LevelPassTime"), nullptr);  // wrong type
}

TEST_F(ResourcesTest, TemplatesRegisteredByCodeInstantiate) {
  Runtime rt;
  // The builder receives the template's root object and hangs its children below it. The template
  // takes its name from the last path segment, and an instance adds "(Clone)".
  Resources::RegisterTemplate("Prefabs/Explosion", [](GameObject& root) {
    GameObject::Create("Smoke", &root.transform());
  });
  auto t = Resources::Load<Template>("Prefabs/Explosion");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, "Explosion");
  GameObject* go = Instantiate(*t);
  EXPECT_EQ(go->name, "Explosion(Clone)");
  EXPECT_NE(GameObject::Find("Explosion(Clone)/Smoke"), nullptr);
}

TEST_F(ResourcesTest, LoadAllAndCustomLoaders) {
  struct Number : Asset {
    int value = 0;
  };
  Resources::RegisterLoader<Number>([](const std::string& path) -> std::shared_ptr<Asset> {
    if (path.find("Bad") != std::string::npos) return nullptr;
    auto n = std::make_shared<Number>();
    // The path length shows what the loader was handed: "Audio/Coin" gives 10, so neither the root
    // directory nor an extension was added.
    n->value = static_cast<int>(path.size());
    return n;
  });
  // This asset has no file behind it, yet it must be listed, in sorted order, among the two files.
  Resources::RegisterAsset("Configs/Extra", std::make_shared<TextAsset>());
  const auto paths = Resources::ListPaths("Configs");
  EXPECT_EQ(paths, (std::vector<std::string>{"Configs/Data", "Configs/Extra", "Configs/LevelPassTime"}));
  EXPECT_EQ(Resources::LoadAll<TextAsset>("Configs").size(), 3u);
  ASSERT_TRUE(Resources::Load<Number>("Audio/Coin"));
  EXPECT_EQ(Resources::Load<Number>("Audio/Coin")->value, 10);
  ScopedLogCapture cap;
  EXPECT_EQ(Resources::Load<Number>("Audio/Bad"), nullptr);
  EXPECT_TRUE(cap->Contains("Audio/Bad"));
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
  Runtime rt;
  auto req = Resources::LoadAsync<TextAsset>(rt, "Configs/LevelPassTime");
  auto missing = Resources::LoadAsync<TextAsset>(rt, "Configs/Nope");
  EXPECT_FALSE(req->isDone());
  rt.Tick(0.02);
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->Get<TextAsset>()->text, "1\t30\n");
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset, nullptr);
  // Requested inside a frame: done at the end of the next one, not this one.
  struct Asker : Component {
    ResourceRequestPtr req;
    void Update() override {
      // The null check keeps the first request. Without it the second frame would replace it with
      // a fresh, unfinished one.
      if (!req) req = Resources::LoadAsync<TextAsset>(gameObject().runtime(), "Configs/Data");
    }
  };
  auto* asker = GameObject::Create("a")->AddComponent<Asker>();
  rt.Tick(0.02);
  ASSERT_TRUE(asker->req);
  EXPECT_FALSE(asker->req->isDone());
  rt.Tick(0.02);
  EXPECT_TRUE(asker->req->isDone());
}

}  // namespace
