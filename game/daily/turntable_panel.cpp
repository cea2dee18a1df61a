/*
 * Runs the prize wheel panel: free spins, spins paid for with a video, and a separate coin video.
 * Spin gets the whole outcome from wheel::Spin before anything moves and keeps it in pending_;
 * Update then turns the wheel through RotateWheel until Finish shows the result. While turning_ is
 * set, no new spin starts and the panel cannot close, so each turn reaches its Finish. RefreshTxt
 * and ShowSpinButtons redraw the counters and buttons from the stored state and hold none of the
 * results themselves.
 */
#include "game/daily/turntable_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/garage/garage_items.h"
#include "game/menus/coin_count.h"
#include "game/menus/main_panel.h"
#include "game/menus/msg_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/tarn_tools.h"
#include "game/texts/localized_text.h"
#include "game/texts/texts.h"

#include <cmath>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

void Sound(const char* clip, float volume = 1.0f) {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clip, false, volume);
}

// The segment under the pointer at wheel angle `z` (degrees, clockwise negative): segment
// i's middle sits at 36 × i degrees counter-clockwise from the top.
int SegmentUnder(float z, int count) {
  const float step = 360.0f / static_cast<float>(count);
  return static_cast<int>(std::floor((-z + step * 0.5f) / step));
}

}  // namespace

TurntablePanel::TurntablePanel() {
  enter = AniDir::Up;
  exit = AniDir::Up;
}

void TurntablePanel::Awake() {
  PanelUILayer::Awake();
  if (!mainPanel.Get()) mainPanel = engine::FindObjectOfType<MainPanel>(true);
  RegisterMethod("AddCoin", [this] { AddCoin(); });
}

void TurntablePanel::Start() {
  currentDay = LocalClock::Now();
  lists = wheel::Lists::From(prizes);
}

void TurntablePanel::OnEnable() {
  closing_ = false;
  OpenPanel();
  if (engine::Text* t = cointxt.Get()) t->text = std::to_string(GVM::coin);
  // Fills the lists when both are empty, as they are when the panel opens before Start has run,
  // and also when every prize in them has been used up.
  if (lists.available.empty() && lists.grand.empty()) lists = wheel::Lists::From(prizes);
  RefreshTxt();
  ShowSpinButtons();
}

void TurntablePanel::ShowSpinButtons() {
  // One of the two buttons shows at a time, and free spins come before video spins.
  const bool free = GVM::FreeCount > 0;
  if (engine::Button* b = spin_free_btn.Get()) b->gameObject().SetActive(free);
  if (engine::Button* b = spin_btn.Get()) b->gameObject().SetActive(!free);
}

void TurntablePanel::RefreshTxt() {
  if (engine::Button* b = spin_btn.Get()) {
    const bool spent = GVM::Lotterynumber >= GVM::DailyLimit;
    b->interactable = !spent;
    // The colours are taken once, before the first greying. Taken later, they would record the
    // grey as the button's own colour.
    if (spentColours_.empty()) {
      TarnTools::OperationRecursively<engine::Image>(b->gameObject(), [this](engine::Image& img) {
        spentColours_.emplace_back(engine::Ref<engine::Image>(&img), img.color);
      });
    }
    // Grey while the day's spins are spent; its own colours again once a new day comes.
    for (const auto& [ref, colour] : spentColours_) {
      if (engine::Image* img = ref.Get()) img->color = spent ? engine::Color(0.6f, 0.6f, 0.6f, 1.0f) : colour;
    }
  }
  if (engine::Text* t = lotterynumberTxt.Get()) Localize(*t, "wheel.spins_today", {std::to_string(GVM::Lotterynumber)});
  if (engine::Text* t = freeCountTxt.Get()) Localize(*t, "wheel.free_left", {std::to_string(std::max(0, GVM::FreeCount))});
  // The stored value is clamped before it is shown, so the bar and its text stay within 0 to
  // kSliderMax.
  const int bar = std::clamp(engine::PlayerPrefs::GetInt(wheel::kSliderKey, 0), 0, wheel::kSliderMax);
  if (!engine::PlayerPrefs::HasKey(wheel::kSliderKey)) engine::PlayerPrefs::SetInt(wheel::kSliderKey, 0);
  // Once rider 4 is owned the bar gives way to Tips2.
  const bool riderOwned = garage::Owns(garage::Item::Rider, 4);
  if (engine::Slider* s = slider.Get()) {
    s->SetValueWithoutNotify(static_cast<float>(bar));
    s->gameObject().SetActive(!riderOwned);
  }
  if (engine::GameObject* tips = Tips2.Get()) tips->SetActive(riderOwned);
  if (engine::Text* t = rotationCountTxt.Get()) {
    Localize(*t, "wheel.progress", {std::to_string(bar), std::to_string(wheel::kSliderMax)});
  }
}

void TurntablePanel::ResetDailyStatus() {
  // The counters' own day is the record's business (GlobalValuesManager's daily rule);
  // here a new day only brings the grand prizes back.
  if (LocalDateOf(currentDay) == LocalDateOf(LocalClock::Now())) return;
  currentDay = LocalClock::Now();
  // Both lists are rebuilt, so prizes taken out the day before can be drawn again.
  lists = wheel::Lists::From(prizes);
}

void TurntablePanel::StartSpin() {
  if (turning_) return;
  // A free spin needs no video and starts at once; otherwise Spin runs only from the reward
  // callback, and a failed video costs no spin.
  if (GVM::FreeCount > 0) {
    Spin(true);
    return;
  }
  Click();
  const engine::Ref<TurntablePanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        if (TurntablePanel* p = self.Get()) p->Spin(false);
      },
      [](const std::string& message) {
        engine::Log::Info("激励视频播放失败");
        engine::Trace::Event("wheel_video_failed", {{"message", message}});
        KxUtils::showMsg(message);
      }));
}

// Refreshes the video button by switching it off and on, then follows the ordinary path: StartSpin
// still decides by FreeCount whether a video is needed.
void TurntablePanel::StartFreeSpin() {
  if (engine::Button* b = spin_btn.Get()) {
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
  }
  StartSpin();
}

void TurntablePanel::Spin(bool free) {
  // Tested again here because a video may end after another spin has begun.
  if (turning_) return;
  // Must come before the draw, so that the first spin of a new day draws from the full lists.
  ResetDailyStatus();
  const wheel::Outcome out = wheel::Spin(prizes, lists, free, [] { return engine::Random::Value(); });
  engine::Trace::Event("wheel_spin", {{"result", wheel::ResultName(out.result)},
                                      {"free", free},
                                      {"segment", out.segment},
                                      {"guaranteed", out.guaranteed},
                                      {"coins", out.coins},
                                      {"item", out.itemWon},
                                      {"riderBySlider", out.riderBySlider},
                                      {"RotationCount", GVM::rotationCount},
                                      {"Lotterynumber", GVM::Lotterynumber},
                                      {"FreeCount", GVM::FreeCount},
                                      {"R4_Slider", out.slider}});
  if (out.result == wheel::Outcome::Result::DailyLimit) {
    RefreshTxt();
    if (MsgPanel* msg = msgPanel.Get()) {
      // The text is put in place before the message panel comes up. Switching it off first makes
      // it open afresh even if it was still showing.
      GVM::rewardStr = Texts::Get("wheel.limit");
      msg->gameObject().SetActive(false);
      msg->gameObject().SetActive(true);
    }
    return;
  }
  // Any other result without a spin ends here, before segment is used as an index.
  if (out.result != wheel::Outcome::Result::Spun) return;
  if (out.riderBySlider) engine::Log::Info("rider");
  engine::Log::Info(prizes[out.segment].name);
  pending_ = out;
  turning_ = true;
  // Starts below zero: Update lets kWindUp seconds pass before the wheel moves.
  turnTime_ = -kWindUp;
  ticks_ = 0;
  // A positive angle; RotateWheel turns to its negative. With 10 prizes and segment 3 it is 3708.
  targetAngle = 360.0f / static_cast<float>(prizes.size()) * static_cast<float>(out.segment) + 3600.0f;
  // Start from where the last spin stopped, within one turn, so every spin turns ten times.
  startAngle_ = std::fmod(-(360.0f / static_cast<float>(prizes.size()) * static_cast<float>(lastTick_)), 360.0f);
  if (engine::GameObject* m = Mask.Get()) m->SetActive(true);
  Sound("UI_Lottery_Wheel");
  // Called again after the draw, since FreeCount may have changed and the other button may be due.
  ShowSpinButtons();
  RefreshTxt();
}

void TurntablePanel::Update() {
  if (!turning_) return;
  // Unscaled time keeps the wheel turning at the same speed whatever the game's time scale is.
  turnTime_ += engine::Time::unscaledDeltaTime();
  if (turnTime_ < 0.0f) return;
  RotateWheel(pending_.segment);
}

void TurntablePanel::RotateWheel(int segment) {
  const int count = static_cast<int>(prizes.size());
  const float t = std::min(1.0f, turnTime_ / kTurnSeconds);
  const float target = -(360.0f / static_cast<float>(count) * static_cast<float>(segment) + 3600.0f);
  // The last step uses the target itself rather than the eased value, so the wheel stops exactly
  // on the middle of the segment.
  const float z = t >= 1.0f ? target : startAngle_ + (target - startAngle_) * engine::Evaluate(ease, t);
  if (engine::GameObject* w = Root_Turntable.Get()) w->transform().SetLocalEulerAngles({0.0f, 0.0f, z});
  const int under = SegmentUnder(z, count);
  // The pointer has reached another segment since the last sound. Several segments passed in one
  // frame make one click, but ticks_ still counts them all: from segment 0 to segment 3 of 10 it
  // ends at 103.
  if (under != lastTick_ + ticks_) {
    ticks_ = under - lastTick_;
    Sound("UI_Click_Button", 0.35f);
  }
  if (t >= 1.0f) Finish();
}

void TurntablePanel::Finish() {
  turning_ = false;
  const int count = static_cast<int>(prizes.size());
  // Stored as a plain index without the full turns, so the next start angle lies within one turn.
  lastTick_ = pending_.segment;
  const wheel::Outcome& out = pending_;
  // What the player sees under the pointer, read from the wheel itself.
  const engine::GameObject* w = Root_Turntable.Get();
  // Without a wheel object the planned angle is used, so the trace still names a segment.
  const float shown = w ? w->transform().localEulerAngles().z : -targetAngle;
  // The double remainder brings a negative index into range. An angle read back as 252 with 10
  // segments gives -7, then 3, the same as -3708 would.
  engine::Trace::Event("wheel_stopped", {{"segment", out.segment},
                                         {"under_pointer", ((SegmentUnder(shown, count) % count) + count) % count},
                                         {"turns", ticks_ / count},
                                         {"ticks", ticks_},
                                         {"coins", GVM::coin}});
  engine::Log::Info(out.logText);
  if (out.coins > 0) {
    if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
      UI_CoinTween = engine::Instantiate(*templ, transform().parent());
    }
    // RefreshCoin expects the coins to be in GVM::coin already; this step only brings the display
    // up to date.
    RefreshCoin(out.coins);
  } else {
    MainPanel::OnCoinChange.Invoke();
  }
  GVM::rewardStr = Texts::Format(out.textKey, out.coins);
  if (MsgPanel* msg = msgPanel.Get()) {
    msg->gameObject().SetActive(false);
    msg->gameObject().SetActive(true);
  }
  // The mask goes only now, at the end of the turn it was switched on for.
  if (engine::GameObject* m = Mask.Get()) m->SetActive(false);
  RefreshTxt();
}

// Takes n off the balance to get the amount before the win: 8000 after winning 1000 hands Shown
// 7000.
void TurntablePanel::RefreshCoin(int n) {
  MainPanel::OnCoinChange.Invoke();
  engine::Text* t = cointxt.Get();
  if (!t) return;
  coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin - n) + n, 1.0f, 1.5f);
}

void TurntablePanel::Close() {
  // Closing during a turn would switch the object off before Finish has shown the result.
  if (closing_ || turning_) return;
  closing_ = true;
  Click();
  MainPanel::OnCoinChange.Invoke();
  const engine::Ref<TurntablePanel> self(this);
  ClosePanel([self] {
    if (TurntablePanel* p = self.Get()) p->gameObject().SetActive(false);
  });
}

void TurntablePanel::GetCoinBtnClick() {
  Click();
  const engine::Ref<TurntablePanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        TurntablePanel* p = self.Get();
        if (!p) return;
        if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
          p->UI_CoinTween = engine::Instantiate(*templ, p->transform().parent());
        }
        // Starts the method that Awake registered under this name; the coins are credited there,
        // after the delay.
        p->Invoke("AddCoin", MainPanel::kVideoCoinDelay);
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void TurntablePanel::AddCoin() {
  GVM::AddCoin(kVideoCoins);
  MainPanel::OnCoinChange.Invoke();
  if (engine::Text* t = cointxt.Get()) coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin) + kVideoCoins, 1.0f);
}

void TurntablePanel::PlayBtnClickSound() { Click(); }
