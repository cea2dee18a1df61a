#include "game/race/start_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/race/ai/enemy_control.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kEnemyRoots{"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};

}  // namespace

void StartPanel::Awake() {
  // A race after a lower place starts with the engine muted by the results.
  if (MusicManager* m = MusicManager::instance.Get()) m->RecoverEngineSoundVolume(false);
  enemyControlList.clear();
  for (const char* name : kEnemyRoots) {
    engine::GameObject* root = engine::GameObject::Find(name, /*includeInactive=*/true);
    enemyControlList.emplace_back(root ? root->GetComponent<EnemyControl>() : nullptr);
  }
  StartPanelPerson::Awake();
}

void StartPanel::Start() {
  // The standings and the controls are on screen through the count.
  if (InputPanel* hud = inputPanel.Get()) hud->gameObject().SetActive(true);
  StartGame();
}

void StartPanel::OnGo() { engine::Trace::Event("race_go"); }

engine::Routine StartPanel::AfterGo() {
  enemyControlList.resize(kEnemyRoots.size());
  for (std::size_t i = 0; i < enemyControlList.size(); ++i) {
    // A rider placed after this panel woke is looked up now.
    if (!enemyControlList[i]) {
      if (engine::GameObject* root = engine::GameObject::Find(kEnemyRoots[i], true)) {
        enemyControlList[i] = root->GetComponent<EnemyControl>();
      }
    }
    if (EnemyControl* ai = enemyControlList[i].Get()) {
      ai->SetEnabled(true);
      engine::Trace::Event("ai_released", {{"rider", kEnemyRoots[i]}});
    }
    co_await engine::WaitForSeconds{engine::Random::Range(kReleaseGapMin, kReleaseGapMax)};
  }
}
