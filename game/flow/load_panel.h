#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"

// The start-up screen. It asks for 60 frames per second, waits a moment and then loads
// the menu scene "Main" in the background; meanwhile its slider fills with the time that
// has passed, not with load progress, so it is full after `delayLoadPlayingScene`
// seconds however long the load takes.
class LoadPanel : public engine::Component {
 public:
  // Seconds before the menu load starts, and the time the slider takes to fill.
  float delayLoadPlayingScene = 1.0f;
  engine::Ref<engine::Slider> loadSlider;
  // The slider's step of the last frame.
  float proValue = 0.0f;

  engine::Routine LoadAsynchronously();

  static constexpr int kTargetFrameRate = 60;
  static constexpr const char* kMenuScene = "Main";

 protected:
  void Start() override;
  void Update() override;
};
