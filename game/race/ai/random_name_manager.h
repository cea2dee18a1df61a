#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

// The names of the four AI riders, one persistent holder for the whole run. Each colour has
// a list of eight; a race's four riders all take the entry at one drawn index. The names
// are the riders' identities; what a player reads is ShownName, from the text tables.
class RandomNameManager : public engine::Component {
 public:
  static inline engine::Ref<RandomNameManager> instance;

  using NameList = std::array<std::string, 8>;
  NameList EnemyBlueNames;
  NameList EnemyPurpleNames;
  NameList EnemyYellowNames;
  NameList EnemyWhiteNames;

  static inline int randomNameIndex = 0;
  static inline std::string EnemyBlueName;
  static inline std::string EnemyPurpleName;
  static inline std::string EnemyYellowName;
  static inline std::string EnemyWhiteName;

  RandomNameManager();

  // Draws the index again from -1 to 7; -1 keeps the last race's names.
  void ReSetName();
  // Sets the four names to entry `index` of their lists; an index outside 0-7 keeps them.
  void SetNames(int index);

  // The text the player reads for a rider's name, in the player's language
  // ("race.rider.<name in lower case>"); the name itself when the tables lack it.
  static std::string ShownName(const std::string& name);

  static void ResetStaticState();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
