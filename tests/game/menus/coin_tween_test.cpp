// The coin fly effect: twenty coins burst, fly to the counter, and the effect goes half a
// second after the first one lands.
#include "ui_fixture.h"

#include "engine/ui/canvas.h"
#include "game/menus/ui_coin_tween_ctrl.h"

#include <algorithm>

namespace {

using engine::GameObject;

class CoinTweenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BootServices();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // The effect as a menu creates it, with the burst point moved where the prize is.
  UI_CoinTween_Ctrl* Create(glm::vec2 from) {
    auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath);
    EXPECT_TRUE(templ);
    GameObject* go = rt->Instantiate(*templ, &canvas->transform());
    auto* fx = go->GetComponent<UI_CoinTween_Ctrl>();
    fx->Root_Turntable->anchoredPosition = from;
    return fx;
  }
  std::vector<glm::vec2> CoinPositions(UI_CoinTween_Ctrl* fx) {
    std::vector<glm::vec2> out;
    for (const auto& c : fx->CoinRoot->children()) out.push_back(c->GetComponent<engine::RectTransform>()->anchoredPosition);
    return out;
  }

  GameObject* canvas = nullptr;
};

TEST_F(CoinTweenTest, TwentyCoinsBurstAroundTheStartThenFlyToTheCounter) {
  const glm::vec2 from{300.0f, -100.0f};
  UI_CoinTween_Ctrl* fx = Create(from);
  const engine::Ref<GameObject> effect(&fx->gameObject());
  ASSERT_EQ(fx->CoinRoot->children().size(), 20u);
  Frames(1);
  EXPECT_EQ(fx->childCount, 20);
  EXPECT_EQ(fx->startPos, from);
  EXPECT_EQ(fx->endPos, fx->icon->anchoredPosition);

  // The burst takes 0.5–1 s per coin; all are out before the flight starts.
  std::vector<glm::vec2> far(20, from);
  const int burstFrames = FramesUntil([&] {
    const auto now = CoinPositions(fx);
    for (size_t i = 0; i < now.size(); ++i) {
      if (glm::length(now[i] - from) > glm::length(far[i] - from)) far[i] = now[i];
    }
    return fx->curIndex == 20;
  });
  EXPECT_GE(burstFrames, 29);
  EXPECT_LE(burstFrames, 61);
  bool spread = false;
  for (const glm::vec2& p : far) {
    EXPECT_LE(std::abs(p.x - from.x), 200.0f + 0.01f);
    EXPECT_LE(std::abs(p.y - from.y), 200.0f + 0.01f);
    spread = spread || glm::length(p - from) > 50.0f;
  }
  EXPECT_TRUE(spread);
  EXPECT_EQ(fx->count, 0) << "no coin has landed yet";

  const int flightFrames = FramesUntil([&] { return fx->count == 20; });
  EXPECT_GE(flightFrames, 29);
  EXPECT_LE(flightFrames, 61);
  const auto landed = CoinPositions(fx);
  EXPECT_TRUE(std::any_of(landed.begin(), landed.end(), [&](glm::vec2 p) { return p == fx->endPos; }));
  EXPECT_TRUE(effect);
}

TEST_F(CoinTweenTest, GoesHalfASecondAfterTheFirstCoinLandsEvenWithCoinsStillFlying) {
  UI_CoinTween_Ctrl* fx = Create({0.0f, 0.0f});
  const engine::Ref<GameObject> effect(&fx->gameObject());
  FramesUntil([&] { return fx->count == 20; });
  ASSERT_EQ(fx->count, 20);
  Frames(1);  // the frame that notices the landing
  EXPECT_TRUE(fx->isClose);
  EXPECT_EQ(SoundsStarted("UI_Coin"), 1);
  const auto positions = CoinPositions(fx);
  const int stillFlying = static_cast<int>(
      std::count_if(positions.begin(), positions.end(), [&](glm::vec2 p) { return glm::length(p - fx->endPos) > 5.0f; }));
  EXPECT_GT(stillFlying, 0);
  Frames(28);  // 0.47 s later
  ASSERT_TRUE(effect);
  EXPECT_EQ(SoundsStarted("UI_Coin"), 1) << "the landing sound plays once";
  Frames(3);
  EXPECT_FALSE(effect);
}

TEST_F(CoinTweenTest, ACallbackHandedToTheFlightRunsOnceWhenTheFirstCoinLands) {
  UI_CoinTween_Ctrl* fx = Create({0.0f, 0.0f});
  Frames(1);
  int landed = 0;
  // A second run started by hand, as a menu may do for a prize of its own.
  fx->coinRun({500.0f, 400.0f}, [&] { ++landed; });
  FramesUntil([&] { return landed > 0; }, 120);
  EXPECT_EQ(landed, 1);
  Frames(20);
  EXPECT_EQ(landed, 1);
}

}  // namespace
