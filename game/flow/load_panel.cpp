#include "game/flow/load_panel.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

void LoadPanel::Start() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  StartCoroutine(LoadAsynchronously());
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
  slider->SetValue(slider->value() + proValue);
}
