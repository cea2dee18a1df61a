// Sliding panels: where they wait, where they go, and that they move while the game is paused.
#include "ui_fixture.h"

#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "game/menus/panel_ui_layer.h"

namespace {

using engine::GameObject;

class PanelUILayerTest : public UiTest {
 protected:
  // A full-screen panel on a canvas scaled like the level's (or on no canvas at all).
  PanelUILayer* MakePanel(AniDir enter, AniDir exit, bool onCanvas = true) {
    engine::Runtime::ConstructionScope scope(*rt);
    GameObject* parent = nullptr;
    if (onCanvas) {
      parent = GameObject::Create("Canvas");
      parent->AddComponent<engine::Canvas>();
      parent->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920.0f, 1080.0f};
    }
    GameObject* go = GameObject::Create("Panel", parent ? &parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* panel = go->AddComponent<PanelUILayer>();
    panel->enter = enter;
    panel->exit = exit;
    return panel;
  }
  static glm::vec2 Pos(PanelUILayer* p) { return p->GetComponent<engine::RectTransform>()->anchoredPosition; }
};

TEST_F(PanelUILayerTest, WaitsPastTheEnterEdgeAndLeavesPastTheExitEdge) {
  struct Case {
    AniDir dir;
    glm::vec2 pos;
  };
  const Case cases[] = {{AniDir::Up, {0, 1580}},
                        {AniDir::Down, {0, -1580}},
                        {AniDir::Left, {-2420, 0}},
                        {AniDir::Right, {2420, 0}},
                        {AniDir::Middle, {0, 0}}};
  for (const Case& in : cases) {
    for (const Case& out : cases) {
      TearDown();
      SetUp();
      PanelUILayer* p = MakePanel(in.dir, out.dir);
      EXPECT_EQ(p->startPos, in.pos) << static_cast<int>(in.dir);
      EXPECT_EQ(p->endPos, out.pos) << static_cast<int>(out.dir);
      EXPECT_EQ(p->targetPos, glm::vec2(0.0f));
      EXPECT_EQ(Pos(p), in.pos) << "parked at its start on creation";
      EXPECT_EQ(p->GetStartPos(), in.pos);
    }
  }
}

TEST_F(PanelUILayerTest, EdgePositionsMeasureTheScreenInTheUnitsThePanelMovesIn) {
  struct Case {
    glm::ivec2 window;
    bool onCanvas;
    glm::vec2 up, right;
  };
  const Case cases[] = {
      // A 1280×720 window shows the 1920×1080 reference canvas: positions in canvas units
      // keep a full-screen panel out of sight.
      {{1280, 720}, true, {0, 1580}, {2420, 0}},
      // A wide phone: 2400×1080 scales by √1.25 (width and height matched half and half),
      // a canvas of 2146.6×966.0 units.
      {{2400, 1080}, true, {0, 1466.0f}, {2646.6f, 0}},
      // No canvas: window coordinates are all there is.
      {{1280, 720}, false, {0, 1220}, {1780, 0}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    rt->GetService<engine::RenderService>().SetScreenSize(c.window);
    PanelUILayer* p = MakePanel(AniDir::Up, AniDir::Right, c.onCanvas);
    EXPECT_NEAR(p->startPos.y, c.up.y, 0.5f) << c.window.x;
    EXPECT_NEAR(p->endPos.x, c.right.x, 0.5f) << c.window.x;
    EXPECT_EQ(p->AniDirDic[AniDir::Middle], glm::vec2(0.0f));
  }
}

TEST_F(PanelUILayerTest, OpensWithInSineInTwoTenthsOfASecondWhileThePauseHoldsGameTime) {
  PanelUILayer* p = MakePanel(AniDir::Up, AniDir::Down);
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  const float gameTime = engine::Time::time();
  int opened = 0;
  p->OpenPanel([&] { ++opened; });
  Frames(6);  // 0.1 s of real time
  const float half = engine::Evaluate(engine::Ease::InSine, 0.5f);
  EXPECT_NEAR(Pos(p).y, 1580.0f * (1.0f - half), 2.0f);
  EXPECT_EQ(opened, 0);
  Frames(6);
  EXPECT_EQ(Pos(p), glm::vec2(0.0f));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(engine::Time::time(), gameTime) << "the game stayed frozen";
  Frames(30);
  EXPECT_EQ(opened, 1);
}

TEST_F(PanelUILayerTest, ReopeningStartsAgainFromTheEnterEdge) {
  PanelUILayer* p = MakePanel(AniDir::Left, AniDir::Right);
  Frames(1);
  p->OpenPanel();
  Frames(15);
  ASSERT_EQ(Pos(p), glm::vec2(0.0f));
  p->GetComponent<engine::RectTransform>()->anchoredPosition = {123.0f, 45.0f};
  p->OpenPanel();
  EXPECT_EQ(Pos(p), glm::vec2(-2420.0f, 0.0f));
  Frames(15);
  EXPECT_EQ(Pos(p), glm::vec2(0.0f));
}

TEST_F(PanelUILayerTest, ClosesWithOutSineThenCallsBackAndACloseMidOpenIsNotOvertaken) {
  PanelUILayer* p = MakePanel(AniDir::Up, AniDir::Right);
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  int opened = 0, closed = 0;
  p->OpenPanel([&] { ++opened; });
  Frames(3);
  const float from = Pos(p).y;
  p->ClosePanel([&] { ++closed; });
  Frames(6);
  // Half-way in time, out-sine has covered sin(45°) of the way.
  const float k = engine::Evaluate(engine::Ease::OutSine, 0.5f);
  EXPECT_NEAR(Pos(p).x, 2420.0f * k, 3.0f);
  EXPECT_NEAR(Pos(p).y, from * (1.0f - k), 3.0f);
  Frames(7);
  EXPECT_EQ(Pos(p), glm::vec2(2420.0f, 0.0f));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 0) << "the interrupted opening never completes";

  // Without a callback it still moves.
  p->OpenPanel();
  Frames(13);
  p->ClosePanel();
  Frames(13);
  EXPECT_EQ(Pos(p), glm::vec2(2420.0f, 0.0f));
}

}  // namespace
