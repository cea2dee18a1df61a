#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/panel_ui_layer.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class Text;
}  // namespace engine

// The solo results: one to three stars for the run time against the level's pass time,
// coins for the stars and the flips, the star record, the unlock and the move to the next
// level, a video that pays the coins once more, and the way on (next level or home).
// Created once per scene and rated at its first activation.
class FinishPanel : public PanelUILayer {
 public:
  FinishPanel();

  // Run time in seconds, set by the finish line before the panel comes on.
  float totalTime = 0.0f;
  int starSum = 1;
  int AniType = 1;
  int totalCoin = 0;
  std::string starLevel;
  engine::Ref<engine::Text> startxt;
  engine::Ref<engine::Text> flipsTxt;
  engine::Ref<engine::Text> totalTxt;
  engine::Ref<engine::Text> twoTotalTxt;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  std::string daijiAniName;
  // The stars the sounds pop in, left to right (the layout's own pieces).
  std::vector<engine::Ref<engine::GameObject>> stars;
  // The run time as the HUD showed it (optional).
  engine::Ref<engine::Text> timeTxt;
  // The ghost's word on the run: a new best and by how much, or the best that stands.
  engine::Ref<engine::Text> bestTxt;
  // The doubling video's button (optional): it goes grey once the coins are doubled.
  engine::Ref<engine::Button> doubleBtn;
  engine::Ref<engine::GameObject> videoFailMsg;
  engine::Ref<engine::GameObject> videoSuccessMsg;

  // Stars for a run of `seconds` against a three-star time of `passTime`.
  static int StarsFor(float seconds, float passTime);
  static int CoinsFor(int stars, int flips) { return stars * kCoinsPerStar + flips * kCoinsPerFlip; }

  // The next level, or the menu with a notice when the game has no content for it.
  void NextBtn();
  void HomeBtn();
  void WatchVideoToGetDouble();

  static constexpr int kCoinsPerStar = 500;
  static constexpr int kCoinsPerFlip = 100;
  static constexpr float kTwoStarMargin = 15.0f;
  static constexpr float kStarCountSeconds = 1.2f;
  static constexpr float kStepCountSeconds = 1.0f;
  static constexpr float kStarsSpeed = 0.6f;
  static constexpr float kIdleSpeed = 0.5f;
  static constexpr float kNextDelay = 0.8f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void ShowBest();
  void Rate();
  void Pay();
  void CountCoins();
  void Idle();
  void PopStar(int index);
  engine::Routine CallReward();

  bool paid_ = false;
  bool leaving_ = false;
  // The run was on a sandbox level: shown, never paid, and Next goes to the menu.
  bool sandbox_ = false;
};
