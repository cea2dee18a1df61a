#include "game/state/level_config.h"

#include "engine/platform/json_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/level_objects/level_object_checks.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_check.h"
#include "game/state/tarn_tools.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// "{0:D3}": at least three digits, the sign in front of them.
std::string D3(int n) {
  const std::string digits = fmt::format("{:03}", std::abs(static_cast<long long>(n)));
  return n < 0 ? "-" + digits : digits;
}

// Tagging the loaded template: every instance made from it carries the tag, which is
// how revive finds the level and its obstacle group again.
engine::TemplatePtr Tagged(const engine::TemplatePtr& templ, const std::string& tag) {
  if (!templ || tag.empty()) return templ;
  return std::make_shared<engine::Template>(templ->name, [templ, tag](engine::GameObject& root) {
    templ->Build(root);
    root.tag = tag;
  });
}

engine::TemplatePtr LoadTemplate(const std::string& path) { return engine::Resources::Load<engine::Template>(path); }

// A template document on disk, or one registered by code (tests, levels built in code);
// asked without loading it, so a missing level logs nothing here.
bool HasTemplate(const std::string& path) {
  if (engine::Resources::Exists(path, {".json"})) return true;
  const std::vector<std::string> listed = engine::Resources::ListPaths(path.substr(0, path.rfind('/')));
  return std::binary_search(listed.begin(), listed.end(), path);
}

// A copy of `templ` that never wakes (its components see no Awake, so it spawns no rider),
// handed to `check` and destroyed, leaving nothing behind.
template <class F>
void OnSleepingCopy(const engine::Template& templ, F check) {
  engine::GameObject* holder = engine::GameObject::Create("LevelCheck");
  holder->SetActive(false);
  if (engine::GameObject* copy = engine::Instantiate(templ, &holder->transform())) check(*copy);
  engine::DestroyImmediate(holder);
}

// Level objects placed without a setting they need: the document reads, and the designer
// is told which one. A gap leaves an object that does nothing and the build goes on; a
// missing reference the object is nothing without comes back, to refuse the build.
std::vector<std::string> CheckSettingGaps(const engine::GameObject& copy, const std::string& path) {
  level_objects::SettingReport report = level_objects::CheckSettings(copy, path);
  for (const std::string& line : report.gaps) engine::Log::Error(line);
  return std::move(report.refusals);
}

// What an instance of `template` would lack: for play when `level` is set, and the
// settings its objects cannot do without.
std::vector<std::string> CheckInstance(const engine::Template& templ, const std::string& path, bool level) {
  std::vector<std::string> missing;
  OnSleepingCopy(templ, [&](engine::GameObject& copy) {
    if (level) missing = MissingForPlay(copy);
    const std::vector<std::string> refused = CheckSettingGaps(copy, path);
    missing.insert(missing.end(), refused.begin(), refused.end());
  });
  return missing;
}

}  // namespace

bool LevelConfig::HasLevel(int levelId) {
  return levelId >= 1 && levelId <= LEVEL_COUNT && HasTemplate(LevelObjPath(levelId));
}

bool LevelConfig::HasSandbox(int levelId) { return IsSandboxNumber(levelId) && HasTemplate(LevelObjPath(levelId)); }

bool LevelConfig::HasTrack(int pveId) { return pveId >= 1 && pveId <= PVE_COUNT && HasTemplate(PVELevelPath(pveId)); }

std::vector<int> LevelConfig::LevelsWithContent() {
  std::vector<int> levels;
  for (int id = 1; id <= LEVEL_COUNT; ++id) {
    if (HasLevel(id)) levels.push_back(id);
  }
  return levels;
}

std::string LevelConfig::LevelObjPath(int levelId) { return "Prefabs/Level/LevelObj/Level_" + D3(levelId); }
std::string LevelConfig::LevelResetObjPath(int levelId) {
  return "Prefabs/Level/ResetObj/LevelResetObj_" + D3(levelId);
}
std::string LevelConfig::PVELevelPath(int pveId) { return "Prefabs/PVE/Level/PVE_Level_" + D3(pveId); }

bool LevelConfig::LoadResources() {
  const GlobalValuesManager* manager = GlobalValuesManager::instance.Get();
  return LoadResources(manager != nullptr && manager->IsTest);
}

bool LevelConfig::LoadResources(bool testMode) {
  bool complete = true;
  if (testMode) {
    // Cell sprites have no resource form yet; the asset's own list stands.
    if (levelCellImages.empty()) {
      engine::Log::Warningf("LevelConfig: level cell sprites under \"{}\" cannot be loaded from resources",
                            levelCellImagesPath);
    }
    levelCellPrefab = LoadTemplate(levelCellPrefabPath);
    complete = complete && levelCellPrefab != nullptr;
    auto colours = TarnTools::TXT2Dictionary<std::string, std::string>(
        engine::Resources::Load<engine::TextAsset>(levelNumberColorTxtPath), "\t");
    if (!colours) {
      engine::Log::Errorf("LevelConfig.LoadResources: stopped at the colour table \"{}\"", levelNumberColorTxtPath);
      return false;
    }
    levelCellNumberColor = std::move(*colours);
  }

  auto passTimes =
      TarnTools::TXT2Dictionary<int, int>(engine::Resources::Load<engine::TextAsset>(levelPassTimeTxtPath), "\t");
  if (!passTimes) {
    engine::Log::Errorf("LevelConfig.LoadResources: stopped at the pass-time table \"{}\"", levelPassTimeTxtPath);
    return false;
  }
  levelPassTime = std::move(*passTimes);

  levelRoot = LoadTemplate(LEVEL_ROOT_PATH);
  complete = complete && levelRoot != nullptr;
  if (PVE) {
    pveLevelRoot = LoadTemplate(PVE_ROOT_PATH);
    complete = complete && pveLevelRoot != nullptr;
  }
  return complete;
}

int LevelConfig::GetCurLevelPassTime(int curLevel) const {
  auto it = levelPassTime.find(curLevel);
  return it == levelPassTime.end() ? NO_PASS_TIME : it->second;
}

int LevelConfig::GetBgIndexOfLevel(int levelId) const {
  if (levelId <= 10) return 2;
  if (levelId >= 20 && levelId <= 29) return 0;
  if (levelId == 30) return 1;
  const int perMap = NUMBER_OF_LEVELS_PRE_MAP;
  const int maps = LEVEL_MAP_COUNT;
  if (perMap <= 0 || maps <= 0) return -1;
  return ((levelId - 1) % (perMap * maps)) / perMap;
}

engine::Routine LevelConfig::InitLevelByIdAsync(int levelId, engine::Transform* parent) {
  engine::Runtime& rt = engine::Runtime::Current();
  const bool underParent = parent != nullptr;
  const engine::Ref<engine::GameObject> parentObject(underParent ? &parent->gameObject() : nullptr);
  const std::string levelPath = LevelObjPath(levelId);
  const std::string resetPath = LevelResetObjPath(levelId);

  auto levelRequest = engine::Resources::LoadAsync<engine::Template>(rt, levelPath);
  auto resetRequest = engine::Resources::LoadAsync<engine::Template>(rt, resetPath);
  // Named awaiters: g++ 12 releases a braced temporary's shared pointer twice when it is
  // awaited directly, which frees the request under our feet.
  engine::Wait levelLoaded{levelRequest};
  co_await levelLoaded;
  engine::Wait resetLoaded{resetRequest};
  co_await resetLoaded;

  // Everything is checked before the first object exists, so a failed build leaves
  // nothing behind and the scene stays usable; every missing piece is named at once.
  const engine::TemplatePtr level = levelRequest->Get<engine::Template>();
  const engine::TemplatePtr reset = resetRequest->Get<engine::Template>();
  std::vector<std::string> missing;
  if (!level) missing.push_back(fmt::format("no level template \"{}\"", levelPath));
  if (!reset) missing.push_back(fmt::format("no obstacle template \"{}\"", resetPath));
  if (!levelRoot) missing.push_back(fmt::format("the level root \"{}\" is not loaded", LEVEL_ROOT_PATH));
  const int bg = GetBgIndexOfLevel(levelId);
  if (bg < 0 || static_cast<size_t>(bg) >= levelBgObj.size() || !levelBgObj[static_cast<size_t>(bg)]) {
    missing.push_back(fmt::format("background entry {} is missing (levelBgObj holds {})", bg, levelBgObj.size()));
  }
  if (underParent && !parentObject) {
    engine::Log::Warningf("LevelConfig: level {} not built: its parent was destroyed while it loaded", levelId);
    co_return;
  }
  if (level) {
    const std::vector<std::string> unplayable = CheckInstance(*level, levelPath, true);
    missing.insert(missing.end(), unplayable.begin(), unplayable.end());
  }
  if (reset) {
    const std::vector<std::string> refused = CheckInstance(*reset, resetPath, false);
    missing.insert(missing.end(), refused.begin(), refused.end());
  }
  if (!missing.empty()) {
    engine::Log::Errorf("LevelConfig: level {} cannot be built: {}", levelId, fmt::join(missing, "; "));
    co_return;
  }
  engine::Transform* at = underParent ? &parentObject->transform() : nullptr;

  engine::GameObject* levelObj = engine::Instantiate(*Tagged(level, levelObjTag), at);
  engine::Instantiate(*levelBgObj[static_cast<size_t>(bg)], &levelObj->transform());
  engine::Instantiate(*Tagged(reset, resetObjTag), &levelObj->transform());
  engine::Instantiate(*levelRoot, at);
}

engine::GameObject* LevelConfig::InitPVELevelById(int pveId, engine::Transform* parent) {
  const std::string path = PVELevelPath(pveId);
  const engine::TemplatePtr track = LoadTemplate(path);
  if (!track) {
    engine::Log::Errorf("LevelConfig: track {} cannot be built: no track template \"{}\"", pveId, path);
    return nullptr;
  }
  if (!pveLevelRoot) {
    engine::Log::Errorf("LevelConfig: track {} cannot be built: the race root \"{}\" is not loaded", pveId,
                        PVE_ROOT_PATH);
    return nullptr;
  }
  // Tracks 7 and later bring their own background.
  const bool themed = pveId <= 6;
  const int bg = pveId - 1;
  if (themed && (bg < 0 || static_cast<size_t>(bg) >= levelBgObj.size() || !levelBgObj[static_cast<size_t>(bg)])) {
    engine::Log::Errorf("LevelConfig: track {} cannot be built: background entry {} is missing (levelBgObj holds {})",
                        pveId, bg, levelBgObj.size());
    return nullptr;
  }
  if (const std::vector<std::string> refused = CheckInstance(*track, path, false); !refused.empty()) {
    engine::Log::Errorf("LevelConfig: track {} cannot be built: {}", pveId, fmt::join(refused, "; "));
    return nullptr;
  }
  engine::GameObject* trackObj = engine::Instantiate(*track, parent);
  if (themed) engine::Instantiate(*levelBgObj[static_cast<size_t>(bg)], &trackObj->transform());
  engine::Instantiate(*pveLevelRoot, parent);
  return trackObj;
}

engine::TemplatePtr LevelConfig::GetResetObjById(int index) const {
  const std::string path = LevelResetObjPath(index);
  const engine::TemplatePtr reset = LoadTemplate(path);
  if (!reset) {
    engine::Log::Errorf("LevelConfig: no obstacle template \"{}\" for level {}", path, index);
    return nullptr;
  }
  return Tagged(reset, resetObjTag);
}

const engine::FieldList<LevelConfig>& LevelConfig::Fields() {
  static const engine::FieldList<LevelConfig> fields = [] {
    engine::FieldList<LevelConfig> f;
    f.Field("PVE", &LevelConfig::PVE)
        .Field("LEVEL_MAP_COUNT", &LevelConfig::LEVEL_MAP_COUNT)
        .Field("GRID_CAPACITY", &LevelConfig::GRID_CAPACITY)
        .Field("NUMBER_OF_LEVELS_PRE_MAP", &LevelConfig::NUMBER_OF_LEVELS_PRE_MAP)
        .Field("levelCellImagesPath", &LevelConfig::levelCellImagesPath)
        .Field("numberImagesPath", &LevelConfig::numberImagesPath)
        .Field("levelCellPrefabPath", &LevelConfig::levelCellPrefabPath)
        .Field("levelNumberColorTxtPath", &LevelConfig::levelNumberColorTxtPath)
        .Field("levelPassTimeTxtPath", &LevelConfig::levelPassTimeTxtPath)
        .Field("levelCellPrefab", &LevelConfig::levelCellPrefab)
        .Field("levelBgObj", &LevelConfig::levelBgObj)
        .Field("levelObjTag", &LevelConfig::levelObjTag)
        .Field("resetObjTag", &LevelConfig::resetObjTag);
    return f;
  }();
  return fields;
}

std::shared_ptr<LevelConfig> LevelConfig::FromJson(std::string_view resourcePath, std::string_view jsonText,
                                                   std::string& error) {
  auto config = engine::ReadJsonAsset(Fields(), resourcePath, jsonText, error);
  if (!config) return nullptr;
  return config;
}

void LevelConfig::RegisterResourceLoader() {
  engine::RegisterJsonAssetLoader<LevelConfig>(&FromJson);
}
