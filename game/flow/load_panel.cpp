/*
 * Runs the start-up screen along one of two paths chosen in Start: with a bundle manager it polls
 * until the bundles are done or have failed, otherwise a coroutine waits and loads the menu scene.
 * The poll is a chain of single Invoke calls, each scheduling the next, so it ends on success or
 * failure and a retry has to start it again.
 */
#include "game/flow/load_panel.h"

#include "engine/core/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/bundles/ab_mgr.h"
#include "game/texts/localized_text.h"

void LoadPanel::Awake() {
  // The Invoke calls refer to the method by this string, so the two must stay the same.
  RegisterMethod("CheckABLoadDone", [this] { CheckABLoadDone(); });
}

void LoadPanel::Start() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  if (abMgr) {
    Invoke("CheckABLoadDone", kABCheckSeconds);
    return;
  }
  StartCoroutine(LoadAsynchronously());
}

void LoadPanel::CheckABLoadDone() {
  ABMgr* mgr = abMgr.Get();
  if (!mgr) return;
  if (mgr->isDone) {
    engine::SceneManager::LoadScene(kBundleMenuScene);
    return;
  }
  if (!mgr->failed()) {
    Invoke("CheckABLoadDone", kABCheckSeconds);
    return;
  }
  // Waiting longer would only hang: say so, and offer another try.
  engine::Log::Errorf("bundles: cannot continue: {} ({})", mgr->failedBundle(), mgr->failure());
  if (LocalizedText* text = abFailText.Get()) text->Set(kBundleFailKey, {mgr->failedBundle()});
  if (engine::GameObject* panel = abFailPanel.Get()) panel->SetActive(true);
  if (engine::Slider* slider = loadSlider.Get()) slider->gameObject().SetActive(false);
}

void LoadPanel::RetryABLoad() {
  ABMgr* mgr = abMgr.Get();
  // Without a failure the poll is still running, and going on would start a second chain beside
  // it.
  if (!mgr || !mgr->failed()) return;
  engine::Log::Info("bundles: trying again");
  if (engine::GameObject* panel = abFailPanel.Get()) panel->SetActive(false);
  if (engine::Slider* slider = loadSlider.Get()) slider->gameObject().SetActive(true);
  mgr->RetryFullLoad();
  Invoke("CheckABLoadDone", kABCheckSeconds);
}

engine::Routine LoadPanel::LoadAsynchronously() {
  engine::WaitForSeconds delay{delayLoadPlayingScene};
  co_await delay;
  engine::AsyncOperationPtr load = engine::SceneManager::LoadSceneAsync(kMenuScene);
  // An unknown scene has been logged by the scene manager; the screen just stays.
  if (!load) co_return;
  engine::Wait loaded{load};
  co_await loaded;
}

void LoadPanel::Update() {
  engine::Slider* slider = loadSlider.Get();
  if (!slider || slider->value() >= 1.0f) return;
  // No delay at all means there is nothing to wait for: full at once.
  proValue = delayLoadPlayingScene > 0.0f ? engine::Time::deltaTime() / delayLoadPlayingScene : 1.0f;
  // With a delay of 1 s, a frame of 0.02 s adds 0.02, so 50 such frames take the slider from 0 to
  // 1.
  slider->SetValue(slider->value() + proValue);
}
