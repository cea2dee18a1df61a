#include "game/state/startup_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/audio/music_manager.h"
#include "game/controls/controls_router.h"
#include "game/race/random_name_manager.h"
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
  // The AI riders' names are drawn once per run and redrawn by each match screen.
  CreateOnce<RandomNameManager>("RandomNameManager");
  // The sound manager reads the sound switch the game state loads, so it comes last.
  CreateMusicManager();
}
