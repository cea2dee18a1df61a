#include "game/hud/speed_up_btn.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/image.h"
#include "game/audio/music_manager.h"
#include "game/controls/controls.h"
#include "game/hud/input_panel.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <string>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

bool TimerStarted() {
  const InputPanel* hud = InputPanel::instance();
  return hud && hud->startTiming;
}

MusicManager* Sound() { return MusicManager::instance.Get(); }

// Not while a panel takes the keys and the pad, nor while paused (the pause panel may still
// be sliding in, before it has the focus).
bool RidingActionsLive() {
  if (Controls::MenuHasFocus()) return false;
  const InputPanel* hud = InputPanel::instance();
  const engine::GameObject* pause = hud ? hud->stopPanel.Get() : nullptr;
  return !(pause && pause->activeSelf());
}

}  // namespace

bool SpeedUpBtn::FreeBoostLeft(std::string_view key) { return engine::PlayerPrefs::GetInt(key, 0) != 1; }

void SpeedUpBtn::Awake() {
  GlobalValuesManager::canUseGas = FreeBoostLeft(kSoloGasKey);
  GlobalValuesManager::canBatttleUseGas = FreeBoostLeft(kBattleGasKey);
}

Action SpeedUpBtn::ActionFor(Move move) {
  switch (move) {
    case Move::EnumisBraking: return Action::Brake;
    case Move::EnumisSpeedUp: return Action::Throttle;
    case Move::EnumisGas: return Action::Boost;
    case Move::EnumisRotatingCW: return Action::LeanForward;
    case Move::EnumisRotatingCCW: return Action::LeanBack;
  }
  return Action::Count;
}

void SpeedUpBtn::OnPointerDown(engine::PointerEventData& e) { PointerDown(e.pointerId); }

void SpeedUpBtn::OnPointerUp(engine::PointerEventData& e) { PointerUp(e.pointerId); }

void SpeedUpBtn::PointerDown(int pointerId) {
  const bool firstFinger = pointers_.empty();
  if (std::find(pointers_.begin(), pointers_.end(), pointerId) == pointers_.end()) pointers_.push_back(pointerId);
  // A second finger on a held button changes nothing (and must not ask for a second video).
  if (firstFinger) Press();
}

void SpeedUpBtn::PointerUp(int pointerId) {
  const auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (pointers_.empty()) Release();
}

void SpeedUpBtn::FollowAction() {
  // The action's state rather than its edges: an input held since before the HUD came up
  // (the loading screen, a revive) presses as soon as the button is there.
  const bool held = Controls::Held(ActionFor(moveEnum)) && RidingActionsLive();
  if (held == actionHeld_) return;
  actionHeld_ = held;
  if (held) {
    PointerDown(kKeyPointer);
  } else {
    PointerUp(kKeyPointer);
  }
}

void SpeedUpBtn::Shrink() { transform().SetLocalScale({kPressedScale, kPressedScale, 1.0f}); }

void SpeedUpBtn::Press() {
  isButtonPressed = true;
  switch (moveEnum) {
    case Move::EnumisBraking:
      GlobalValuesManager::IsBraking = true;
      if (MusicManager* m = Sound()) m->PlayBrakeSound();
      Shrink();
      break;
    case Move::EnumisSpeedUp:
      // Before GO the throttle only revs; the countdown passes a held throttle on.
      if (TimerStarted()) GlobalValuesManager::isSpeedUp = true;
      if (engine::GameObject* guide = guidePanel.Get(); guide && guide->activeSelf()) {
        engine::Time::SetTimeScale(1.0f);
        guide->SetActive(false);
      }
      if (MusicManager* m = Sound()) m->PlayEngineSound();
      Shrink();
      break;
    case Move::EnumisRotatingCW:
      GlobalValuesManager::IsRotatingCW = true;
      Shrink();
      break;
    case Move::EnumisRotatingCCW:
      GlobalValuesManager::IsRotatingCCW = true;
      Shrink();
      break;
    case Move::EnumisGas:
      PressBoost();
      break;
  }
}

void SpeedUpBtn::PressBoost() {
  if (GlobalValuesManager::IsGas || !TimerStarted()) return;
  Shrink();
  GlobalValuesManager::canBatttleUseGas = FreeBoostLeft(kBattleGasKey);
  GlobalValuesManager::canUseGas = FreeBoostLeft(kSoloGasKey);
  if (GlobalValuesManager* gvm = GlobalValuesManager::instance.Get()) gvm->boostTimer = kBoostTimer;

  const bool battle = GlobalValuesManager::isBattle;
  const char* key = battle ? kBattleGasKey : kSoloGasKey;
  bool& freeBoost = battle ? GlobalValuesManager::canBatttleUseGas : GlobalValuesManager::canUseGas;

  if (freeBoost) {
    engine::PlayerPrefs::SetInt(key, 1);
    freeBoost = FreeBoostLeft(key);
    isGas = true;
  } else {
    if (MusicManager* m = Sound()) m->PlayClickSound();
    // The video may answer after this button has gone with its scene.
    const engine::Ref<SpeedUpBtn> self(this);
    KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
        [self, key, battle] {
          bool& flag = battle ? GlobalValuesManager::canBatttleUseGas : GlobalValuesManager::canUseGas;
          engine::PlayerPrefs::SetInt(key, 0);
          flag = FreeBoostLeft(key);
          if (SpeedUpBtn* b = self.Get()) {
            b->isGas = true;
            SetActive(b->XOne, false);
            SetActive(b->AD, true);
          }
        },
        [self, battle](const std::string& message) {
          if (SpeedUpBtn* b = self.Get()) b->isGas = false;
          KxUtils::showMsg(message);
          if (!battle) GlobalValuesManager::canUseGas = FreeBoostLeft(kSoloGasKey);
        }));
    SetActive(XOne, false);
    SetActive(AD, true);
  }

  if (isGas) {
    if (MusicManager* m = Sound()) m->PlayGasSound();
    GlobalValuesManager::IsGas = true;
    SetGaugeFill(1.0f);
  }
}

void SpeedUpBtn::Release() {
  isButtonPressed = false;
  switch (moveEnum) {
    case Move::EnumisBraking:
      GlobalValuesManager::IsBraking = false;
      if (MusicManager* m = Sound()) m->MuteBrakeSound();
      break;
    case Move::EnumisSpeedUp:
      GlobalValuesManager::isSpeedUp = false;
      break;
    case Move::EnumisRotatingCW:
      GlobalValuesManager::IsRotatingCW = false;
      break;
    case Move::EnumisRotatingCCW:
      GlobalValuesManager::IsRotatingCCW = false;
      break;
    case Move::EnumisGas:
      break;
  }
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SpeedUpBtn::OnDisable() {
  // The HUD hides at a crash or the finish: the bike is left braking.
  GlobalValuesManager::IsBraking = true;
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsGas = false;
  GlobalValuesManager::IsRotatingCCW = false;
  GlobalValuesManager::IsRotatingCW = false;
  if (MusicManager* m = Sound()) {
    m->MuteEngineSound();
    m->MuteBrakeSound();
  }
  // Fingers on a hidden button are not holding it: when the HUD comes back (a revive) it
  // starts released, and a boost cut off here does not go on showing its wind.
  pointers_.clear();
  actionHeld_ = false;
  isButtonPressed = false;
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (GaugeFill() > 0.0f) {
    SetGaugeFill(0.0f);
    SetActive(wind, false);
  }
}

float SpeedUpBtn::GaugeFill() const {
  const engine::GameObject* gauge = GasSlider.Get();
  const engine::Image* image = gauge ? gauge->GetComponent<engine::Image>() : nullptr;
  return image ? image->fillAmount : 0.0f;
}

void SpeedUpBtn::SetGaugeFill(float fill) {
  engine::GameObject* gauge = GasSlider.Get();
  if (engine::Image* image = gauge ? gauge->GetComponent<engine::Image>() : nullptr) image->fillAmount = fill;
}

void SpeedUpBtn::Update() {
  FollowAction();
  const bool freeBoost = GlobalValuesManager::isBattle ? GlobalValuesManager::canBatttleUseGas : GlobalValuesManager::canUseGas;
  if (!freeBoost && AD) {
    SetActive(AD, true);
    SetActive(XOne, false);
  }
  const float fill = GaugeFill();
  if (fill > 0.0f) {
    SetActive(XOne, false);
    SetActive(AD, true);
    SetActive(wind, true);
    // By frames, not by time: a boost is the same length of gauge at any frame rate.
    const float next = std::max(0.0f, fill - kGaugeStepPerFrame);
    SetGaugeFill(next);
    if (next == 0.0f) {
      SetActive(wind, false);
      GlobalValuesManager::IsGas = false;
    }
  }
}
