// The race tracks as the catalogue builds them: the five riders' places, the AI
// riders waiting at the start, checkpoints, camera triggers, a finish well beyond a solo
// level's, and each track's background.
#include <fmt/format.h>

#include <map>
#include <set>
#include <string>

#include "content/backgrounds/track_palettes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/checkpoints/revive_point.h"
#include "game/race/ai/enemy_control.h"
#include "game/race/ai/enemy_spawn_position.h"
#include "game/race/track_background.h"
#include "game/results/finish.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/bike_spawn_position.h"
#include "game/camera/change_camera_trigger.h"
#include "game/state/terrain_shape.h"
#include "tests/game/state/level_build_fixture.h"

namespace {

using engine::GameObject;

// Builds the race tracks one at a time in ascending id order, inspects the objects each build
// leaves in the scene, and tears them down before building the next. The order matters: background
// names gathered from tracks 7-10 are what the later tracks are compared against, and the tallies
// for 11-32 are judged only once the loop ends. Riders are found by name across the scene, so the
// teardown between tracks is what ties each result to the track just built.
class RaceTrackDocumentTest : public LevelBuildFixture {
 protected:
  void Clear(GameObject* track) {
    // Destruction is immediate because the next track is built in the same test body, with no
    // frame run in between.
    engine::DestroyImmediate(track);
    if (GameObject* ui = Child(*gameRoot, "PVERoot(Clone)")) engine::DestroyImmediate(ui);
    // Each name is searched until nothing is found, so several riders sharing a name all go; one
    // left over could satisfy the next track's lookup by name.
    for (const char* rider : {"BikeAndCharacter", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"}) {
      while (GameObject* go = GameObject::Find(rider)) engine::DestroyImmediate(go);
    }
    Finish::instance.Reset();
  }
};

TEST_F(RaceTrackDocumentTest, EveryTrackPlacesFiveRidersACourseAndItsBackground) {
  GlobalValuesManager::isBattle = true;
  // The catalogue's backgrounds of tracks 1-6, in its order.
  const char* catalogueThemes[] = {"Snow", "Sand", "Grass", "Volcanic", "Beach", "Race"};
  std::set<std::string> ownThemes;
  std::map<std::string, int> laterThemes;  // theme -> tracks on it, for 11-32
  for (int id = 1; id <= LevelConfig::PVE_COUNT; ++id) {
    SCOPED_TRACE(fmt::format("track {}", id));
    ASSERT_TRUE(LevelConfig::HasTrack(id));
    GameObject* track = config->InitPVELevelById(id, &gameRoot->transform());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->name, fmt::format("PVE_Level_{:03d}(Clone)", id));

    // A set folds repeated colours together, so four places with two alike would give a size of 3
    // and fail.
    std::set<EnemyColorType> colours;
    for (auto* spawn : track->GetComponentsInChildren<EnemySpawnPosition>(true)) colours.insert(spawn->selfColorType);
    EXPECT_EQ(colours.size(), 4u) << "one place for each AI colour";
    EXPECT_EQ(track->GetComponentsInChildren<BikeSpawnPosition>(true).size(), 1u);
    ASSERT_NE(GameObject::Find("BikeAndCharacter"), nullptr);
    for (const char* name : {"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"}) {
      GameObject* ai = GameObject::Find(name);
      ASSERT_NE(ai, nullptr) << name;
      auto* root = ai->GetComponent<BikeAndCharacter>();
      auto* control = ai->GetComponent<EnemyControl>();
      ASSERT_TRUE(root && control) << name;
      EXPECT_FALSE(root->enabled()) << name << " waits for the countdown";
      EXPECT_FALSE(control->enabled()) << name;
    }

    Finish* line = track->GetComponentInChildren<Finish>(true);
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->transform().position().x, 750.0f) << "longer than a solo level";
    EXPECT_GE(track->GetComponentsInChildren<RevivePoint>(true).size(), 2u) << "AI riders put back along the way";
    EXPECT_GE(track->GetComponentsInChildren<ChangeCameraTrigger>(true).size(), 2u);

    // Tracks 1-6 take the catalogue's background; 7-10 bring one of their own.
    LevelTheme* theme = track->GetComponentInChildren<LevelTheme>(true);
    ASSERT_NE(theme, nullptr);
    // Having a TrackBackground component is what marks a track as bringing its own background; the
    // theme name is then checked separately.
    const bool own = track->GetComponent<TrackBackground>() != nullptr;
    if (id <= 6) {
      EXPECT_FALSE(own);
      EXPECT_EQ(theme->themeName, catalogueThemes[id - 1]);
    } else {
      EXPECT_TRUE(own);
      for (const char* catalogue : catalogueThemes) EXPECT_NE(theme->themeName, catalogue);
      if (id <= 10) {
        // The insert reports false for a name already in the set, which catches two of tracks 7-10
        // sharing a theme.
        EXPECT_TRUE(ownThemes.insert(theme->themeName).second) << theme->themeName << " is another track's";
      } else {
        // Tracks 11-32 share their backgrounds in neighbouring pairs: 11 and 12, 13 and 14, ...
        const auto& entry = content::bg::LaterTrackBackgrounds()[static_cast<size_t>(id - 11) / 2];
        // The halved index pairs neighbours: 11 and 12 both give 0, 13 gives 1, and 32 gives 21 /
        // 2 = 10, so the table needs at least eleven entries.
        EXPECT_EQ(theme->themeName, entry.themeName);
        EXPECT_EQ(ownThemes.count(theme->themeName), 0u) << theme->themeName << " is one of tracks 7-10's";
        ++laterThemes[theme->themeName];
      }
    }
    // Comes last because the theme and finish pointers above refer to objects inside the track.
    Clear(track);
  }
  // Tracks 11-32 are 22 tracks, two to a theme, hence eleven names; a different PVE_COUNT would
  // change this figure.
  EXPECT_EQ(laterThemes.size(), 11u) << "eleven backgrounds for tracks 11-32";
  for (const auto& [name, tracks] : laterThemes) EXPECT_EQ(tracks, 2) << name;
  EXPECT_FALSE(LevelConfig::HasTrack(LevelConfig::PVE_COUNT + 1));
}

}  // namespace
