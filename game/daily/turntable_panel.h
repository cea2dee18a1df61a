#pragma once

#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/tween/ease.h"
#include "game/daily/lucky_wheel.h"
#include "game/daily/prize.h"
#include "game/menus/panel_ui_layer.h"
#include "game/state/local_date_time.h"

#include <utility>
#include <vector>

namespace engine {
class Button;
class Image;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace engine
class MainPanel;
class MsgPanel;

// The lucky wheel of the main menu: ten segments, a free spin a day and spins for a video,
// a grand prize (a bike or a rider) guaranteed every sixth spin without an item win, and a
// six-step bar that gives rider 4. The prize is drawn and paid when the spin starts
// (lucky_wheel.h); the wheel then turns about ten times on the unscaled clock, ticking at
// every segment, and stops exactly on it, and only then is the prize shown.
class TurntablePanel : public PanelUILayer {
 public:
  TurntablePanel();

  std::vector<Prize> prizes = wheel::DefaultPrizes();
  int _mG = wheel::kGuarantee;
  // The wheel's object; it turns about z.
  engine::Ref<engine::GameObject> Root_Turntable;
  engine::Ease ease = engine::Ease::OutQuart;
  float targetAngle = 0.0f;
  engine::Ref<engine::GameObject> Mask;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::GameObject> Tips2;
  engine::Ref<engine::Text> rotationCountTxt;
  engine::Ref<engine::Text> lotterynumberTxt;
  engine::Ref<engine::Text> freeCountTxt;
  engine::Ref<engine::Text> cointxt;
  engine::Ref<engine::GameObject> UI_CoinTween;
  engine::Ref<engine::Button> spin_btn;
  engine::Ref<engine::Button> spin_free_btn;
  engine::Ref<MsgPanel> msgPanel;
  LocalClock::TimePoint currentDay{};
  wheel::Lists lists;
  engine::Ref<MainPanel> mainPanel;

  /// Seconds of the turn, after the 0.7 s wind-up.
  static constexpr float kTurnSeconds = 2.0f;
  static constexpr float kWindUp = 0.7f;
  static constexpr int kVideoCoins = 3000;

  void StartSpin();
  // The free button's way in: it uses a free spin.
  void StartFreeSpin();
  void RotateWheel(int segment);
  void ResetDailyStatus();
  void RefreshTxt();
  void RefreshCoin(int n);
  void Close();
  void GetCoinBtnClick();
  void PlayBtnClickSound();
  void AddCoin();
  bool IsTurning() const { return turning_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Spin(bool free);
  void ShowSpinButtons();
  void Finish();
  bool turning_ = false;
  float turnTime_ = 0.0f;
  float startAngle_ = 0.0f;
  int lastTick_ = 0;
  int ticks_ = 0;
  wheel::Outcome pending_;
  bool closing_ = false;
  // The video button's images and their own colours, for the grey of a spent day.
  std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>> spentColours_;
};
