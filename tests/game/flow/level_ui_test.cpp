// The level UI hub, the ribbon banner and the live finish line.
#include "flow_fixture.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/caidai.h"
#include "game/camera/camera2d_new.h"
#include "game/flow/ui_manager.h"

namespace {

using engine::GameObject;

// A level's UI as the templates lay it out: "Canvas" with the hub, the HUD, the revive
// panel and the ribbon banner (both switched off), and the follow camera.
class LevelUiTest : public FlowTest {
 protected:
  void Build() {
    engine::Runtime::ConstructionScope scope(*rt);
    GameObject* camGo = GameObject::Create("Main Camera");
    cam = camGo->AddComponent<Camera2DNew>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    hud = GameObject::Create("InputPanel", &canvas->transform());
    hud->SetActive(false);
    revive = GameObject::Create("RevivePanel", &canvas->transform());
    revive->SetActive(false);
    banner = GameObject::Create("CaidaiPanel", &canvas->transform());
    banner->SetActive(false);
    ribbon = GameObject::Create("Ribbon", &banner->transform())->AddComponent<engine::RectTransform>();
    ribbon->anchoredPosition = {-800.0f, 300.0f};
    caidai = banner->AddComponent<Caidai>();
    caidai->caidai = ribbon;
    hub = canvas->AddComponent<UIManager>();
    hub->inputPanel = hud;
    hub->RevivePanel = revive;
  }

  Camera2DNew* cam = nullptr;
  GameObject* hud = nullptr;
  GameObject* revive = nullptr;
  GameObject* banner = nullptr;
  engine::RectTransform* ribbon = nullptr;
  Caidai* caidai = nullptr;
  UIManager* hub = nullptr;
};

TEST_F(LevelUiTest, FirstFrameFindsCameraAndBannerAndShowsTheHudInSoloOnly) {
  for (const bool battle : {false, true}) {
    TearDown();
    SetUp();
    GlobalValuesManager::isBattle = battle;
    Build();
    Frames(1);
    EXPECT_EQ(hub->camera2DNew.Get(), cam);
    EXPECT_EQ(hub->CaidaiPanel.Get(), banner) << "found although switched off";
    EXPECT_EQ(hud->activeSelf(), !battle) << "races bring the HUD in themselves";
  }
}

TEST_F(LevelUiTest, PlayerDieHidesTheHudPullsTheCameraBackAndOffersReviveTwoSecondsLater) {
  Build();
  Frames(150);  // the camera's opening glide is over
  hub->PlayerDie();
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FLOAT_EQ(cam->endValue, 0.0f);
  EXPECT_FLOAT_EQ(cam->durationTime, 2.0f);
  EXPECT_FLOAT_EQ(cam->OffsetXEndValue, 2.0f);
  Frames(115);  // 1.92 s
  EXPECT_FALSE(revive->activeSelf());
  Frames(6);
  EXPECT_TRUE(revive->activeSelf());
}

TEST_F(LevelUiTest, ReviveOfferWaitsWhileGameTimeIsStopped) {
  Build();
  Frames(1);
  hub->PlayerDie();
  engine::Time::SetTimeScale(0.0f);
  Frames(300);
  EXPECT_FALSE(revive->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  Frames(125);
  EXPECT_TRUE(revive->activeSelf());
}

TEST_F(LevelUiTest, AHubThatGoesBeforeTheOfferTakesTheOfferWithIt) {
  Build();
  // A panel that outlives the hub, so the test can see whether the offer still comes.
  GameObject* elsewhere = GameObject::Create("OtherRevivePanel");
  elsewhere->SetActive(false);
  hub->RevivePanel = elsewhere;
  Frames(1);
  hub->PlayerDie();
  Frames(30);
  engine::Destroy(&hub->gameObject());
  Frames(150);
  EXPECT_FALSE(elsewhere->activeSelf());
}

TEST_F(LevelUiTest, RibbonSlidesToTheMiddleOverFiveSecondsOnEveryActivation) {
  Build();
  Frames(1);
  banner->SetActive(true);
  Frames(149);  // 2.5 s with the first frame's step
  EXPECT_NEAR(ribbon->anchoredPosition.x, -400.0f, 6.0f);
  EXPECT_NEAR(ribbon->anchoredPosition.y, 150.0f, 3.0f);
  Frames(160);
  EXPECT_EQ(ribbon->anchoredPosition, glm::vec2(0.0f));
  // Off and on again: a new slide from wherever the ribbon was put.
  banner->SetActive(false);
  ribbon->anchoredPosition = {0.0f, -500.0f};
  banner->SetActive(true);
  Frames(299);
  EXPECT_EQ(ribbon->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(LevelUiTest, RibbonMovesOnGameTime) {
  Build();
  Frames(1);
  engine::Time::SetTimeScale(0.25f);  // the finish slow motion
  banner->SetActive(true);
  Frames(300);  // 5 real seconds are 1.25 s of game time
  EXPECT_NEAR(ribbon->anchoredPosition.x, -800.0f * 0.75f, 8.0f);
}

TEST_F(LevelUiTest, FinishInstanceIsTheFirstLiveLineAndPassesToTheNextScene) {
  rt->RegisterScene("Game", [](engine::Scene&) {
    GameObject::Create("Finish")->AddComponent<Finish>();
    GameObject::Create("Finish2")->AddComponent<Finish>();
  });
  rt->LoadScene("Game");
  Frames(1);
  Finish* first = GameObject::Find("Finish")->GetComponent<Finish>();
  EXPECT_EQ(Finish::instance.Get(), first) << "a second line does not take over";
  EXPECT_FALSE(first->hasFinish);
  first->hasFinish = true;
  rt->LoadScene("Game");
  Frames(1);
  Finish* fresh = Finish::instance.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(&fresh->gameObject(), GameObject::Find("Finish"));
  EXPECT_FALSE(fresh->hasFinish) << "a new run has not crossed yet";
}

}  // namespace
