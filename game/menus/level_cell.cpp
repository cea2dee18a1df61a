/*
 * Dresses one level cell from saved progress. Awake only gathers the parts by child path; Start
 * reads selfLevel, which LevelGird assigns after instantiating the cell, and decides on lock,
 * stars and frame.
 */
#include "game/menus/level_cell.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <string>

std::string LevelCell::StarPath(int n) {
  const std::string k = std::to_string(n);
  return "StarList/Star" + k + "Gray/Star1Light (" + k + ")";
}

std::string LevelCell::StarKey(int level) { return "StarLevel" + std::to_string(level); }

void LevelCell::Awake() {
  levelBtn = GetComponent<engine::Button>();
  auto child = [this](const std::string& path) -> engine::GameObject* {
    engine::Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  lockImg = child("Lock");
  mask = child("Mask");
  lightFrame = child("LightFrame");
  starList.clear();
  for (int n = 1; n <= 3; ++n) starList.emplace_back(child(StarPath(n)));
}

void LevelCell::Start() {
  using GVM = GlobalValuesManager;
  // With unlockLevel at 5, cell 5 is open and cell 6 is locked.
  const bool locked = GVM::unlockLevel < selfLevel;
  if (locked) {
    if (engine::Button* b = levelBtn.Get()) b->interactable = false;
    if (engine::GameObject* g = lockImg.Get()) g->SetActive(true);
    if (engine::GameObject* g = mask.Get()) g->SetActive(true);
  } else if (engine::PlayerPrefs::HasKey(StarKey(selfLevel))) {
    // A damaged value shows what it can: never fewer than none, never more than three.
    const int stars = std::clamp(engine::PlayerPrefs::GetInt(StarKey(selfLevel)), 0, 3);
    // Two stars light entries 0 and 1 and switch entry 2 off; without a saved key the stars stay
    // as the template has them.
    for (int i = 0; i < static_cast<int>(starList.size()); ++i) {
      if (engine::GameObject* g = starList[i].Get()) g->SetActive(i < stars);
    }
  }
  if (engine::PlayerPrefs::GetInt("CurrentLevel", 1) == selfLevel) {
    if (engine::GameObject* g = lightFrame.Get()) g->SetActive(true);
  }
  // LevelGird switches Mask and Lock on for every cell but level 1, so an open cell has to take
  // them off again.
  if (!locked) {
    if (engine::GameObject* g = mask.Get()) g->SetActive(false);
    if (engine::GameObject* g = lockImg.Get()) g->SetActive(false);
  }
}
