#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/panel_ui_layer.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// The progress screen between the finish line and the results: how far the player has
// come through the current group of ten levels, counted up ten percent by the level just
// won, and the unlock tip when the group is complete. It hands over to the results.
class EndLoadingPanel : public PanelUILayer {
 public:
  EndLoadingPanel();

  engine::Ref<engine::Button> skip;
  // The results panel, switched on when this one is done.
  engine::Ref<engine::GameObject> WinPanel;
  engine::Ref<engine::Text> counttxt;
  engine::Ref<engine::Image> loadingbar;
  engine::Ref<engine::Image> loadImg;
  // The unlock tip: an image whose first child carries the text.
  engine::Ref<engine::GameObject> unlockSucce;
  // One picture per group of ten levels (at least maxLevel div 10 + 1 of them).
  std::vector<std::shared_ptr<engine::Sprite>> images;
  float fillNum = 0.0f;

  // What the screen shows for level `level`: the picture index, the percentage the count
  // starts from and the bar's target fill.
  struct Progress {
    int image = 0;
    int startPercent = 0;
    float fill = 0.0f;
  };
  static Progress ProgressFor(int level, int imageCount);

  engine::Routine CountJump();
  void ShowTip();
  void playClickMusic();
  // The skip button: straight on to the results once the count has run.
  void Skip();

  static constexpr float kCountSeconds = 2.0f;
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr float kTipHoldSeconds = 2.5f;
  static constexpr float kTipSeconds = 1.0f;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void Done();

  bool done_ = false;
};
