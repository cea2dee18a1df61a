/*
 * Follows components and objects from creation to destruction and checks which callbacks run, in
 * what order and how often. Recorder components write each callback into the fixture's Journal; a
 * test clears it after the setup, acts, and compares the lines that follow. Awake, OnEnable and
 * OnDisable happen inside the call that triggers them, whereas Start, the updates and ordinary
 * destruction need a Frame. The tests also cover name and component lookups, templates and
 * application pause.
 */
#include "recorder.h"

#include "engine/core/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Member order matters: members are destroyed in reverse, so the Runtime goes first and its
// components can still write to the journal while it shuts down.
class LifecycleTest : public ::testing::Test {
 protected:
  Journal j;  // outlives the runtime: teardown still writes to it
  Runtime rt;
  void Frame() { rt.Tick(1.0 / 60.0); }
};

TEST_F(LifecycleTest, NewComponentRunsAwakeEnableThenStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  j.Clear();
  Frame();
  // 1/60 s is less than one 0.02 s physics step, so no FixedUpdate this frame.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  j.Clear();
  // Two frames add up to 0.033 s, enough for one 0.02 s step, so FixedUpdate appears now, ahead of
  // Update.
  Frame();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>(j, "a");
  Frame();
  EXPECT_TRUE(j.lines.empty());
  // Activation itself runs the delayed Awake and OnEnable, so they are checked without another
  // frame.
  go->SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStillAwakesButNeverUpdates) {
  auto* go = GameObject::Create("a");
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);
  // On an active object AddComponent would run Awake and OnEnable at once. Placing the object
  // under an inactive holder leaves time to disable the component before it wakes.
  go->transform().SetParent(&holder->transform());
  auto* r = go->AddComponent<Recorder>(j, "a");
  r->SetEnabled(false);
  holder->SetActive(true);
  Frame();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake"}));
  // Enabling brings the OnEnable that was held back, and Start follows in the next frame.
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(j.Count("a.OnEnable"), 1);
  EXPECT_EQ(j.Count("a.Start"), 1);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesWholeSubtreeOnce) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  parent->AddComponent<Recorder>(j, "p");
  child->AddComponent<Recorder>(j, "c");
  // Start has to run before the journal is cleared; otherwise the later check for zero p.Start
  // lines would see the first, regular Start.
  Frame();
  j.Clear();
  child->SetActive(false);
  parent->SetActive(false);  // the child is already off: no second OnDisable
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
  j.Clear();
  // The child keeps its own inactive flag, so switching the parent back on wakes only the parent.
  parent->SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.OnEnable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  Frame();
  EXPECT_EQ(j.Count("c.Update"), 0);
  EXPECT_EQ(j.Count("p.Start"), 0);  // Start runs once in a component's life
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameAndRefsEmptyAfterward) {
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("b", &go->transform());
  auto* r = child->AddComponent<Recorder>(j, "b");
  Ref<GameObject> goRef(go);
  Ref<Recorder> compRef(r);
  Frame();
  j.Clear();

  struct Killer : Component {
    GameObject* target = nullptr;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!target) return;
      // Destroy only schedules the removal, so the target can still be used for the rest of this
      // frame.
      Destroy(target);
      sawAliveAfterDestroy = target->IsAlive();
      // Dropping the raw pointer keeps later Updates from touching an object that is gone after
      // this frame.
      target = nullptr;
    }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  killer->target = go;
  Frame();
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(goRef);
  // Only the parent was passed to Destroy, yet a Ref to a component on its child empties too.
  EXPECT_FALSE(compRef);
  EXPECT_EQ(goRef.Get(), nullptr);
  // The child ran the whole frame, then went down with its parent.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnDisable",
                                               "b.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>(j, "a");
  // This acts without waiting for a frame. The component never woke, so it gets no OnDestroy
  // either.
  DestroyImmediate(go);
  EXPECT_TRUE(j.lines.empty());
}

TEST_F(LifecycleTest, DestroyComponentLeavesObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(j, "a");
  // The component disappears from lookups right away, but its OnDestroy comes with the next frame
  // and its object lives on.
  Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // already gone for lookups
  Frame();
  EXPECT_EQ(j.Count("a.OnDestroy"), 1);
  EXPECT_TRUE(go->IsAlive());
  EXPECT_TRUE(go->components().empty());
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  for (int i = 0; i < 29; ++i) Frame();  // 0.483 s
  EXPECT_TRUE(ref);
  Frame();
  // Frame 30 lands right on 0.5 s, where rounding could go either way; frame 31 reaches 0.517 s
  // and is clearly past it.
  Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TemplateTreeExistsBeforeAnyAwake) {
  struct FindsSibling : Component {
    bool sawSibling = false;
    // "Second" is created after this component is added, so it can be found only if Awake waits
    // for the whole tree.
    void Awake() override { sawSibling = transform().parent()->Find("Second") != nullptr; }
  };
  Template t("Panel", [&](GameObject& root) {
    auto* first = GameObject::Create("First", &root.transform());
    first->AddComponent<FindsSibling>();
    first->AddComponent<Recorder>(j, "first");
    GameObject::Create("Second", &root.transform())->AddComponent<Recorder>(j, "second");
    EXPECT_TRUE(j.lines.empty());  // nothing wakes while the tree is being built
  });
  GameObject* clone = Instantiate(t);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name, "Panel(Clone)");
  EXPECT_TRUE(clone->GetComponentInChildren<FindsSibling>()->sawSibling);
  // Each object gets its Awake and OnEnable as a pair before the next object wakes.
  EXPECT_THAT(j.lines, ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"));
  EXPECT_NE(GameObject::Find("Panel(Clone)/Second"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupsRespectInactiveFlag) {
  auto* root = GameObject::Create("root");
  auto* hidden = GameObject::Create("hidden", &root->transform());
  hidden->AddComponent<Recorder>(j, "h");
  hidden->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(GameObject::Find("root/hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("root/hidden", true), hidden);
  EXPECT_EQ(GameObject::Find("/hidden", true), nullptr);  // not a root
  // The search upward starts at the object itself, not at its parent.
  EXPECT_EQ(hidden->GetComponentInParent<Recorder>(true), hidden->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TagsAndPathsFindObjects) {
  auto* a = GameObject::Create("LevelRoot(Clone)");
  auto* canvas = GameObject::Create("Canvas", &a->transform());
  auto* btn = GameObject::Create("SpeedUp", &canvas->transform());
  btn->tag = "Player";
  EXPECT_EQ(GameObject::Find("LevelRoot(Clone)/Canvas/SpeedUp"), btn);
  // A path may begin below the root, but each part given has to match, so "Other/SpeedUp" fails
  // although SpeedUp exists.
  EXPECT_EQ(GameObject::Find("Canvas/SpeedUp"), btn);
  EXPECT_EQ(GameObject::Find("Other/SpeedUp"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), btn);
  EXPECT_EQ(btn->Path(), "LevelRoot(Clone)/Canvas/SpeedUp");
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
  GameObject::Create("a")->AddComponent<Recorder>(j, "a");
  auto* off = GameObject::Create("b");
  off->AddComponent<Recorder>(j, "b");
  off->SetActive(false);
  // Clearing drops the Awake, OnEnable and OnDisable lines from the setup, leaving just the pause
  // calls; the inactive object receives none.
  j.Clear();
  rt.SetApplicationPaused(true);
  rt.SetApplicationPaused(false);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

// The object list changes while it is being updated. If a newcomer were updated in the frame that
// made it, it would spawn another at once and the frame would never end.
TEST_F(LifecycleTest, CallbacksMayDestroyAndCreateDuringUpdate) {
  struct Spawner : Component {
    int frames = 0;
    void Update() override {
      ++frames;
      auto* fresh = GameObject::Create("fresh");
      fresh->AddComponent<Spawner>();
      Destroy(&gameObject());
    }
  };
  GameObject::Create("first")->AddComponent<Spawner>();
  for (int i = 0; i < 5; ++i) Frame();
  // One live spawner at a time: each replaces itself, and the newcomer waits a frame.
  int count = 0;
  rt.ForEachObject([&](GameObject&) {
    ++count;
    return true;
  });
  EXPECT_EQ(count, 1);
}

}  // namespace
