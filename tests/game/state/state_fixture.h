#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "game/sdk/kx_utils.h"
#include "game/state/device_vibrator.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/state/local_date_time.h"

// A local wall-clock moment; noon by default so no time zone moves it to another day.
inline LocalClock::TimePoint LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The locale variables for the length of a test ("" unsets one); the earlier values come back after.
class ScopedLocale {
 public:
  ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (*value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh process with an empty (or given) preference store and a movable clock.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValuesManager::ResetStaticState();
    KxUtils::ResetStaticState();
    engine::Resources::Reset();
    store = engine::PrefsStore::CreateInMemory();
    engine::PlayerPrefs::Use(store);
    SetNow(LocalTime(2024, 12, 23));
    DeviceVibrator::Set(nullptr);
  }
  void TearDown() override {
    rt.reset();
    LocalClock::SetOverride(nullptr);
    DeviceVibrator::Set(nullptr);
    engine::Resources::Reset();
    GlobalValuesManager::ResetStaticState();
    KxUtils::ResetStaticState();
  }

  void SetNow(LocalClock::TimePoint t) {
    now = t;
    LocalClock::SetOverride([this] { return now; });
  }

  // Starts a run: a runtime and the manager created with its editor values set, as the
  // start-up scene would. Nothing has ticked yet.
  GlobalValuesManager* Boot(const std::function<void(GlobalValuesManager&)>& editorValues = {}) {
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    engine::Runtime::ConstructionScope scope(*rt);
    auto* gvm = engine::GameObject::Create("GlobalValuesManager")->AddComponent<GlobalValuesManager>();
    if (editorValues) editorValues(*gvm);
    return gvm;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) rt->Tick(1.0 / 60);
  }
  // Ends the run the way quitting the app does; the preference store stays.
  void Quit() {
    rt.reset();
    GlobalValuesManager::ResetStaticState();
    KxUtils::ResetStaticState();
  }

  static std::map<std::string, std::string> Stored() {
    std::map<std::string, std::string> out;
    for (const auto& e : engine::PlayerPrefs::Entries()) out[e.key] = e.value;
    return out;
  }

  std::shared_ptr<engine::PrefsStore> store;
  std::unique_ptr<engine::Runtime> rt;
  LocalClock::TimePoint now;
};
