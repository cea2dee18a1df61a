/*
 * Checks when scene loads take effect and what they do to the objects in the old and new scenes.
 * The fixture registers two scenes whose components write their lifecycle messages to a shared
 * journal. Tests ask for a load, tick the runtime by 0.02 s, then compare the journal and the
 * active scene. A request alone changes nothing: the swap needs a tick, and an async load needs
 * two.
 */
#include "recorder.h"

#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    rt.RegisterScene("Boot", [this](Scene&) {
      GameObject::Create("Manager")->AddComponent<Recorder>(j, "manager");
    });
    rt.RegisterScene("Main", [this](Scene&) {
      auto* menu = GameObject::Create("MainRoot");
      menu->AddComponent<Recorder>(j, "menu");
    });
  }
  Journal j;  // outlives the runtime: teardown still writes to it
  Runtime rt;
};

TEST_F(SceneTest, SyncLoadReplacesSceneAtEndOfFrame) {
  ASSERT_TRUE(SceneManager::LoadScene("Boot"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  rt.Tick(0.02);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  // Build indices follow the order of registration: Boot is 0 and Main is 1, which is what
  // LoadScene(1) relies on below.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"manager.Awake", "manager.OnEnable"}));
  j.Clear();
  ASSERT_TRUE(SceneManager::LoadScene(1));
  rt.Tick(0.02);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  // The outgoing scene still gets its whole frame, one fixed step included, before it is disabled
  // and destroyed. Only then does the new scene wake.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"manager.Start", "manager.FixedUpdate", "manager.Update",
                                               "manager.LateUpdate", "manager.OnDisable", "manager.OnDestroy",
                                               "menu.Awake", "menu.OnEnable"}));
  EXPECT_EQ(GameObject::Find("Manager"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
  auto op = SceneManager::LoadSceneAsync("Main");
  ASSERT_TRUE(op);
  bool callback = false;
  op->OnCompleted([&](AsyncOperation&) { callback = SceneManager::GetActiveScene().name() == "Main"; });
  rt.Tick(0.02);
  EXPECT_FALSE(op->isDone());
  EXPECT_LT(op->progress(), 1.0f);
  rt.Tick(0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(callback);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsAndReload) {
  rt.LoadScene("Boot");
  rt.Tick(0.02);
  GameObject* manager = GameObject::Find("Manager");
  ASSERT_NE(manager, nullptr);
  // Parented before DontDestroyOnLoad, which is given just the root, so the child has to be
  // carried along with it.
  auto* child = GameObject::Create("Sound", &manager->transform());
  DontDestroyOnLoad(manager);
  Ref<GameObject> ref(manager);
  rt.LoadScene("Main");
  rt.Tick(0.02);
  rt.ReloadActiveScene();
  rt.Tick(0.02);
  EXPECT_TRUE(ref);
  EXPECT_EQ(manager->scene(), &rt.persistentScene());
  EXPECT_EQ(child->scene(), &rt.persistentScene());
  EXPECT_EQ(GameObject::Find("Manager/Sound"), child);
  EXPECT_EQ(j.Count("menu.Awake"), 2);  // loaded, then reloaded
  EXPECT_EQ(j.Count("manager.OnDestroy"), 0);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
  ScopedLogCapture cap;
  EXPECT_FALSE(SceneManager::LoadScene("Nope"));
  // Only indices 0 and 1 are registered, so 7 is out of range.
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
  rt.Tick(0.02);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_TRUE(cap->Contains("Nope"));
}

TEST_F(SceneTest, ListenersHearEachLoad) {
  std::vector<std::string> loads;
  rt.AddSceneLoadedListener([&](Scene& s) { loads.push_back(s.name()); });
  rt.LoadScene("Boot");
  rt.Tick(0.02);
  rt.LoadScene("Main");
  rt.Tick(0.02);
  EXPECT_EQ(loads, (std::vector<std::string>{"Boot", "Main"}));
}

}  // namespace
