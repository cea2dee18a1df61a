#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/controls/action.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

// Which control a HUD button is.
enum class Move : std::int32_t {
  EnumisBraking = 0,
  EnumisSpeedUp = 1,
  EnumisGas = 2,
  EnumisRotatingCW = 3,
  EnumisRotatingCCW = 4,
};

// One riding control on the HUD. While held it keeps its control flag of
// GlobalValuesManager set; the rider root copies the flags onto the bike every frame.
// Each finger presses on its own, so throttle and lean can be held together, and a button
// held by two fingers lets go only when the last one lifts.
//
// The boost button also runs the boost: one free boost per mode for the whole install
// ("canUseGas" for solo levels, "canBatttleUseGas" for races; 1 = used), more through
// rewarded videos, and a gauge that drains by a fixed step per frame.
//
// Each button also follows its action (the keys and pad inputs bound to brake, throttle,
// boost, lean forward, lean back) as one more finger, so keys and pads obey the same rules
// as touch: nothing drives before GO, a boost costs what a tap costs, a hidden HUD lets go.
// The actions stand down while a panel has the focus or the game is paused, so the pad's A
// confirming a button does not also boost.
class SpeedUpBtn : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  Move moveEnum = Move::EnumisSpeedUp;
  // Held now; the start countdown reads it to pass a throttle held through GO on.
  bool isButtonPressed = false;
  // The tutorial panel the first throttle press closes (optional).
  engine::Ref<engine::GameObject> guidePanel;
  // Boost button only: the gauge (an image filled by the boost left), the wind effect
  // shown while boosting, and the badges "next boost costs a video" and "one free left".
  engine::Ref<engine::GameObject> GasSlider;
  engine::Ref<engine::GameObject> wind;
  engine::Ref<engine::GameObject> AD;
  engine::Ref<engine::GameObject> XOne;
  // A boost has been granted to this button; cleared only by a failed video.
  bool isGas = false;

  static constexpr const char* kSoloGasKey = "canUseGas";
  static constexpr const char* kBattleGasKey = "canBatttleUseGas";
  static constexpr float kBoostTimer = 0.08f;
  static constexpr float kGaugeStepPerFrame = 0.01f;
  static constexpr float kPressedScale = 0.9f;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // Reads a free-boost flag from its key: anything but 1 means still available.
  static bool FreeBoostLeft(std::string_view key);
  // The action that presses a control.
  static Action ActionFor(Move move);
  // The pointer id the action presses with; real pointers are never negative.
  static constexpr int kKeyPointer = -1;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Press();
  void Release();
  void PressBoost();
  void Shrink();
  float GaugeFill() const;
  void SetGaugeFill(float fill);
  void FollowAction();
  void PointerDown(int pointerId);
  void PointerUp(int pointerId);

  std::vector<int> pointers_;
  bool actionHeld_ = false;
};
