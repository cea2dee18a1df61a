/*
 * Draws one index and copies the entry at it from each of the four colour lists into static names,
 * which the match screens read without going through the holder. Those names stay untranslated
 * identities. ShownName turns one into the player's language only when it is shown.
 */
#include "game/race/ai/random_name_manager.h"

#include <cctype>

#include "engine/core/random.h"
#include "game/texts/texts.h"

RandomNameManager::RandomNameManager()
    : EnemyBlueNames{"Eric", "Ron", "Wilmeth", "Lydia", "Page", "Darcy", "Susan", "Ida"},
      EnemyPurpleNames{"Sally", "Una", "Ella", "Liz", "Ray", "Nat", "Otis", "Phil"},
      EnemyYellowNames{"Reg", "Sam", "Alma", "Ira", "Gina", "Alice", "Ann", "Bella"},
      EnemyWhiteNames{"Cara", "Dora", "Hedy", "Isabel", "Jane", "Poppy", "Monica", "Emily"} {}

void RandomNameManager::Awake() {
  if (!instance) instance = this;
  // Starts at 0, not at -1 as in ReSetName, because there may be no earlier names to keep; the
  // upper bound 8 is not drawn.
  randomNameIndex = engine::Random::Range(0, 8);
  SetNames(randomNameIndex);
}

void RandomNameManager::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

void RandomNameManager::SetNames(int index) {
  // A -1 from ReSetName ends here: the names stay, while randomNameIndex itself holds -1.
  if (index < 0 || index >= static_cast<int>(EnemyBlueNames.size())) return;
  const auto i = static_cast<std::size_t>(index);
  EnemyBlueName = EnemyBlueNames[i];
  EnemyPurpleName = EnemyPurpleNames[i];
  EnemyYellowName = EnemyYellowNames[i];
  EnemyWhiteName = EnemyWhiteNames[i];
}

void RandomNameManager::ReSetName() {
  randomNameIndex = engine::Random::Range(-1, 8);
  SetNames(randomNameIndex);
}

std::string RandomNameManager::ShownName(const std::string& name) {
  std::string key = "race.rider.";
  // "Eric" gives "race.rider.eric". The cast is needed because tolower is undefined for the
  // negative values a plain char can hold.
  for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Texts::EnsureLoaded();
  const auto table = Texts::Table(Texts::Current());
  if (!table || !table->Has(key)) return name;
  return Texts::Get(key);
}

void RandomNameManager::ResetStaticState() {
  instance = {};
  randomNameIndex = 0;
  EnemyBlueName.clear();
  EnemyPurpleName.clear();
  EnemyYellowName.clear();
  EnemyWhiteName.clear();
}
