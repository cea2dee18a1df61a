#include "game/flow/startup_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/audio/music_manager.h"
#include "game/controls/controls_router.h"
#include "game/race/ai/ai_match_difficulty_mgr.h"
#include "game/race/ai/random_name_manager.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/texts/texts.h"

namespace {

template <class T>
void CreateOnce(const char* name) {
  if (engine::FindObjectOfType<T>(/*includeInactive=*/true)) return;
  engine::GameObject* go = engine::GameObject::Create(name);
  go->AddComponent<T>();
  engine::DontDestroyOnLoad(go);
}

}  // namespace

void BuildStartupObjects() {
  // Problems with the text tables are logged at start-up rather than at the first text.
  Texts::EnsureLoaded();
  CreateOnce<KxUtils>("KxUtils");
  CreateOnce<GlobalValuesManager>("GlobalValuesManager");
  // The player's bindings, and the keys and pad on every menu and panel.
  CreateOnce<ControlsRouter>("Controls");
  // The race opponents' names and the race difficulty last the whole run.
  CreateOnce<RandomNameManager>("RandomNameManager");
  CreateOnce<AIMatchDifficultyMgr>("AIMatchDifficultyMgr");
  // The sound manager reads the sound switch the game state loads, so it comes last.
  CreateMusicManager();
}
