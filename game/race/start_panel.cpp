#include "game/race/start_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/race/ai/enemy_control.h"
#include "game/race/start_panel_person.h"
#include "game/state/global_values_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

void StartPanel::Awake() {
  if (MusicManager* m = MusicManager::instance.Get()) m->RecoverEngineSoundVolume();
  enemyControlList.clear();
  for (const char* name : {"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"}) {
    engine::GameObject* rider = engine::GameObject::Find(name);
    enemyControlList.emplace_back(rider ? rider->GetComponent<EnemyControl>() : nullptr);
  }
  if (!inputPanel) inputPanel = gameObject().runtime().FindObjectOfType<InputPanel>(/*includeInactive=*/true);
}

void StartPanel::Start() {
  // In a race the countdown brings the HUD in (the level UI hub leaves it to us).
  if (InputPanel* hud = inputPanel.Get()) hud->gameObject().SetActive(true);
  SetActive(imageMask, false);
  isStart = false;
  StartCoroutine(CountDown());
}

engine::Routine StartPanel::CountDown() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("UI_Start_CountDown", false, 1.0f);
  const engine::Ref<engine::GameObject> steps[] = {image3, image2, image1, imageGo};
  // Frame times are floats: sixty frames of 1/60 s may add up to a hair under a second.
  constexpr float kSlack = 1e-4f;
  for (const auto& step : steps) {
    const float seconds = step == imageGo ? kGoSeconds : kNumberSeconds;
    SetActive(step, true);
    const glm::vec3 rest = step ? step->transform().localScale() : glm::vec3(1.0f);
    for (float t = 0.0f; t < seconds - kSlack;) {
      co_await engine::NextFrame{};
      t += engine::Time::deltaTime();
      if (engine::GameObject* go = step.Get()) {
        go->transform().SetLocalScale(rest * StartPanelPerson::PulseFactor(t, seconds));
      }
    }
    if (engine::GameObject* go = step.Get()) go->transform().SetLocalScale(rest);
    SetActive(step, false);
  }
  if (InputPanel* hud = inputPanel.Get()) hud->startTiming = true;
  isStart = true;
  engine::Trace::Event("race_go");
  co_await engine::WaitForSeconds{engine::Random::Range(kGapMin, kGapMax)};
  // A throttle held since before GO only revved the engine; now it drives.
  if (SpeedUpBtn* throttle = speedUpBtn.Get(); throttle && throttle->isButtonPressed) {
    GlobalValuesManager::isSpeedUp = true;
  }
  for (const auto& control : enemyControlList) {
    if (EnemyControl* c = control.Get()) c->SetEnabled(true);
    co_await engine::WaitForSeconds{engine::Random::Range(kGapMin, kGapMax)};
  }
}
