// The high-contrast HUD of the settings: the see-through glass becomes a dark plate, the
// rims solid and the text shadows hard, for riders who lose the controls over sky and snow.
#include "engine/ui/text.h"
#include "game/settings/player_settings.h"
#include "hud_fixture.h"

namespace {

class HighContrastHudTest : public LevelUiTest {};

TEST_F(HighContrastHudTest, TheSettingMakesTheHudsPlatesOpaqueAndItsShadowsHard) {
  struct Look {
    float leanBody;
    float pedalBody;
    float levelBody;
    float rim;
    glm::vec4 levelShadow;
  };
  std::map<bool, Look> looks;
  for (const bool strong : {false, true}) {
    settings::Current().highContrastHud = strong;
    Level();
    looks[strong] = Look{
        Get<engine::Image>(kHud + "/RotateCCW/Body")->color.a,
        Get<engine::Image>(kHud + "/Brake/Body")->color.a,
        Get<engine::Image>(kHud + "/Level/Body")->color.a,
        Get<engine::Image>(kHud + "/RotateCCW/Rim")->color.a,
        Get<engine::Shadow>(kHud + "/Level/LevelTxt")->effectColor,
    };
    EXPECT_GT(ExpectTextsFit(kHud), 0) << strong;
    engine::DestroyImmediate(root);
    Frames(1);
  }
  EXPECT_LT(looks[false].leanBody, 0.6f) << "glass you can see the track through";
  EXPECT_GT(looks[true].leanBody, 0.9f);
  EXPECT_GT(looks[true].pedalBody, 0.9f);
  EXPECT_GT(looks[true].levelBody, 0.9f);
  EXPECT_LT(looks[false].rim, 1.0f);
  EXPECT_EQ(looks[true].rim, 1.0f);
  EXPECT_EQ(looks[false].levelShadow.a, 0.5f);
  EXPECT_EQ(looks[true].levelShadow, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
