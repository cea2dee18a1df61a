#include "game/state/global_values_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/input.h"
#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "game/sdk/kx_utils.h"
#include "game/settings/player_settings.h"
#include "game/state/device_vibrator.h"
#include "game/flow/game_root.h"
#include "game/state/level_config.h"
#include "game/flow/level_notice.h"
#include "game/state/daily_mark.h"
#include "game/state/local_date_time.h"
#include "game/texts/language_setting.h"

using engine::PlayerPrefs;

namespace {

// "if the key exists, load it; otherwise write its default and leave the field as it is".
void LoadOrCreate(std::string_view key, int& field, int defaultValue) {
  if (PlayerPrefs::HasKey(key)) {
    field = PlayerPrefs::GetInt(key, field);
  } else {
    PlayerPrefs::SetInt(key, defaultValue);
  }
}

// A switch stored as an int; missing means on.
bool LoadSwitch(std::string_view key) {
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, 1) != 0;
  PlayerPrefs::SetInt(key, 1);
  return true;
}

// Brings a stored index back into range and writes the repaired value, so that the
// screens reading the key directly agree with the record.
void Repair(std::string_view key, int& field, int lo, int hi, int replacement) {
  if (field >= lo && field <= hi) return;
  engine::Log::Warning(
      fmt::format("GlobalValuesManager: stored {} {} is outside {}..{}; using {}", key, field, lo, hi, replacement));
  field = replacement;
  PlayerPrefs::SetInt(key, field);
}

int CountMissing(std::string_view word, int count) {
  int missing = 0;
  for (int n = 2; n <= count; ++n) {
    if (PlayerPrefs::GetInt(fmt::format("{}{}", word, n), 0) == 0) ++missing;
  }
  return missing - 1;
}

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

GlobalValuesManager::GlobalValuesManager() {
  if (!instance) instance = this;
}

// --- Creation -------------------------------------------------------------------------------

void GlobalValuesManager::Awake() {
  // The start-up scene is meant to load once; should it load again, the running manager
  // keeps the saved state it already holds and the newcomer removes itself.
  if (instance && instance.Get() != this) {
    engine::Log::Warning("GlobalValuesManager already exists; the second one is removed");
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  instance = this;
  isTest = IsTest;
  // The player's choice from the settings, or at the first launch the system's locale.
  IsEnglish = LoadLanguageSetting(SystemLocale()) == Language::English;
  isEnglish = IsEnglish;

  shinTrialOpenChance = KxUtils::getConfigIntValue("shinTrialOpenChance", 1) + 1;
  battleJumpChance = KxUtils::getConfigIntValue("battleJumpChance", 2) + 1;
  carTrialOpenChance = KxUtils::getConfigIntValue("carTrialOpenChance", 3) + 1;

  rewardStr.clear();
  revivePoint = glm::vec3(0.0f);
  choseBike = 0;
  choseCharacter = 0;
  flips = 0;

  StartLoading<LevelConfig>("Configs/LevelConfig",
                            [this](std::shared_ptr<LevelConfig> loaded) { OnResourceLoaded(std::move(loaded)); });
  maxLevel = LevelConfig::LEVEL_COUNT;

  if (IsTest) {
    PlayerPrefs::SetInt("CurrentLevel", CurrentLevel);
    PlayerPrefs::SetInt("UnlockLevel", maxLevel);
    PlayerPrefs::SetInt("Coin", 9999999);
    currentLevel = CurrentLevel;
    UnlockLevel_test = unlockLevel;
  }

  soundOn = LoadSwitch("SoundOn");
  if (PlayerPrefs::HasKey(rotationCountKey)) {
    rotationCount = PlayerPrefs::GetInt(rotationCountKey, 0);
  } else {
    PlayerPrefs::SetInt(rotationCountKey, 0);
    rotationCount = 0;
  }
  vibrationOn = LoadSwitch("VibrationOn");
  // Volumes, sizes and the window mode are needed before the first source or canvas is made.
  settings::Load();

  engine::DontDestroyOnLoad(&gameObject());
}

void GlobalValuesManager::OnEnable() {
  auto starts = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& s : starts) s();
}

// --- First frame ----------------------------------------------------------------------------

void GlobalValuesManager::Start() {
  if (duplicate_) return;
  LoadOrCreate("PassedLevelCount", passLevel, 0);
  LoadOrCreate("Coin", coin, 0);
  LoadOrCreate("CurrentLevel", currentLevel, 1);
  LoadOrCreate("CurrentPVELevel", currentPVELevel, 1);
  LoadOrCreate("UnlockLevel", unlockLevel, 1);
  LoadOrCreate("ChoseBike", choseBike, 0);
  LoadOrCreate("ChoseCharacter", choseCharacter, 0);
  for (const char* word : {"UnlockBike", "UnlockCharacter"}) {
    for (int n = 2; n <= 5; ++n) {
      const std::string key = fmt::format("{}{}", word, n);
      if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    }
  }
  RepairStoredRanges();
  ChoseBike = choseBike;
  LoadSettings();
}

// Level numbers and bike and rider indexes pick templates, table rows and list entries all
// over the game; a damaged or hand-edited store must not send any of them out of range.
void GlobalValuesManager::RepairStoredRanges() {
  const int levels = std::max(1, maxLevel);
  // Past the last level means everything is unlocked; below the first, nothing is yet.
  Repair("UnlockLevel", unlockLevel, 1, levels, std::clamp(unlockLevel, 1, levels));
  // The unlocked frontier is where Play leads anyway.
  Repair("CurrentLevel", currentLevel, 1, levels, unlockLevel);
  // Bike 0 and rider 0 are the ones every player owns.
  Repair("ChoseBike", choseBike, 0, std::max(0, bikeCount - 1), 0);
  Repair("ChoseCharacter", choseCharacter, 0, std::max(0, characterCount - 1), 0);
  // A balance below zero would be shown as a debt and spent further; the store never
  // sells on credit, so a negative balance can only be damage.
  Repair("Coin", coin, 0, std::numeric_limits<int>::max(), 0);
}

// --- Every frame ----------------------------------------------------------------------------

void GlobalValuesManager::Update() {
  if (duplicate_) return;
  DailyBookkeeping();
  DeveloperKeys();
  GetRigerGender(choseCharacter);
}

void GlobalValuesManager::DeveloperKeys() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::K))
    engine::Log::Warning(std::string("GlobalValuesManager.isGameOver :") + BoolText(isGameOver));
  if (Input::GetKeyDown(KeyCode::R)) {
    engine::Log::Warning(fmt::format("GlobalValuesManager.revivePoint :({:.2f}, {:.2f}, {:.2f})", revivePoint.x,
                                     revivePoint.y, revivePoint.z));
  }
  if (Input::GetKeyDown(KeyCode::L))
    engine::Log::Warning(fmt::format("GlobalValuesManager.currentlevel :{}", currentLevel));
  if (Input::GetKeyDown(KeyCode::U))
    engine::Log::Warning(fmt::format("GlobalValuesManager.unlocklevel :{}", unlockLevel));
}

// --- Services -------------------------------------------------------------------------------

void GlobalValuesManager::AddCoin(int num) {
  coin += num;
  PlayerPrefs::SetInt("Coin", coin);
}

void GlobalValuesManager::DecreaseCoin(int num) {
  coin -= num;
  PlayerPrefs::SetInt("Coin", coin);
}

void GlobalValuesManager::UnlockLevel() {
  // The results screen never unlocks past the last level; a stray call must not either,
  // or "CurrentLevel" would name a level that does not exist.
  unlockLevel = maxLevel > 0 ? std::min(unlockLevel + 1, maxLevel) : unlockLevel + 1;
  PlayerPrefs::SetInt("UnlockLevel", unlockLevel);
  PlayerPrefs::SetInt("CurrentLevel", unlockLevel);
}

void GlobalValuesManager::DrawFreePlayLevel() {
  if (maxLevel <= 1) return;
  // Only levels the game has content for: a draw must never pick one that cannot start.
  std::vector<int> choices;
  for (int level : LevelConfig::LevelsWithContent()) {
    if (level <= maxLevel && level != currentLevel) choices.push_back(level);
  }
  if (choices.empty()) return;
  currentLevel = choices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
}

int GlobalValuesManager::GetUnlockBike() { return CountMissing("UnlockBike", bikeCount); }

int GlobalValuesManager::GetUnlockCharacter() { return CountMissing("UnlockCharacter", characterCount); }

void GlobalValuesManager::SkinTrialCtrl() {
  if (GetUnlockBike() < 0 && GetUnlockCharacter() < 0) return;
  auto matches = [](int period) { return period != 0 && currentLevel % period == 0; };
  skinTrialOpen = matches(shinTrialOpenChance) || matches(carTrialOpenChance);
}

void GlobalValuesManager::GetRigerGender(int RiderIndex) {
  gender = (RiderIndex >= 2 && RiderIndex <= 4) ? 1 : 0;
  Gender = gender;
}

void GlobalValuesManager::EnemySkin() {
  const int c = choseBike;
  int bikes[4];
  for (int k = 0; k < 4; ++k) bikes[k] = (c >= 0 && c <= 3 && k >= c) ? k + 1 : k;
  enemyBlueBikeIndex = bikes[0];
  enemyPurpleBikeIndex = bikes[1];
  enemyWhiteBikeIndex = bikes[2];
  enemyYellowBikeIndex = bikes[3];
}

void GlobalValuesManager::ZhenDong(std::int64_t milliseconds) {
  if (!vibrationOn) return;
  // A zero or negative duration is no vibration at all (the phone's vibrator rejects it).
  if (milliseconds <= 0) return;
  DeviceVibrator::Vibrate(std::min<std::int64_t>(milliseconds, std::numeric_limits<int>::max()));
  engine::Log::Info(fmt::format("震动了： {}毫秒。", milliseconds));
}

// --- Daily lucky-wheel bookkeeping ----------------------------------------------------------

void GlobalValuesManager::LoadSettings() {
  if (PlayerPrefs::HasKey(LotterynumberKey)) {
    Lotterynumber = PlayerPrefs::GetInt(LotterynumberKey, 0);
  } else {
    PlayerPrefs::SetInt(LotterynumberKey, 0);
    Lotterynumber = 0;
  }
  if (PlayerPrefs::HasKey("FreeCount")) {
    FreeCount = PlayerPrefs::GetInt("FreeCount", 1);
  } else {
    FreeCount = 1;
    PlayerPrefs::SetInt("FreeCount", 1);
  }
  // A readable mark waits for the frame's bookkeeping, which also knows a clock moved back.
  if (PlayerPrefs::HasKey(PrefName) && ParseDateOfDateTime(PlayerPrefs::GetString(PrefName))) return;
  DailyBookkeeping();
}

namespace {
const daily::Keys& ResetKeys() {
  static const daily::Keys keys{std::string(GlobalValuesManager::PrefName),
                                std::string(GlobalValuesManager::ResetDaysKey)};
  return keys;
}
bool resetRefusedLogged = false;
}  // namespace

void GlobalValuesManager::DailyBookkeeping() {
  daily::Decision d = daily::DecideNow(ResetKeys(), false);
  if (d.writes.empty()) return;
  const int freeCount = d.counts ? FreeCount + 1 : FreeCount;
  if (d.counts) {
    d.writes.push_back({std::string(LotterynumberKey), 0});
    d.writes.push_back({"FreeCount", freeCount});
  }
  if (!PlayerPrefs::Commit(d.writes)) {
    if (!resetRefusedLogged) engine::Log::Warning("GlobalValuesManager: the daily reset could not be stored; it waits");
    resetRefusedLogged = true;
    return;
  }
  resetRefusedLogged = false;
  if (d.counts) {
    ResetLotterynumber();
  } else {
    engine::Log::Infof("GlobalValuesManager: the stored reset day is ahead of the clock ({}); it moves to today",
                       daily::StepName(d.step));
  }
  PlayerPrefs::Save();
}

void GlobalValuesManager::ResetLotterynumber() {
  Lotterynumber = 0;
  FreeCount += 1;
}

void GlobalValuesManager::SaveSettings() {
  // The day joins the list of days reset, so the rule of daily_mark.h knows it.
  daily::Decision d = daily::DecideNow(ResetKeys(), false);
  std::vector<engine::PrefWrite> writes{{std::string(PrefName), FormatLocalDateTime(LocalClock::Now())}};
  for (engine::PrefWrite& w : d.writes) {
    if (w.key == ResetDaysKey) writes.push_back(std::move(w));
  }
  writes.push_back({std::string(LotterynumberKey), Lotterynumber});
  writes.push_back({"FreeCount", FreeCount});
  if (!PlayerPrefs::Commit(writes)) engine::Log::Warning("GlobalValuesManager: the wheel's counters could not be stored");
  PlayerPrefs::Save();
}

bool GlobalValuesManager::IsMidnight() {
  // Only a later day not reset before counts: a clock set back never hands out another reset.
  return daily::DecideNow(ResetKeys(), false).counts;
}

// --- Catalogue --------------------------------------------------------------------------------

void GlobalValuesManager::OnResourceLoaded(std::shared_ptr<engine::Asset> loadedObject) {
  if (!loadedObject) return;
  if (auto catalogue = std::dynamic_pointer_cast<LevelConfig>(loadedObject)) {
    levelConfig = std::move(catalogue);
    levelConfig->LoadResources();
  }
  engine::Log::Info(loadedObject->name);
}

int GlobalValuesManager::ReportedLevelNumber() {
  if (isBattle) return currentPVELevel;
  if (passLevel < maxLevel) return currentLevel;
  return passLevel - maxLevel + 10001;
}

// --- Tests and new runs -----------------------------------------------------------------------

void GlobalValuesManager::ResetStaticState() {
  instance.Reset();
  settings::ResetForTests();
  LevelNotice::Reset();
  GameRoot::requestedTrack = 0;
  isTest = false;
  isGameOver = false;
  IsBraking = false;
  isSpeedUp = false;
  IsGas = false;
  IsRotatingCW = false;
  IsRotatingCCW = false;
  keysThroughHud = false;
  canUseGas = true;
  canBatttleUseGas = true;
  currentLevel = 1;
  passLevel = 0;
  unlockLevel = 1;
  currentPVELevel = 1;
  AiLevelCount = 0;
  soundOn = false;
  vibrationOn = false;
  coin = 0;
  choseCharacter = 4;
  choseBike = 4;
  bikeCount = 5;
  characterCount = 5;
  maxLevel = 0;
  isEnglish = false;
  rewardStr.clear();
  revivePoint = glm::vec3(0.0f);
  Lotterynumber = 0;
  DailyLimit = 10000;
  rotationCount = 0;
  FreeCount = 1;
  flips = 0;
  levelConfig.reset();
  FirstWin = false;
  SecondWin = false;
  gender = 0;
  skinTrialOpen = false;
  shinTrialOpenChance = 3;
  carTrialOpenChance = 4;
  battleJumpChance = 2;
  isBattle = false;
  enemyBlueSkinIndex = 0;
  enemyPurpleSkinIndex = 0;
  enemyYellowSkinIndex = 0;
  enemyWhiteSkinIndex = 0;
  enemyBlueBikeIndex = 0;
  enemyPurpleBikeIndex = 0;
  enemyWhiteBikeIndex = 0;
  enemyYellowBikeIndex = 0;
}
