#pragma once

// A race's UI as "Prefabs/PVE/PVERoot" brings it, over a finish line and five riders that
// stand still until the test moves them (shapes of a rider's "Bike" under its root).

#include "../results/results_fixture.h"

#include "engine/audio/audio_source.h"
#include "game/race/ai/enemy_control.h"
#include "game/race/fail_panel.h"
#include "game/race/match_panel.h"
#include "game/race/ai/random_name_manager.h"
#include "game/race/rank_mgr.h"
#include "game/race/start_panel.h"
#include "game/race/win_panel.h"

#include <array>

inline const std::string kRace = "PVERoot(Clone)/Canvas";
inline const std::string kRaceHud = kRace + "/InputPanel";
inline const std::array<const char*, 4> kAis{"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};

class RaceTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    RandomNameManager::ResetStaticState();
    auto table = ClipTable();
    for (const char* clip : {"SFX_Fireworks", "SFX_Salute", "SFX_GameWin", "SFX_GameOver", "SFX_MatchSuccess",
                             "SFX_Unlock", "UI_CoinCounting"}) {
      table->audioClips.push_back(Clip(clip, 0.3));
    }
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), table);
  }
  void TearDown() override {
    ResultsTest::TearDown();
    RandomNameManager::ResetStaticState();
  }

  // The race: the riders at x = 0 (the player and the four AIs, each AI with a switched-off
  // controller and, with `engines`, an engine source on its bike), the line at x = 100,
  // the race UI, and its first frame.
  void Race(bool engines = false) {
    if (!GlobalValuesManager::instance) BootServices();
    GlobalValuesManager::isBattle = true;
    MatchPanel::AssignOpponents();
    player = Shape(engine::Layers::Player);
    for (std::size_t i = 0; i < kAis.size(); ++i) {
      ais[i] = Shape(engine::Layers::Enemy, kAis[i]);
      engine::GameObject& root = *Find(kAis[i]);
      root.AddComponent<EnemyControl>()->SetEnabled(false);
      if (engines) {
        engine::GameObject* bike = Find(std::string(kAis[i]) + "/Bike");
        auto* source = bike->AddComponent<engine::AudioSource>();
        source->SetEnabled(false);
      }
    }
    line = Line();
    raceRoot = Instantiate(LevelConfig::PVE_ROOT_PATH);
    ASSERT_NE(raceRoot, nullptr);
    ranks = engine::FindObjectOfType<RankMgr>(true);
    ASSERT_NE(ranks, nullptr);
    Frames(1);
  }
  // Puts a rider (root name) at world x.
  static void MoveTo(const std::string& root, float x) {
    engine::GameObject* go = Find(root);
    ASSERT_NE(go, nullptr) << root;
    go->transform().SetPosition({x, 0.0f, 0.0f});
  }
  // A rider crossing the line: its bike's shape enters, and the finish line lets it go
  // from the standings.
  void Cross(const std::string& root) {
    engine::Collider2D* shape = Get<engine::Collider2D>(root + "/Bike/BodyCollider");
    ASSERT_NE(shape, nullptr) << root;
    line->OnTriggerEnter2D(*shape);
  }
  // Runs the countdown out (GO at 3.5 s) and the slow refresh that sees it (at 4 s): the
  // standings refresh 20 times a second from here.
  void Go() { Seconds(4.05); }
  static const char* RowPath(int row) {
    static const std::array<std::string, 5> paths{
        kRaceHud + "/NumberOne", kRaceHud + "/RankBG/NumberTwo", kRaceHud + "/RankBG/NumberThree",
        kRaceHud + "/RankBG/NumberFour", kRaceHud + "/RankBG/NumberFive"};
    return paths[static_cast<std::size_t>(row)].c_str();
  }
  std::string RowName(int row) { return Text(std::string(RowPath(row)) + "/Text/Label"); }
  std::string RowPortrait(int row) {
    auto* image = Get<engine::Image>(std::string(RowPath(row)) + "/Image (1)");
    return image && image->sprite ? image->sprite->name : "<none>";
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int r = 0; r < 5; ++r) out.push_back(RowName(r));
    return out;
  }
  std::string Place() { return Text(kRaceHud + "/Place/CurNum/Text"); }

  engine::Collider2D* player = nullptr;
  std::array<engine::Collider2D*, 4> ais{};
  Finish* line = nullptr;
  engine::GameObject* raceRoot = nullptr;
  RankMgr* ranks = nullptr;
};
