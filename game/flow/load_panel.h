#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"

class ABMgr;
class LocalizedText;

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

  // Builds that play from asset bundles: the manager whose isDone the screen waits for
  // before it enters "MainNew" instead of "Main". Empty in every other build.
  engine::Ref<ABMgr> abMgr;
  // Shown in place of the slider when the bundles cannot be loaded, with the bundle's name
  // in its text and a way to try again.
  engine::Ref<engine::GameObject> abFailPanel;
  engine::Ref<LocalizedText> abFailText;

  engine::Routine LoadAsynchronously();
  // The bundle start-up: "MainNew" once the bundles are in, the failure panel when they
  // cannot be, otherwise asks again in 0.1 s.
  void CheckABLoadDone();
  // The failure panel's button: loads what is missing again and waits as before.
  void RetryABLoad();

  static constexpr int kTargetFrameRate = 60;
  static constexpr const char* kMenuScene = "Main";
  static constexpr const char* kBundleMenuScene = "MainNew";
  static constexpr float kABCheckSeconds = 0.1f;
  static constexpr const char* kBundleFailKey = "loading.bundles_failed";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
