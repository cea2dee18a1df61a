#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

class LevelConfig;

// The game's global state: a class-wide record every scene reads and writes, and one
// persistent component that loads the saved progress, creates missing keys with their
// defaults, loads the level catalogue, runs the daily lucky-wheel reset and offers the
// coin, unlock, ownership, gender, AI-bike, vibration and resource-loading services.
//
// The services that need no particular object are static, so they can be called as
// GlobalValuesManager::AddCoin(n) as well as through instance.
class GlobalValuesManager : public engine::Component {
 public:
  GlobalValuesManager();

  // --- Class-wide record (initial values are those before the component exists) -------
  static inline engine::Ref<GlobalValuesManager> instance;
  static inline bool isTest = false;
  static inline bool isGameOver = false;
  static inline bool IsBraking = false;
  static inline bool isSpeedUp = false;
  static inline bool IsGas = false;
  static inline bool IsRotatingCW = false;
  static inline bool IsRotatingCCW = false;
  // A riding HUD is up and turns the desktop keys into the flags above, so the rider
  // root must not read the keys itself (they would drive before GO).
  static inline bool keysThroughHud = false;
  static inline bool canUseGas = true;
  static inline bool canBatttleUseGas = true;
  static inline int currentLevel = 1;
  static inline int passLevel = 0;
  static inline int unlockLevel = 1;
  static inline int currentPVELevel = 1;
  static inline int AiLevelCount = 0;
  static inline bool soundOn = false;
  static inline bool vibrationOn = false;
  static inline int coin = 0;
  static inline int choseCharacter = 4;
  static inline int choseBike = 4;
  static inline int bikeCount = 5;
  static inline int characterCount = 5;
  // Set from the catalogue's level count when the component is created.
  static inline int maxLevel = 0;
  static inline bool isEnglish = false;
  static inline std::string rewardStr;
  static inline glm::vec3 revivePoint{0.0f};
  static inline const std::string SIGN_IN_DATE_KEY = "SignInDate";
  static inline int Lotterynumber = 0;
  static inline int DailyLimit = 10000;
  static inline int rotationCount = 0;
  static inline int FreeCount = 1;
  static inline int flips = 0;
  // Empty until the asynchronous catalogue load has completed, at least a frame in.
  static inline std::shared_ptr<LevelConfig> levelConfig;
  static inline bool FirstWin = false;
  static inline bool SecondWin = false;
  static inline int gender = 0;
  static inline bool skinTrialOpen = false;
  static inline int shinTrialOpenChance = 3;
  static inline int carTrialOpenChance = 4;
  static inline int battleJumpChance = 2;
  static inline bool isBattle = false;
  static inline int enemyBlueSkinIndex = 0;
  static inline int enemyPurpleSkinIndex = 0;
  static inline int enemyYellowSkinIndex = 0;
  static inline int enemyWhiteSkinIndex = 0;
  static inline int enemyBlueBikeIndex = 0;
  static inline int enemyPurpleBikeIndex = 0;
  static inline int enemyWhiteBikeIndex = 0;
  static inline int enemyYellowBikeIndex = 0;

  static constexpr std::string_view PrefName = "LastResetDate";
  static constexpr std::string_view LotterynumberKey = "Lotterynumber";
  static constexpr std::string_view rotationCountKey = "RotationCount";
  // The days the wheel's reset ran on lately, beside "LastResetDate" (daily_mark.h): a clock
  // moved back and forward again never hands out a second free spin for one day.
  static constexpr std::string_view ResetDaysKey = "ResetDays";

  // --- Values set on the start-up object ---------------------------------------------
  int CurrentLevel = 1;
  int UnlockLevel_test = 1;
  float boostTimer = 0.0f;
  int ChoseBike = 0;
  // The language at creation (stored, or the locale's at the first launch), copied to
  // isEnglish; the settings switch both.
  bool IsEnglish = false;
  int Gender = 0;
  bool IsTest = false;
  bool SelectPanelOpen = false;
  bool isTestAi = false;

  // --- Services ------------------------------------------------------------------------
  // No upper bound; callers check affordability, so the balance may go below zero.
  static void AddCoin(int num);
  static void DecreaseCoin(int num);
  // Unlocks the next level and makes it the stored current level. Never past maxLevel.
  static void UnlockLevel();
  // Bikes (riders) still to buy, minus one: -1 when everything is owned.
  static int GetUnlockBike();
  static int GetUnlockCharacter();
  static void SkinTrialCtrl();
  // Riders 2 to 4 are female and use the female voice clips.
  void GetRigerGender(int RiderIndex);
  // The four AI riders take the bikes the player does not ride, in bike order.
  static void EnemySkin();
  // Vibrates for a rider's death; a desktop rumbles the gamepad when one is connected.
  static void ZhenDong(std::int64_t milliseconds);

  template <class T>
  void StartLoading(std::string path, std::function<void(std::shared_ptr<T>)> callback);
  template <class T>
  engine::Routine LoadResourceAsync(std::string path, std::function<void(std::shared_ptr<T>)> callback);

  static void LoadSettings();
  static void SaveSettings();
  static bool IsMidnight();
  static void ResetLotterynumber();
  // The daily step of every frame: the reset on a new day, the mark moved to today when it
  // lies too far ahead of the clock. The new values reach the record only once the store
  // has them, so a store that refuses never hands out a spin per frame.
  static void DailyBookkeeping();
  void OnResourceLoaded(std::shared_ptr<engine::Asset> loadedObject);

  // The level number every level start, win and fail report carries: the race counter in
  // races, the level in solo play, and 10001 upwards once the ladder is done.
  static int ReportedLevelNumber();

  // Free play: a random level other than the current one becomes current, drawn from the
  // levels the game has content for (LevelConfig::HasLevel). With no other such level
  // there is nothing to draw and the current one stays.
  static void DrawFreePlayLevel();

  // Every class-wide value back to its initial one (tests, and a new run).
  static void ResetStaticState();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  static void RepairStoredRanges();
  void DeveloperKeys();

  // Loads asked for before the component was enabled start when it is.
  std::vector<std::function<void()>> pendingStarts_;
  // A second manager found one already running and stands down.
  bool duplicate_ = false;
};

template <class T>
void GlobalValuesManager::StartLoading(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
  auto start = [this, path = std::move(path), callback = std::move(callback)]() mutable {
    StartCoroutine(LoadResourceAsync<T>(std::move(path), std::move(callback)));
  };
  // Creation runs before the component is enabled, and routines only run on enabled ones.
  if (isActiveAndEnabled()) {
    start();
  } else {
    pendingStarts_.push_back(std::move(start));
  }
}

template <class T>
engine::Routine GlobalValuesManager::LoadResourceAsync(std::string path,
                                                       std::function<void(std::shared_ptr<T>)> callback) {
  engine::ResourceRequestPtr request = engine::Resources::LoadAsync<T>(gameObject().runtime(), path);
  co_await engine::Wait{request};
  std::shared_ptr<T> loaded = request->template Get<T>();
  if (!loaded) engine::Log::Error("Failed to load resource: " + path);
  if (callback) callback(std::move(loaded));
}
