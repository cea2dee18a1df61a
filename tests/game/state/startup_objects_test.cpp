// The persistent objects of the start-up scene: made once per run, kept across scenes.
#include "state_fixture.h"

#include "game/flow/startup_objects.h"

namespace {

using G = GlobalValuesManager;

// Loads a start-up scene and a plain one in a real runtime and checks that the manager and the
// facade are created once and then kept. Load switches scene and ticks a frame, Count looks for
// duplicates, and pointers taken after the first load are compared with what is found later. The
// static record serves as a second witness, because a repeated start-up would overwrite it.
class StartupObjectsTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    rt = std::make_unique<engine::Runtime>();
    rt->RegisterScene("Boot", [](engine::Scene&) { BuildStartupObjects(); });
    rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
  }
  void Load(const char* scene) {
    // A failed assertion here returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(rt->LoadScene(scene));
    Frames();
  }
  template <class T>
  size_t Count() {
    // Inactive objects are included, so a duplicate that was merely switched off is counted too.
    return rt->FindObjectsOfType<T>(/*includeInactive=*/true).size();
  }
};

TEST_F(StartupObjectsTest, BothObjectsSurviveEverySceneChange) {
  engine::ScopedLogCapture cap;
  Load("Boot");
  ASSERT_EQ(Count<G>(), 1u);
  ASSERT_EQ(Count<KxUtils>(), 1u);
  auto* gvm = rt->FindObjectOfType<G>();
  auto* facade = rt->FindObjectOfType<KxUtils>();
  EXPECT_EQ(gvm->gameObject().name, "GlobalValuesManager");
  EXPECT_EQ(facade->gameObject().name, "KxUtils");
  EXPECT_EQ(gvm->gameObject().scene(), &rt->persistentScene());
  EXPECT_EQ(facade->gameObject().scene(), &rt->persistentScene());
  EXPECT_EQ(gvm->gameObject().parentObject(), nullptr);
  EXPECT_EQ(G::instance.Get(), gvm);
  EXPECT_TRUE(KxUtils::adManager) << "the facade is created first, so its switch is known to the manager";

  Load("Main");
  Load("Main");
  EXPECT_EQ(rt->FindObjectOfType<G>(), gvm);
  EXPECT_EQ(rt->FindObjectOfType<KxUtils>(), facade);
  // The facade logs this line when it is created, so a count of one across three loads rules out a
  // second creation.
  EXPECT_EQ(cap->Count("广告已手动关闭。"), 1);
}

TEST_F(StartupObjectsTest, LoadingTheStartUpSceneAgainCreatesNothingNew) {
  Load("Boot");
  auto* gvm = rt->FindObjectOfType<G>();
  Frames(3);
  // State that only lives in memory must outlast a second start-up load.
  G::coin = 777;
  // These differ from the stored values, where both the coins and the bike are 0, so loading the
  // progress again would show.
  G::choseBike = 3;
  G::isBattle = true;
  const int freeSpins = G::FreeCount;

  // Opened after the first start-up, so it holds just the lines of the second one.
  engine::ScopedLogCapture cap;
  Load("Boot");
  Frames(3);
  EXPECT_EQ(Count<G>(), 1u);
  EXPECT_EQ(Count<KxUtils>(), 1u);
  EXPECT_EQ(rt->FindObjectOfType<G>(), gvm);
  EXPECT_EQ(G::coin, 777);
  EXPECT_EQ(G::choseBike, 3);
  EXPECT_TRUE(G::isBattle);
  EXPECT_EQ(G::FreeCount, freeSpins);
  EXPECT_FALSE(cap->Contains("广告已手动关闭。"));
}

TEST_F(StartupObjectsTest, ASecondManagerMadeByHandStandsDown) {
  Load("Boot");
  auto* first = rt->FindObjectOfType<G>();
  G::choseBike = 3;
  G::coin = 55;

  engine::ScopedLogCapture cap;
  // The first manager is already registered as the instance, so the new one logs a warning and
  // leaves the record alone.
  auto* second = engine::GameObject::Create("Stray")->AddComponent<G>();
  EXPECT_TRUE(cap->Contains("GlobalValuesManager already exists"));
  EXPECT_EQ(G::instance.Get(), first);
  EXPECT_EQ(G::choseBike, 3) << "the newcomer's creation step must not run";
  Frames(2);
  EXPECT_EQ(G::coin, 55) << "nor its first frame";
  // Two frames later the newcomer is gone, even from a search that includes inactive objects.
  EXPECT_EQ(Count<G>(), 1u);
  EXPECT_EQ(rt->FindObjectOfType<G>(), first);
  (void)second;
}

}  // namespace
