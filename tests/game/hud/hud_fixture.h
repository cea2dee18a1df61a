#pragma once

// A solo level's UI as the level root template brings it: the HUD, the countdown and the
// pause panel under "LevelRoot(Clone)/Canvas", with the start-up objects running.

#include "../menus/ui_fixture.h"

#include "engine/ui/image.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/hud/stop_panel.h"
#include "game/race/start_panel_person.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/state/level_config.h"

#include <optional>

inline const std::string kCanvas = "LevelRoot(Clone)/Canvas";
inline const std::string kHud = kCanvas + "/InputPanel";

// Stands in for the switched-on ad manager: videos fail, or wait for the test to answer.
class FakeAds final : public KxAdManager {
 public:
  enum class Answer { Fail, Wait };
  Answer answer = Answer::Wait;
  std::optional<RewardVideoCallBack> pending;
  int requests = 0;
  void showReardVideoAd(std::optional<RewardVideoCallBack> callback) override {
    ++requests;
    if (!callback) return;
    if (answer == Answer::Fail) {
      if (callback->onFail) callback->onFail("video failed");
    } else {
      pending = std::move(callback);
    }
  }
};

class LevelUiTest : public UiTest {
 protected:
  // The level's UI for `level`, after its first frame; `battle` switches the mode first
  // (the hub leaves the HUD to the race panels then, so it is switched on here).
  void Level(int level = 1, bool battle = false) {
    if (!GlobalValuesManager::instance) BootServices();
    GlobalValuesManager::currentLevel = level;
    GlobalValuesManager::isBattle = battle;
    root = Instantiate(LevelConfig::LEVEL_ROOT_PATH);
    ASSERT_NE(root, nullptr);
    hud = Get<InputPanel>(kHud);
    ASSERT_NE(hud, nullptr);
    countdown = Get<StartPanelPerson>(kCanvas + "/StartPanelPerson");
    ASSERT_NE(countdown, nullptr);
    Frames(1);
    if (battle) hud->gameObject().SetActive(true);
  }
  SpeedUpBtn* Button(const std::string& name) { return Get<SpeedUpBtn>(kHud + "/" + name); }
  float Gauge() { return Get<engine::Image>(kHud + "/Gas/GasSlider")->fillAmount; }
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  // Skips the countdown: the timer runs as after GO.
  void Go() { hud->startTiming = true; }
  std::shared_ptr<FakeAds> InstallAds(FakeAds::Answer answer) {
    auto ads = std::make_shared<FakeAds>();
    ads->answer = answer;
    KxUtils::adManager = ads;
    return ads;
  }

  engine::GameObject* root = nullptr;
  InputPanel* hud = nullptr;
  StartPanelPerson* countdown = nullptr;
};
