#pragma once

#include "engine/core/asset.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/platform/component_registry.h"
#include "engine/render/sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

/// The level catalogue: how many solo levels and race tracks exist, where their templates
/// live, which background goes with which level and how fast each level must be ridden
/// for three stars. Loaded once from "Configs/LevelConfig" (a JSON document of the fields
/// below) and kept in GlobalValuesManager::levelConfig for the whole run.
class LevelConfig final : public engine::Asset {
 public:
  static constexpr int LEVEL_COUNT = 120;
  static constexpr int PVE_COUNT = 32;
  /// Sandbox levels: solo level documents numbered outside the ladder, for tuning level
  /// objects and taking pictures of them. Only `--level` opens them; the menu, the results
  /// and free play never do.
  static constexpr int SANDBOX_FIRST = 901;
  static constexpr int SANDBOX_LAST = 999;

  // Authored with the asset; the initial values are the catalogue's defaults.
  bool PVE = false;
  int LEVEL_MAP_COUNT = 5;
  int GRID_CAPACITY = 14;
  int NUMBER_OF_LEVELS_PRE_MAP = 10;
  std::string levelCellImagesPath = "UI/LevelCellImages";
  std::string numberImagesPath = "UI/NumberImages";
  std::string levelCellPrefabPath = "Prefabs/LevelCell";
  std::string levelNumberColorTxtPath = "Configs/LevelNumColor";
  std::string levelPassTimeTxtPath = "Configs/LevelPassTime";
  std::vector<std::shared_ptr<engine::Sprite>> levelCellImages;
  engine::TemplatePtr levelCellPrefab;
  std::map<std::string, std::string> levelCellNumberColor;
  std::map<int, int> levelPassTime;
  engine::TemplatePtr levelRoot;
  engine::TemplatePtr pveLevelRoot;
  /// Solo levels use entries 0 to 4, race tracks 1 to 6 entries 0 to 5.
  std::vector<engine::TemplatePtr> levelBgObj;
  std::string levelObjTag;
  std::string resetObjTag;

  std::string& LevelCellImagesPath() { return levelCellImagesPath; }
  const std::string& LevelCellImagesPath() const { return levelCellImagesPath; }
  std::string& LevelCellPrefabPath() { return levelCellPrefabPath; }
  const std::string& LevelCellPrefabPath() const { return levelCellPrefabPath; }
  std::string& LevelNumberColorTxtPath() { return levelNumberColorTxtPath; }
  const std::string& LevelNumberColorTxtPath() const { return levelNumberColorTxtPath; }
  std::string& LevelPassTimeTxtPath() { return levelPassTimeTxtPath; }
  const std::string& LevelPassTimeTxtPath() const { return levelPassTimeTxtPath; }
  std::map<std::string, std::string>& LevelCellNumberColor() { return levelCellNumberColor; }
  const std::map<std::string, std::string>& LevelCellNumberColor() const { return levelCellNumberColor; }
  std::map<int, int>& LevelPassTime() { return levelPassTime; }
  const std::map<int, int>& LevelPassTime() const { return levelPassTime; }
  engine::TemplatePtr& LevelCellPrefab() { return levelCellPrefab; }
  const engine::TemplatePtr& LevelCellPrefab() const { return levelCellPrefab; }
  std::vector<std::shared_ptr<engine::Sprite>>& LevelCellImages() { return levelCellImages; }
  const std::vector<std::shared_ptr<engine::Sprite>>& LevelCellImages() const { return levelCellImages; }

  /// Fills the tables and the root templates; test mode (GlobalValuesManager's IsTest)
  /// also loads the level cell template and the colour table. Stops at the first table
  /// that does not read, leaving the later steps undone. True when everything loaded.
  bool LoadResources();
  bool LoadResources(bool testMode);

  /// Three-star time of a level in seconds; 200 for a level the table does not list.
  int GetCurLevelPassTime(int curLevel) const;
  int GetLevelCount() const { return LEVEL_COUNT; }
  int GetPVECount() const { return PVE_COUNT; }
  bool GetPVE() const { return PVE; }

  /// Builds solo level `levelId` under `parent` (the scene root when null): the level, its
  /// background and its resettable obstacles, then the solo UI root beside it. Both level
  /// templates are requested together and awaited. When anything it needs is missing (a
  /// template, the root, the background, or what a rider needs to play it: see
  /// MissingForPlay) the build stops before creating any object, with one error that names
  /// the level and every missing piece.
  engine::Routine InitLevelByIdAsync(int levelId, engine::Transform* parent);
  /// Builds race track `pveId` under `parent` at once: the track, its background for
  /// tracks 1 to 6, and the race UI root beside it. Returns the track, or null (with an
  /// error, nothing created) when a template it needs is missing.
  engine::GameObject* InitPVELevelById(int pveId, engine::Transform* parent);
  /// The resettable obstacle template of solo level `index`, tagged `resetObjTag`; null
  /// (with an error) when there is none.
  engine::TemplatePtr GetResetObjById(int index) const;

  /// Index into levelBgObj for solo level `levelId`, or -1 when the map counts are not
  /// positive.
  int GetBgIndexOfLevel(int levelId) const;

  /// Whether the game has content for solo level `levelId` or race track `pveId`: a number
  /// in the catalogue's range whose template is authored (a document under the resources
  /// folder, or a template registered in code). Every way into a level or a track asks
  /// here before it starts one; nothing else decides that a level exists.
  static bool HasLevel(int levelId);
  static bool HasTrack(int pveId);
  /// A number in the sandbox range whose level document exists.
  static bool HasSandbox(int levelId);
  static bool IsSandboxNumber(int levelId) { return levelId >= SANDBOX_FIRST && levelId <= SANDBOX_LAST; }
  /// The solo levels that have content, in order.
  static std::vector<int> LevelsWithContent();

  static std::string LevelObjPath(int levelId);
  static std::string LevelResetObjPath(int levelId);
  static std::string PVELevelPath(int pveId);
  static constexpr const char* LEVEL_ROOT_PATH = "Prefabs/Level/LevelRoot";
  static constexpr const char* PVE_ROOT_PATH = "Prefabs/PVE/PVERoot";

  /// The fields a catalogue document may set.
  static const engine::FieldList<LevelConfig>& Fields();
  /// Reads a catalogue document; null with `error` ("<path>: field ...") when it is wrong.
  static std::shared_ptr<LevelConfig> FromJson(std::string_view resourcePath, std::string_view jsonText,
                                               std::string& error);
  /// Makes Resources::Load<LevelConfig> (and LoadAsync) read "<path>.json" documents.
  static void RegisterResourceLoader();

  // The pass time of a level the table does not list.
  static constexpr int NO_PASS_TIME = 200;
};
