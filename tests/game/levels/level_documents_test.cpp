// The solo levels as the catalogue builds them, and the finish and checkpoint art they
// carry.
#include "content/levels/checkpoint_post.h"
#include "content/levels/finish_gate.h"
#include "content/levels/fireworks.h"
#include "content/levels/lamp_glow.h"
#include "tests/game/state/level_build_fixture.h"

#include "content/register_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/resources.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/checkpoints/revive_point.h"
#include "game/results/finish.h"
#include "game/riding/bike_spawn_position.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Builds solo levels in-process through the catalogue, checks the object tree each one produces,
// then switches finish and lamp parts on by hand to watch them work. A test calls Build, finds the
// parts by name or component, and moves the fixture's runtime on with Seconds or a single Tick.
// All levels hang under the shared game root, so a test that builds several in a loop must call
// Clear at the end of each pass. GroundAt ties placed objects to the physics ground, and Lines
// turns captured log lines into failure text.
class LevelDocumentTest : public LevelBuildFixture {
 protected:
  // Builds solo level `id` under the root through the catalogue; null when it fails.
  GameObject* Build(int id) {
    // Success is judged by finding the clone by name, with the id padded to three digits: 7 is
    // looked up as "Level_007(Clone)".
    BuildLevel(id, &gameRoot->transform());
    return Child(*gameRoot, fmt::format("Level_{:03d}(Clone)", id));
  }
  // Removes a built level, its UI root and the rider it spawned, so the next one starts clean.
  void Clear(GameObject* level) {
    // The UI root and rider keep the same names from level to level, and the fireworks test builds
    // level 1 twice, so leftovers could be found in place of the new objects.
    engine::DestroyImmediate(level);
    if (GameObject* ui = Child(*gameRoot, "LevelRoot(Clone)")) engine::DestroyImmediate(ui);
    if (GameObject* rider = GameObject::Find("BikeAndCharacter")) engine::DestroyImmediate(rider);
  }
  void Seconds(float seconds) {
    // Ticks whole frames of unscaled time, rounding a part frame up: 0.31 s gives 19 ticks. Under
    // a time scale less game time passes, so a caller who wants game seconds divides by the scale
    // first.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) rt->Tick(1.0 / 60);
  }
  // Height of the riding surface under x, searched from well above.
  static float GroundAt(float x, float from = 60.0f) {
    // With the default start the ray runs from y = 60 down to y = -140, and the mask limits it to
    // the Ground layer. A miss gives -1e6, so the height comparisons below fail instead of passing
    // by chance.
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        {x, from}, {0.0f, -1.0f}, 200.0f, engine::LayerMask::Of(engine::Layers::Ground));
    return hit ? hit.point.y : -1e6f;
  }
  static std::string Lines(const engine::CaptureSink& log) {
    std::string out;
    for (const auto& line : log.Lines()) out += line.text + "\n";
    return out;
  }
};

TEST_F(LevelDocumentTest, EachLevelBuildsWithSpawnCheckpointsAndFinishInOrderOnTheGround) {
  struct Case {
    int id;
    const char* background;
  };
  // Grass to 10, sand to 19, snow to 29, sand again at 30, then the volcano to 40.
  auto background = [](int id) {
    if (id <= 10) return "Bg_Grass(Clone)";
    // Level 30 has to be caught here, or it would fall through both range tests and be expected to
    // have the volcano background.
    if (id <= 19 || id == 30) return "Bg_Sand(Clone)";
    if (id <= 29) return "Bg_Snow(Clone)";
    return "Bg_Volcanic(Clone)";
  };
  std::vector<Case> levels;
  // The list comes from the level configuration, so a newly authored level is picked up by itself.
  // The count of 40 then fails until it is raised, which is also the moment to check the
  // background ranges above.
  for (int id : LevelConfig::LevelsWithContent()) levels.push_back({id, background(id)});
  ASSERT_EQ(levels.size(), 40u) << "every authored level is checked";
  for (const Case& c : levels) {
    const int id = c.id;
    SCOPED_TRACE("level " + std::to_string(id));
    // Opened before the build so that the build's own messages are caught, and anew for each level
    // so that one level's messages are not blamed on the next.
    engine::ScopedLogCapture cap;
    GameObject* level = Build(id);
    ASSERT_NE(level, nullptr) << Lines(*cap);
    EXPECT_FALSE(cap->Contains("cannot be built")) << Lines(*cap);
    EXPECT_FALSE(cap->Contains(" field \"")) << "every placed object has what it needs to work\n" << Lines(*cap);
    EXPECT_NE(Child(*level, c.background), nullptr);
    EXPECT_NE(Child(*level, fmt::format("LevelResetObj_{:03d}(Clone)", id)), nullptr) << "its obstacle group";

    GameObject* spawn = Child(*level, "BikeSpawnPosition");
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(spawn->GetComponent<BikeSpawnPosition>(), nullptr);
    const glm::vec3 start = spawn->transform().position();
    // A spawn at y = 4.0 needs ground between 2.45 and 2.55 beneath it.
    EXPECT_NEAR(GroundAt(start.x), start.y - 1.5f, 0.05f) << "the rider starts just above the ground";

    GameObject* line = Child(*level, "Finish");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->GetComponent<Finish>(), nullptr);
    const engine::Collider2D* trigger = line->GetComponent<engine::Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    const glm::vec3 end = line->transform().position();
    // Levels run towards larger x, with the line more than 100 units past the spawn; the
    // checkpoints below must lie strictly between the two.
    EXPECT_GT(end.x, start.x + 100.0f);
    EXPECT_NEAR(GroundAt(end.x), end.y, 0.05f) << "the gate and its strip stand on the ground at the line";

    std::vector<RevivePoint*> checkpoints = level->GetComponentsInChildren<RevivePoint>(true);
    ASSERT_FALSE(checkpoints.empty());
    for (RevivePoint* point : checkpoints) {
      const glm::vec3 at = point->transform().position();
      SCOPED_TRACE(point->gameObject().name);
      EXPECT_GT(at.x, start.x);
      EXPECT_LT(at.x, end.x);
      ASSERT_NE(point->GetComponent<engine::Collider2D>(), nullptr);
      EXPECT_TRUE(point->GetComponent<engine::Collider2D>()->isTrigger());
      // A revive puts the bike back 1.5 above the ground, like the spawn; the arch's feet
      // are drawn that far below the point.
      const auto* post = point->GetComponent<content::levels::CheckpointPost>();
      ASSERT_NE(post, nullptr);
      // footY is an offset from the point, so a point at y = 10 with footY = -1.5 needs ground at
      // 8.5, within 0.05.
      EXPECT_NEAR(GroundAt(at.x), at.y + post->footY, 0.05f);
      // Both lamps hang in the arch's housing, at its depth.
      for (const auto& lamp : {point->GreenLight, point->YellowLight}) {
        ASSERT_NE(lamp.Get(), nullptr);
        EXPECT_NE(lamp->GetComponent<content::levels::LampGlow>(), nullptr);
        // Compared exactly, without a tolerance: the lamp must sit at the very values its post
        // holds.
        EXPECT_EQ(lamp->transform().localPosition(), glm::vec3(0.0f, post->lampY, post->depth));
      }
    }
    Clear(level);
  }
}

TEST_F(LevelDocumentTest, TheFinishTakesTheGatesAnimatorWhichWaitsSwitchedOffUntilTheCrossing) {
  GameObject* level = Build(1);
  ASSERT_NE(level, nullptr);
  // Gives the components a first frame before the link between line and gate is read.
  rt->Tick(1.0 / 60);
  GameObject* line = Child(*level, "Finish");
  ASSERT_NE(line, nullptr);
  auto* gate = line->GetComponent<content::levels::FinishGate>();
  ASSERT_NE(gate, nullptr);
  engine::Animator* animator = gate->animator();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(line->GetComponent<Finish>()->animator.Get(), animator) << "the line switches the gate's show on";
  EXPECT_FALSE(animator->enabled());
  EXPECT_TRUE(animator->HasState("Idle"));
  EXPECT_TRUE(animator->HasState("Cross"));

  // Before the crossing the gate stands still: flags down, banner flat.
  const std::vector<glm::vec3> flat = gate->banner()->mesh->vertices;
  const std::uint32_t stripVersion = gate->strip()->mesh->version();
  Seconds(1.0f);
  EXPECT_EQ(gate->flag(0)->transform().localScale().x, 0.0f);
  EXPECT_EQ(gate->banner()->mesh->vertices, flat);
  EXPECT_EQ(gate->strip()->mesh->version(), stripVersion);

  // The crossing: Cross plays, the flags spring up, the banner waves, then Idle goes on.
  animator->SetEnabled(true);
  Seconds(0.05f);
  EXPECT_EQ(animator->currentState(), "Cross");
  Seconds(0.7f);
  EXPECT_GT(gate->flag(1)->transform().localScale().y, 0.9f);
  EXPECT_NE(gate->banner()->mesh->vertices, flat);
  EXPECT_NE(gate->strip()->mesh->version(), stripVersion);
  // About 0.75 s have run since the switch, so waiting the full length of Cross again ends well
  // past it, when the flags must have settled at full scale.
  Seconds(content::levels::FinishGate::kCrossSeconds);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_NEAR(gate->flag(0)->transform().localScale().x, 1.0f, 1e-3f);
  // Taken once Idle is playing, so a further change can only come from Idle and not from the end
  // of Cross.
  const std::vector<glm::vec3> waving = gate->banner()->mesh->vertices;
  Seconds(0.3f);
  EXPECT_NE(gate->banner()->mesh->vertices, waving) << "the banner keeps waving after the crossing";
}

TEST_F(LevelDocumentTest, FireworksSwitchedOnBurstAndFadeWithinTheirShowOnGameTime) {
  struct Case {
    float timeScale;
  };
  // Full speed, and the finish's slow motion: the show runs on game time either way.
  for (const Case& c : {Case{1.0f}, Case{0.25f}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    GameObject* level = Build(1);
    ASSERT_NE(level, nullptr);
    GameObject* left = Child(*level, "Finish/Fireworks/Left");
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->activeSelf());
    auto* show = left->GetComponent<content::levels::Fireworks>();
    ASSERT_NE(show, nullptr);

    engine::Time::SetTimeScale(c.timeScale);
    left->SetActive(true);
    // Checked before any tick: switching the object on must start the show at once.
    EXPECT_TRUE(show->playing());
    EXPECT_EQ(show->Bursts(), 0);
    const float gameSeconds = show->ShowSeconds();
    EXPECT_GT(gameSeconds, 2.0f);
    EXPECT_LT(gameSeconds, 4.0f);

    // Waits are divided by the scale because Seconds counts unscaled time: at 0.25, two game
    // seconds take eight seconds of ticks, or 480 frames.
    Seconds(content::levels::Fireworks::kClimbSeconds * 0.5f / c.timeScale);
    EXPECT_EQ(show->Bursts(), 0) << "rockets are still climbing";
    EXPECT_GT(show->LiveParticles(), 0) << "their trails show";
    // Together with the half climb above this makes one and a half climbs plus two launch
    // intervals, so a rocket launched two intervals after the first has had time to burst.
    Seconds((content::levels::Fireworks::kClimbSeconds + 2.0f * content::levels::Fireworks::kLaunchInterval) /
            c.timeScale);
    EXPECT_EQ(show->Bursts(), show->rockets);
    EXPECT_GT(show->LiveParticles(), show->sparks);
    // A whole show length on top of the time already run, so the end is certainly passed.
    Seconds(gameSeconds / c.timeScale);
    EXPECT_FALSE(show->playing());
    EXPECT_EQ(show->LiveParticles(), 0) << "every spark has faded";

    // Switched on again (a replayed finish), the show starts over.
    left->SetActive(false);
    left->SetActive(true);
    EXPECT_TRUE(show->playing());
    EXPECT_EQ(show->Bursts(), 0);
    // The time scale is global and would otherwise carry over into the next build and later tests.
    engine::Time::SetTimeScale(1.0f);
    Clear(level);
  }
}

TEST_F(LevelDocumentTest, ALampDrawsOnlyOnceItsCheckpointSwitchesItOn) {
  GameObject* level = Build(1);
  ASSERT_NE(level, nullptr);
  auto* point = level->GetComponentInChildren<RevivePoint>(true);
  ASSERT_NE(point, nullptr);
  GameObject* green = point->GreenLight.Get();
  GameObject* yellow = point->YellowLight.Get();
  ASSERT_TRUE(green && yellow);
  // The waiting lamp shows; the passed one is switched off and has not drawn anything yet.
  const auto* yellowLens = yellow->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(yellowLens, nullptr);
  EXPECT_TRUE(yellowLens->mesh && yellowLens->mesh->triangleCount() > 0 && yellowLens->mesh->Validate());
  // The lens renderer is added only when a lamp is first switched on, so a lamp that was never lit
  // has none at all.
  EXPECT_EQ(green->GetComponent<engine::MeshRenderer>(), nullptr);

  // Swaps the lamps by hand as a passed checkpoint would. With no tick afterwards, the green lamp
  // must have its renderer and mesh as soon as it is active.
  green->SetActive(true);
  yellow->SetActive(false);
  const auto* greenLens = green->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(greenLens, nullptr);
  EXPECT_TRUE(greenLens->isActiveAndEnabled());
  // The yellow lamp keeps the renderer it already had, which merely stops being active.
  EXPECT_FALSE(yellowLens->isActiveAndEnabled());
  ASSERT_TRUE(greenLens->mesh);
  EXPECT_TRUE(greenLens->mesh->Validate());
  // Lit in its own colour, not the waiting one's.
  const glm::vec4 lit = green->GetComponent<content::levels::LampGlow>()->color;
  // The colour is looked for among the mesh's vertex colours by exact match: the green lamp's own
  // must be there and the yellow lamp's must not.
  EXPECT_NE(std::find(greenLens->mesh->colors.begin(), greenLens->mesh->colors.end(), lit),
            greenLens->mesh->colors.end());
  EXPECT_EQ(std::find(greenLens->mesh->colors.begin(), greenLens->mesh->colors.end(),
                      yellow->GetComponent<content::levels::LampGlow>()->color),
            greenLens->mesh->colors.end());
}

}  // namespace
