#include "game/race/start_panel_person.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/state/global_values_manager.h"

#include <algorithm>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

bool StartPanelPerson::ShowsInvitation(int level, int chance) {
  const int remainder = chance == 0 ? level : level % chance;
  return remainder == 0;
}

void StartPanelPerson::Awake() {
  if (!inputPanel) inputPanel = gameObject().runtime().FindObjectOfType<InputPanel>(/*includeInactive=*/true);
}

void StartPanelPerson::Start() {
  if (battlePage && !GlobalValuesManager::isBattle &&
      ShowsInvitation(GlobalValuesManager::currentLevel, GlobalValuesManager::battleJumpChance)) {
    battlePage->SetActive(true);
    return;
  }
  StartGame();
}

void StartPanelPerson::StartGame() {
  if (counting_ || isStart) return;
  counting_ = true;
  SetActive(imageMask, false);
  isStart = false;
  StartCoroutine(CountDown());
}

float StartPanelPerson::PulseFactor(float t, float seconds) {
  const float half = seconds * 0.5f;
  if (half <= 0.0f) return 1.0f;
  const float k = t < half ? std::clamp(t / half, 0.0f, 1.0f) : 1.0f - std::clamp((t - half) / half, 0.0f, 1.0f);
  return 1.0f + (kPulseScale - 1.0f) * k;
}

engine::Routine StartPanelPerson::CountDown() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("UI_Start_CountDown", false, 1.0f);
  const engine::Ref<engine::GameObject> steps[] = {image3, image2, image1, imageGo};
  // Frame times are floats: sixty frames of 1/60 s may add up to a hair under a second.
  constexpr float kSlack = 1e-4f;
  for (const auto& step : steps) {
    const float seconds = step == imageGo ? kGoSeconds : kNumberSeconds;
    SetActive(step, true);
    const glm::vec3 rest = step ? step->transform().localScale() : glm::vec3(1.0f);
    // The pulse runs here rather than in a routine of its own, so each number follows the
    // last in the very frame it ends.
    for (float t = 0.0f; t < seconds - kSlack;) {
      co_await engine::NextFrame{};
      t += engine::Time::deltaTime();
      if (engine::GameObject* go = step.Get()) go->transform().SetLocalScale(rest * PulseFactor(t, seconds));
    }
    if (engine::GameObject* go = step.Get()) go->transform().SetLocalScale(rest);
    SetActive(step, false);
  }
  if (InputPanel* hud = inputPanel.Get()) hud->startTiming = true;
  isStart = true;
  counting_ = false;
  OnGo();
  co_await engine::WaitForSeconds{engine::Random::Range(kThrottleDelayMin, kThrottleDelayMax)};
  // A throttle held since before GO only revved the engine; now it drives.
  if (SpeedUpBtn* throttle = speedUpBtn.Get(); throttle && throttle->isButtonPressed) {
    GlobalValuesManager::isSpeedUp = true;
  }
  engine::Routine after = AfterGo();
  co_await after;
}

engine::Routine StartPanelPerson::AfterGo() { co_return; }
