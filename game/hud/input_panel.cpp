/*
 * Runs the riding screen's clock and its pause button. Update adds game time to the totals once
 * startTiming is set from outside and writes the label through AppendTime, the same formatter
 * FormatTime uses. OnEnable fills in the level number, asks for ads when they are open and opens
 * the panel after a delay; StopBtnClick quiets the ride, freezes time and shows the pause panel.
 */
#include "game/hud/input_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/texts/localized_text.h"
#include "game/texts/text_keys.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

InputPanel::InputPanel() {
  enter = AniDir::Down;
  exit = AniDir::Down;
  timeStringBuilder.reserve(16);
  // Invoke in OnEnable names the method by this string, so the two spellings must match.
  RegisterMethod("OpenPanel", [this] { OpenPanel(); });
  // From the moment a level's HUD exists, hidden or not, the keys go through its buttons.
  GlobalValuesManager::keysThroughHud = true;
}

InputPanel::~InputPanel() { GlobalValuesManager::keysThroughHud = false; }

InputPanel* InputPanel::instance() {
  if (InputPanel* held = instance_.Get()) return held;
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  // The result is kept in instance_, so the search runs again only when the held reference gives
  // null. While no panel is found, every call searches.
  instance_ = rt->FindObjectOfType<InputPanel>(/*includeInactive=*/true);
  return instance_.Get();
}

void InputPanel::AppendTime(std::string& out, float seconds) {
  // Float arithmetic throughout, so 75.43 s reads 01:15:43 and not 01:15:42.
  const int minutes = static_cast<int>(seconds / 60.0f);
  const int wholeSeconds = static_cast<int>(std::fmod(seconds, 60.0f));
  // Each field is cut off, not rounded: 65.5 s gives 1 whole minute, a remainder of 5 whole
  // seconds and 6550 mod 100 = 50, so 01:05:50.
  const int hundredths = static_cast<int>(std::fmod(seconds * 100.0f, 100.0f));
  fmt::format_to(std::back_inserter(out), "{:02d}:{:02d}:{:02d}", minutes, wholeSeconds, hundredths);
}

std::string InputPanel::FormatTime(float seconds) {
  std::string out;
  AppendTime(out, seconds);
  return out;
}

void InputPanel::Start() {
  if (engine::GameObject* ignition = engine::GameObject::Find("ignitionObj")) {
    ignitionObj = ignition;
    engine::Log::Info(ignition->name);
  }
  GlobalValuesManager::isGameOver = false;
  engine::Log::Info("开始计时");
}

void InputPanel::OnEnable() {
  Invoke("OpenPanel", kOpenDelay);
  if (engine::Text* t = levelTxt.Get()) Localize(*t, std::string(text_keys::kLevel), {std::to_string(GlobalValuesManager::currentLevel)});
  if (KxUtils::openAd) {
    KxUtils::adManager->showBannerAd(KxAdLocation::Game);
    KxUtils::adManager->showBannerAd(KxAdLocation::Game);
    KxUtils::adManager->showNativeIconAd(KxAdParame(nullptr, -1.0f, kIconAdTop, kIconAdRight, -1.0f));
  }
}

void InputPanel::OnDisable() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PauseCountingSound();
  KxUtils::adManager->hideNativeIcon();
}

void InputPanel::Update() {
  if (!startTiming) return;
  const float dt = engine::Time::deltaTime();
  totalTime_second += dt;
  totalTime += dt;
  minute = static_cast<int>(totalTime / 60.0f);
  // Clearing keeps the string's capacity, so the buffer is reused from frame to frame.
  timeStringBuilder.clear();
  AppendTime(timeStringBuilder, totalTime);
  if (engine::Text* t = minuteTxt.Get()) t->text = timeStringBuilder;
}

void InputPanel::StopBtnClick() {
  MusicManager* m = MusicManager::instance.Get();
  if (m) {
    m->PlayClickSound();
    m->PauseEvnMusic();
    m->MuteEngineSound();
  }
  if (engine::GameObject* ignition = ignitionObj.Get()) {
    if (auto* source = ignition->GetComponent<engine::AudioSource>()) source->Pause();
  }
  // Nothing in this class lifts the freeze again: StopPanel's Close, HomeBtn and RestartBtn each
  // set the scale back to 1.
  engine::Time::SetTimeScale(0.0f);
  if (engine::GameObject* panel = stopPanel.Get()) panel->SetActive(true);
}
