/*
 * Fills one page of the level select with cells made from a shared template. Start makes sure the
 * catalogue holds template, pictures and number colours, works out how many levels are left for
 * this page, then gives each cell its name, picture, number and click action. The cell's own
 * LevelCell later settles lock and stars from the selfLevel set here. Without a catalogue or a
 * template the page stays empty.
 */
#include "game/menus/level_gird.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/level_cell.h"
#include "game/menus/level_cell_images.h"
#include "game/menus/select_panel.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/state/tarn_tools.h"

#include <algorithm>
#include <string>

namespace {

// Outside test mode the catalogue leaves the cell template, its pictures and the number
// colours to the level select; they are fetched on the first page that needs them.
void LoadCellResources(LevelConfig& config) {
  if (!config.levelCellPrefab) {
    config.levelCellPrefab = engine::Resources::Load<engine::Template>(config.levelCellPrefabPath);
  }
  if (config.levelCellImages.empty()) {
    if (auto images = engine::Resources::Load<LevelCellImages>(config.levelCellImagesPath)) {
      config.levelCellImages = images->sprites;
      // Names go onto sprites the catalogue shares by pointer, and the shorter list sets the
      // limit; the name is the key for the number's colour later.
      for (size_t k = 0; k < images->sprites.size() && k < images->names.size(); ++k) {
        if (images->sprites[k]) images->sprites[k]->name = images->names[k];
      }
    }
  }
  if (config.levelCellNumberColor.empty()) {
    if (auto colours = TarnTools::TXT2Dictionary<std::string, std::string>(
            engine::Resources::Load<engine::TextAsset>(config.levelNumberColorTxtPath), "\t")) {
      config.levelCellNumberColor = std::move(*colours);
    }
  }
}

}  // namespace

// With 25 levels and 10 a page, start 21 leaves 25 - 21 + 1 = 5 cells, start 11 is capped at 10
// and start 31 gives 0.
int LevelGird::CellCount(int start, int capacity, int levelCount) {
  const int left = levelCount - start + 1;
  if (left <= 0) return 0;
  return left <= capacity ? left : capacity;
}

void LevelGird::Start() {
  using GVM = GlobalValuesManager;
  LevelCount = GVM::maxLevel;
  if (!selectPanel.Get()) selectPanel = engine::FindObjectOfType<SelectPanel>(true);
  LevelConfig* config = GVM::levelConfig.get();
  if (!config) {
    engine::Log::Warning("LevelGird: the level catalogue is not loaded; the page stays empty");
    return;
  }
  LoadCellResources(*config);
  if (!config->levelCellPrefab) {
    engine::Log::Errorf("LevelGird: no level cell template at \"{}\"", config->levelCellPrefabPath);
    return;
  }
  const int n = CellCount(startLevelIndex, config->GRID_CAPACITY, LevelCount);
  // Both factors are held at 1 or more, so the remainder and division below never divide by zero.
  const int perMap = std::max(1, config->NUMBER_OF_LEVELS_PRE_MAP);
  const int cycle = perMap * std::max(1, config->LEVEL_MAP_COUNT);
  for (int i = startLevelIndex; i < startLevelIndex + n; ++i) {
    engine::GameObject* cell = engine::Instantiate(*config->levelCellPrefab, &transform());
    if (!cell) continue;
    cell->name = "levelcell_" + std::to_string(i);
    std::string spriteName;
    // Pictures repeat after the last map: with 10 levels a map and 3 maps, level 25 gives 24 / 10
    // = 2 and level 31 gives 30 % 30 = 0, the first again.
    const int picture = ((i - 1) % cycle) / perMap;
    if (engine::Image* img = cell->GetComponent<engine::Image>();
        img && picture < static_cast<int>(config->levelCellImages.size())) {
      img->sprite = config->levelCellImages[picture];
      if (img->sprite) spriteName = img->sprite->name;
    }
    if (i != 1) {
      for (const char* child : {"Mask", "Lock"}) {
        if (engine::Transform* t = cell->transform().Find(child)) t->gameObject().SetActive(true);
      }
    }
    if (LevelCell* c = cell->GetComponent<LevelCell>()) c->selfLevel = i;
    if (engine::Transform* num = cell->transform().Find("LevelNum")) {
      if (engine::Text* text = num->gameObject().GetComponentInChildren<engine::Text>()) {
        text->text = std::to_string(i);
        auto it = config->levelCellNumberColor.find(spriteName);
        if (it != config->levelCellNumberColor.end()) {
          glm::vec4 colour(1.0f);
          std::string error;
          // The template's colour stays when the picture has no entry or its text does not parse.
          if (engine::fields::ReadColor(nlohmann::json(it->second), colour, error)) text->color = colour;
        }
      }
    }
    if (engine::Button* b = cell->GetComponent<engine::Button>()) {
      // Captured as a Ref, so a click after the panel is gone does not load anything.
      const engine::Ref<SelectPanel> panel = selectPanel;
      b->onClick.AddListener([panel, i] {
        GlobalValuesManager::isBattle = false;
        if (SelectPanel* p = panel.Get()) p->LoadScene(i);
      });
    }
  }
}
