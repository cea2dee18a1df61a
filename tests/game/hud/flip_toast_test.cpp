// The flip popup over the HUD.
#include "hud_fixture.h"

#include "engine/ui/text.h"
#include "game/hud/flip_toast.h"

namespace {

TEST(FlipToastLook, PopsInHoldsThenFadesAsItRises) {
  struct Case {
    float t, scale, alpha, rise;
  };
  const Case cases[] = {
      {0.0f, 1.6f, 1.0f, 0.0f}, {0.15f, 1.0f, 1.0f, 7.5f}, {0.8f, 1.0f, 1.0f, 40.0f},
      {1.0f, 1.0f, 0.5f, 50.0f}, {1.2f, 1.0f, 0.0f, 60.0f},
  };
  // The scale settles from 1.6 to 1 by 0.15 s, and the text stays solid until 0.8 s. It then fades
  // over 0.4 s, so at 1.0 s the alpha is (1.2 - 1.0) / 0.4 = 0.5. The rise is steady at 50 a
  // second: 0.15 s gives 7.5.
  for (const Case& c : cases) {
    const FlipToast::Look look = FlipToast::LookAt(c.t);
    EXPECT_NEAR(look.scale, c.scale, 1e-4f) << c.t;
    EXPECT_NEAR(look.alpha, c.alpha, 1e-4f) << c.t;
    EXPECT_NEAR(look.rise, c.rise, 1e-4f) << c.t;
  }
}

TEST_F(LevelUiTest, EachCountedFlipPopsTheToastOnceAndANewLevelsCounterIsFollowed) {
  Level(1);
  Go();
  Frames(30);
  auto* toast = Get<FlipToast>(kHud + "/FlipToast");
  ASSERT_NE(toast, nullptr);
  engine::Text* text = toast->text.Get();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->gameObject().activeSelf());

  GlobalValuesManager::flips += 1;
  Frames(1);
  EXPECT_TRUE(text->gameObject().activeInHierarchy());
  EXPECT_EQ(text->text, "翻转！+100");
  Seconds(0.5);
  EXPECT_TRUE(text->gameObject().activeSelf());
  // Together with the 0.5 s before it this makes 1.3 s, just past the toast's life.
  Seconds(0.8);
  EXPECT_FALSE(text->gameObject().activeSelf()) << "gone after its 1.2 s";

  // The counter going back (a new level) shows nothing; the next flip shows again.
  GlobalValuesManager::flips = 0;
  // The toast needs a frame to see the counter at 0. Without it, setting 1 again could look like
  // no change.
  Frames(1);
  EXPECT_FALSE(text->gameObject().activeSelf());
  GlobalValuesManager::isEnglish = true;
  GlobalValuesManager::flips = 1;
  Frames(1);
  EXPECT_EQ(text->text, "FLIP! +100");
  EXPECT_TRUE(text->gameObject().activeSelf());
}

}  // namespace
