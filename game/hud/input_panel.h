#pragma once

#include "engine/core/object.h"
#include "game/menus/panel_ui_layer.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}

// The riding HUD: the five control buttons (SpeedUpBtn), the level number, the run timer
// and the pause button. The timer starts when the start countdown says so and runs on
// game time, so it stops while paused and while the HUD is hidden after a crash.
class InputPanel : public PanelUILayer {
 public:
  InputPanel();
  ~InputPanel() override;

  engine::Ref<engine::GameObject> stopPanel;
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::Text> minuteTxt;
  float totalTime = 0.0f;
  // What the results read; grows with totalTime.
  float totalTime_second = 0.0f;
  int minute = 0;
  std::string timeStringBuilder;
  // Set by the start countdown; never cleared here.
  bool startTiming = false;
  engine::Ref<engine::GameObject> ignitionObj;

  // The first InputPanel of the loaded scenes (hidden ones too), looked up again once the
  // one held has gone with its scene. Null when there is none.
  static InputPanel* instance();

  static constexpr float kOpenDelay = 0.3f;
  static constexpr float kIconAdTop = 280.0f;
  static constexpr float kIconAdRight = 0.0f;

  void StopBtnClick();

  // "mm:ss:hh" (minutes, seconds, hundredths) of a run time in seconds.
  static std::string FormatTime(float seconds);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static void AppendTime(std::string& out, float seconds);

  static inline engine::Ref<InputPanel> instance_;
};
