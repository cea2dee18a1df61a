/*
 * Draws one row number and takes the four AI names from that row, one from each list. The chosen
 * names are static, so they can be read without the instance and stay until the next draw.
 */
#include "game/race/random_name_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

RandomNameManager::RandomNameManager()
    : EnemyBlueNames{"Eric", "Ron", "Wilmeth", "Lydia", "Page", "Darcy", "Susan", "Ida"},
      EnemyPurpleNames{"Sally", "Una", "Ella", "Liz", "Ray", "Nat", "Otis", "Phil"},
      EnemyYellowNames{"Reg", "Sam", "Alma", "Ira", "Gina", "Alice", "Ann", "Bella"},
      EnemyWhiteNames{"Cara", "Dora", "Hedy", "Isabel", "Jane", "Poppy", "Monica", "Emily"} {}

// A second instance returns before drawing, so the names already chosen survive it.
void RandomNameManager::Awake() {
  if (instance && instance.Get() != this) {
    engine::Log::Warning("RandomNameManager: one is running already; this one stands down");
    return;
  }
  instance = this;
  randomNameIndex = engine::Random::Range(0, 8);
  SetNames(randomNameIndex);
}

void RandomNameManager::SetNames(int index) {
  // Checking one list's size covers the others, since they share the fixed-size NameList type.
  if (index < 0 || index >= static_cast<int>(EnemyBlueNames.size())) return;
  const auto i = static_cast<std::size_t>(index);
  EnemyBlueName = EnemyBlueNames[i];
  EnemyPurpleName = EnemyPurpleNames[i];
  EnemyYellowName = EnemyYellowNames[i];
  EnemyWhiteName = EnemyWhiteNames[i];
}

void RandomNameManager::ReSetName() {
  // The upper bound is exclusive. A draw of -1 fails the range check in SetNames, which leaves the
  // names alone.
  randomNameIndex = engine::Random::Range(-1, 8);
  SetNames(randomNameIndex);
}

RandomNameManager* RandomNameManager::Create() {
  if (RandomNameManager* running = instance.Get()) return running;
  engine::GameObject* go = engine::GameObject::Create("RandomNameManager");
  go->runtime().DontDestroyOnLoad(go);
  return go->AddComponent<RandomNameManager>();
}

// Restores the values the statics are declared with, which are row 0 of the lists.
void RandomNameManager::ResetStaticState() {
  instance.Reset();
  randomNameIndex = 0;
  EnemyBlueName = "Eric";
  EnemyPurpleName = "Sally";
  EnemyYellowName = "Reg";
  EnemyWhiteName = "Cara";
}
