#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <string>

// The names of the four AI riders of a race, drawn from four lists of eight. One instance
// lives for the whole run (on the start-up object "RandomNameManager").
class RandomNameManager : public engine::Component {
 public:
  static inline engine::Ref<RandomNameManager> instance;

  using NameList = std::array<std::string, 8>;
  NameList EnemyBlueNames;
  NameList EnemyPurpleNames;
  NameList EnemyYellowNames;
  NameList EnemyWhiteNames;

  static inline int randomNameIndex = 0;
  static inline std::string EnemyBlueName = "Eric";
  static inline std::string EnemyPurpleName = "Sally";
  static inline std::string EnemyYellowName = "Reg";
  static inline std::string EnemyWhiteName = "Cara";

  RandomNameManager();

  // Draws an index from -1 to 7: 0 to 7 names the four riders from that row of the lists,
  // -1 keeps the last race's names.
  void ReSetName();
  // The four names from row `index` (0 to 7) of the lists; other rows change nothing.
  void SetNames(int index);

  // Creates the run's name holder on its own persistent object, or returns the one there is.
  static RandomNameManager* Create();
  static void ResetStaticState();

 protected:
  void Awake() override;
};
