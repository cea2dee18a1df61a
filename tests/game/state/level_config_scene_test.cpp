/*
 * Builds solo levels and race tracks through a LevelConfig on a live runtime, then inspects the
 * resulting objects: names, tags, order, colliders and theme. A solo build is a routine that needs
 * one or more frames, so the runtime has to tick before anything can be checked, while a track is
 * returned straight from the call. Refused builds are read from a captured log, and object counts
 * taken before and after show whether anything was left in the scene. Tests take pieces away by
 * changing the fixture's config or registering templates by path. The last two tests exercise
 * backgrounds and TerrainShape without building a level.
 */
#include "game/state/level_config.h"

#include "level_build_fixture.h"

#include "content/backgrounds/backgrounds.h"
#include "content/register_content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "game/state/terrain_shape.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::GameObject;

class LevelBuildTest : public LevelBuildFixture {
 protected:
  // Take the count after any setup that creates or destroys objects and compare it after the
  // build; equal totals mean the build left nothing behind.
  int CountObjects() {
    int n = 0;
    // The comma expression counts the object and then yields true, so the callback's answer does
    // not depend on n.
    rt->ForEachObject([&](GameObject&) { return ++n, true; }, true);
    return n;
  }
};

TEST_F(LevelBuildTest, SoloLevelIsBuiltWithItsBackgroundObstaclesAndUiRoot) {
  const int frames = BuildLevel(1, &gameRoot->transform());
  EXPECT_GE(frames, 1);  // the templates arrive asynchronously
  ASSERT_EQ(gameRoot->transform().childCount(), 2);

  GameObject* level = Child(*gameRoot, "Level_001(Clone)");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->tag, config->levelObjTag);
  EXPECT_EQ(GameObject::FindWithTag(config->levelObjTag), level);

  GameObject* bg = Child(*level, "Bg_Grass(Clone)");  // levels 1-10 use entry 2
  ASSERT_NE(bg, nullptr);
  EXPECT_NE(bg->GetComponent<LevelTheme>(), nullptr);
  GameObject* obstacles = Child(*level, "LevelResetObj_001(Clone)");
  ASSERT_NE(obstacles, nullptr);
  EXPECT_EQ(obstacles->tag, config->resetObjTag);
  EXPECT_EQ(GameObject::FindWithTag(config->resetObjTag), obstacles);

  GameObject* ui = Child(*gameRoot, "LevelRoot(Clone)");
  ASSERT_NE(ui, nullptr);
  GameObject* canvas = Child(*ui, "Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(gameRoot->transform().GetChild(0)->name(), "Level_001(Clone)");  // level first, UI root after

  // The level's own content: ground on layer 14, the spawn point and the finish.
  GameObject* ground = Child(*level, "Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layer(), 14);
  auto* terrain = ground->GetComponent<TerrainShape>();
  ASSERT_NE(terrain, nullptr);
  ASSERT_NE(ground->GetComponent<engine::EdgeCollider2D>(), nullptr);
  // Open terrain hands its own points to an edge collider unchanged, so what is drawn and what is
  // ridden on follow the same line.
  EXPECT_EQ(ground->GetComponent<engine::EdgeCollider2D>()->points(), terrain->points);
  EXPECT_NE(Child(*level, "BikeSpawnPosition"), nullptr);
  EXPECT_NE(Child(*level, "Finish"), nullptr);

  // After its first frame the ground wears the theme of the background built with it.
  rt->Tick(1.0 / 60);
  // The theme is read after the tick because the terrain takes it up during its first frame; right
  // after the build there is no promise that theme() is set.
  const LevelTheme* theme = bg->GetComponent<LevelTheme>();
  EXPECT_EQ(terrain->theme(), theme);
  EXPECT_EQ(terrain->fillColor, theme->groundColor);
  EXPECT_EQ(terrain->topColor, theme->groundTopColor);
  ASSERT_TRUE(terrain->mesh());
  EXPECT_GT(terrain->mesh()->triangleCount(), 0u);
  EXPECT_TRUE(terrain->mesh()->Validate());

  // The ground is solid where the bike will ride, on the ground layer.
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast({50.0f, 5.0f}, {0.0f, -1.0f}, 20.0f, engine::LayerMask::Of(engine::Layers::Ground));
  // The ray starts at y = 5 and points down for 20 units, so it reaches the surface at y = 0 after
  // 5 units with plenty to spare.
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3);
}

// Level 120 lies inside the catalogue's range but has no template, so the refusal comes from the
// missing content and not from the number.
TEST_F(LevelBuildTest, AMissingLevelStopsTheBuildWithNothingCreatedAndTheGameGoesOn) {
  const int before = CountObjects();
  engine::ScopedLogCapture cap;
  BuildLevel(120, &gameRoot->transform());  // the ladder is authored from the bottom up
  EXPECT_TRUE(
      cap->Contains("LevelConfig: level 120 cannot be built: no level template \"Prefabs/Level/LevelObj/Level_120\""));
  EXPECT_EQ(CountObjects(), before);
  EXPECT_EQ(gameRoot->transform().childCount(), 0);

  // Still usable: the next build works.
  BuildLevel(1, &gameRoot->transform());
  EXPECT_EQ(gameRoot->transform().childCount(), 2);
}

// The pieces are taken away one after another on the same config. Each message is matched as a
// fragment, so other complaints about these bare templates may follow it without failing the test.
TEST_F(LevelBuildTest, EveryMissingPieceIsCheckedBeforeAnythingIsCreated) {
  // A level built in code whose obstacle group was never authored.
  engine::Resources::RegisterTemplate("Prefabs/Level/LevelObj/Level_041", [](GameObject& r) {
    GameObject::Create("Ground", &r.transform());
  });
  // Level 31 gets both of its templates here, which leaves the background entry as the first thing
  // its error can name.
  engine::Resources::RegisterTemplate("Prefabs/Level/ResetObj/LevelResetObj_031", [](GameObject&) {});
  engine::Resources::RegisterTemplate("Prefabs/Level/LevelObj/Level_031", [](GameObject&) {});
  const int before = CountObjects();
  engine::ScopedLogCapture cap;

  BuildLevel(41, &gameRoot->transform());
  EXPECT_TRUE(cap->Contains("level 41 cannot be built: no obstacle template \"Prefabs/Level/ResetObj/LevelResetObj_041\""));

  // Entries 0 to 2 survive. Level 31 asks for (30 mod 50) div 10 = 3, the first index past the
  // end.
  config->levelBgObj.resize(3);  // level 31 wants entry 3
  BuildLevel(31, &gameRoot->transform());
  EXPECT_TRUE(cap->Contains("level 31 cannot be built: background entry 3 is missing (levelBgObj holds 3)"));

  // The shortened background list stays in force, but level 1 uses entry 2, which is still there,
  // so the level root is what this build lacks.
  config->levelRoot = nullptr;
  BuildLevel(1, &gameRoot->transform());
  EXPECT_TRUE(cap->Contains("level 1 cannot be built: the level root \"Prefabs/Level/LevelRoot\" is not loaded"));
  EXPECT_EQ(CountObjects(), before);
}

// The routine is started first and its parent destroyed before the runtime ticks, so the build has
// to notice the loss when it resumes instead of attaching to a dead object.
TEST_F(LevelBuildTest, AParentDestroyedWhileLoadingGetsNothing) {
  GameObject* holder = GameObject::Create("Holder");
  const engine::RoutineHandle h = host->Run(config->InitLevelByIdAsync(1, &holder->transform()));
  engine::DestroyImmediate(holder);
  // Counted after the holder is gone; counting earlier would make its removal look like a change
  // caused by the build.
  const int before = CountObjects();
  engine::ScopedLogCapture cap;
  // The loop ends as soon as the routine does; five frames is the cap that keeps a stuck routine
  // from hanging the test.
  for (int i = 0; i < 5 && rt->IsRoutineRunning(h); ++i) rt->Tick(1.0 / 60);
  EXPECT_FALSE(rt->IsRoutineRunning(h));
  EXPECT_TRUE(cap->Contains("level 1 not built: its parent was destroyed while it loaded"));
  EXPECT_EQ(CountObjects(), before);
}

TEST_F(LevelBuildTest, RaceTracksGetTheirBackgroundOnlyUpToTrackSix) {
  // These stand-alone templates hold just a Ground child and no LevelTheme, so any theme found on
  // track 6 or 7 below must have been added by the build.
  for (int id : {6, 7}) {
    engine::Resources::RegisterTemplate(LevelConfig::PVELevelPath(id), [](GameObject& r) {
      GameObject::Create("Ground", &r.transform());
    });
  }
  struct Case {
    int id;
    const char* background;  // null: the track brings its own
  };
  for (const Case& c : {Case{1, "Bg_Snow(Clone)"}, Case{6, "Bg_Race(Clone)"}, Case{7, nullptr}}) {
    // Each case gets its own parent, so the lookup of PVERoot(Clone) further down cannot find the
    // UI root of an earlier case.
    GameObject* parent = GameObject::Create("GameRoot" + std::to_string(c.id));
    GameObject* track = config->InitPVELevelById(c.id, &parent->transform());
    ASSERT_NE(track, nullptr) << c.id;
    EXPECT_EQ(track->name, "PVE_Level_" + std::string(c.id < 10 ? "00" : "0") + std::to_string(c.id) + "(Clone)");
    EXPECT_EQ(track->transform().parent(), &parent->transform());
    // Backgrounds are counted by their LevelTheme component and not by name, so one with an
    // unexpected name would still be noticed on track 7.
    int backgrounds = 0;
    for (int i = 0; i < track->transform().childCount(); ++i) {
      if (track->transform().GetChild(i)->gameObject().GetComponent<LevelTheme>()) ++backgrounds;
    }
    EXPECT_EQ(backgrounds, c.background ? 1 : 0) << c.id;
    if (c.background) {
      EXPECT_NE(Child(*track, c.background), nullptr) << c.id;
    }
    GameObject* ui = Child(*parent, "PVERoot(Clone)");
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(Child(*ui, "Canvas"), nullptr);
  }
}

// A track that cannot be built returns null as well as logging, so callers can test the result.
// Numbers on both sides of the range, 0 and 33, are tried first.
TEST_F(LevelBuildTest, AMissingTrackOrRaceRootCreatesNothing) {
  const int before = CountObjects();
  engine::ScopedLogCapture cap;
  EXPECT_EQ(config->InitPVELevelById(33, &gameRoot->transform()), nullptr);
  EXPECT_TRUE(cap->Contains("track 33 cannot be built: no track template \"Prefabs/PVE/Level/PVE_Level_033\""));
  EXPECT_EQ(config->InitPVELevelById(0, &gameRoot->transform()), nullptr);
  EXPECT_TRUE(cap->Contains("track 0 cannot be built"));

  // Two entries leave indices 0 and 1, and track 4 asks for index 3. Its template is registered on
  // the next line so that the track itself is not what is missing.
  config->levelBgObj.resize(2);
  engine::Resources::RegisterTemplate(LevelConfig::PVELevelPath(4), [](GameObject&) {});
  EXPECT_EQ(config->InitPVELevelById(4, &gameRoot->transform()), nullptr);
  EXPECT_TRUE(cap->Contains("track 4 cannot be built: background entry 3 is missing (levelBgObj holds 2)"));

  config->pveLevelRoot = nullptr;
  EXPECT_EQ(config->InitPVELevelById(1, &gameRoot->transform()), nullptr);
  EXPECT_TRUE(cap->Contains("track 1 cannot be built: the race root \"Prefabs/PVE/PVERoot\" is not loaded"));
  EXPECT_EQ(CountObjects(), before);
}

// The obstacle group is fetched as a template, whose name has no suffix; the copy made from it
// gains "(Clone)" and must carry the reset tag, because that tag is how the group is found in the
// scene.
TEST_F(LevelBuildTest, ResettableObstaclesAreReloadedTaggedForRevive) {
  auto reset = config->GetResetObjById(1);
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->name, "LevelResetObj_001");
  GameObject* group = engine::Instantiate(*reset, &gameRoot->transform());
  EXPECT_EQ(group->tag, config->resetObjTag);
  EXPECT_EQ(group->name, "LevelResetObj_001(Clone)");

  engine::ScopedLogCapture cap;
  EXPECT_EQ(config->GetResetObjById(77), nullptr);
  EXPECT_TRUE(cap->Contains("no obstacle template \"Prefabs/Level/ResetObj/LevelResetObj_077\" for level 77"));
}

TEST_F(LevelBuildTest, EveryBackgroundPaintsLayersFromFarToNearBehindThePlay) {
  const char* paths[] = {content::bg::kSnowPath,     content::bg::kSandPath,  content::bg::kGrassPath,
                         content::bg::kVolcanicPath, content::bg::kBeachPath, content::bg::kRacePath};
  std::set<std::string> themes;
  for (const char* path : paths) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(templ) << path;
    GameObject* bg = engine::Instantiate(*templ);
    const LevelTheme* theme = bg->GetComponent<LevelTheme>();
    ASSERT_NE(theme, nullptr) << path;
    themes.insert(theme->themeName);
    EXPECT_NE(theme->groundColor, theme->groundTopColor) << path;
    ASSERT_GE(bg->transform().childCount(), 3) << path;
    // Starts beyond any plausible depth so that the first layer passes the strict comparison;
    // after that each layer must be nearer than the one before it, and two at equal depth fail.
    float lastDepth = 1e9f;
    for (int i = 0; i < bg->transform().childCount(); ++i) {
      engine::Transform* layer = bg->transform().GetChild(i);
      const float depth = layer->localPosition().z;
      EXPECT_GT(depth, 0.0f) << path << " " << layer->name();
      EXPECT_LT(depth, lastDepth) << path << " layers go from far to near";
      lastDepth = depth;
      auto* renderer = layer->gameObject().GetComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr) << path;
      ASSERT_TRUE(renderer->mesh);
      std::string why;
      EXPECT_TRUE(renderer->mesh->Validate(&why)) << path << " " << layer->name() << ": " << why;
      EXPECT_GT(renderer->mesh->triangleCount(), 0u) << path << " " << layer->name();
      // Every layer has to use the one scenery material that TerrainShape hands out, not a copy of
      // it.
      EXPECT_EQ(renderer->material, TerrainShape::SceneryMaterial());
    }
  }
  // A set drops duplicates, so six entries mean that the six backgrounds all have different theme
  // names.
  EXPECT_EQ(themes.size(), 6u);
  // Instances share the painted geometry.
  GameObject* a = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::bg::kGrassPath));
  GameObject* b = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::bg::kGrassPath));
  // Compares the mesh handles, not their contents: two copies with equal but separately built
  // geometry would fail.
  EXPECT_EQ(a->transform().GetChild(1)->gameObject().GetComponent<engine::MeshRenderer>()->mesh,
            b->transform().GetChild(1)->gameObject().GetComponent<engine::MeshRenderer>()->mesh);
}

TEST_F(LevelBuildTest, TerrainShapesTurnIntoCollidersAndDrawing) {
  GameObject* block = GameObject::Create("Block");
  // The object is switched off while the shape is added and filled in, so the shape wakes with its
  // points and flags already set. Activating it is what brings the collider and the mesh into
  // being.
  block->SetActive(false);
  auto* shape = block->AddComponent<TerrainShape>();
  shape->closed = true;
  shape->points = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  shape->useTheme = false;
  block->SetActive(true);
  auto* poly = block->GetComponent<engine::PolygonCollider2D>();
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->points(), shape->points);
  // A closed outline becomes a polygon collider in place of the edge collider that open terrain
  // gets, never both on this block.
  EXPECT_EQ(block->GetComponent<engine::EdgeCollider2D>(), nullptr);
  ASSERT_TRUE(shape->mesh());
  // Fill (two triangles) and one band along the top face only.
  EXPECT_EQ(shape->mesh()->triangleCount(), 4u);

  engine::ScopedLogCapture cap;
  GameObject* thin = GameObject::Create("Thin");
  thin->SetActive(false);
  thin->AddComponent<TerrainShape>()->points = {{0, 0}};
  thin->SetActive(true);
  EXPECT_TRUE(cap->Contains("TerrainShape on \"Thin\": a surface needs at least 2 points, has 1"));
  EXPECT_EQ(thin->GetComponent<engine::EdgeCollider2D>(), nullptr);
  // Too few points give no collider, yet mesh() still returns a mesh, an empty one, so code that
  // reads it needs no special case here.
  EXPECT_EQ(thin->GetComponent<TerrainShape>()->mesh()->triangleCount(), 0u);
}

}  // namespace
