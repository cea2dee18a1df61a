#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/panel_ui_layer.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// A rider portrait on the match screen: shows "NewImage/Match/R<skinIndex>" when it comes on.
class EnemyIcon : public engine::Component {
 public:
  int skinIndex = 1;
  static constexpr const char* kPath = "NewImage/Match/R";
  // Sets the number and, when the icon is already showing, its picture.
  void Show(int index);

 protected:
  void OnEnable() override;
};

// A bike picture on the match screen: "NewImage/Match/M<skinIndex>".
class CarIcon : public engine::Component {
 public:
  int skinIndex = 1;
  static constexpr const char* kPath = "NewImage/Match/M";
  void Show(int index);

 protected:
  void OnEnable() override;
};

// The match screen: the player's rider and bike, then the four opponents' riders, bikes
// and names appear one a second, each with a chime, and the race loads: five seconds from
// opening to the load, no way back.
class MatchPanel : public PanelUILayer {
 public:
  MatchPanel();

  engine::Ref<engine::Image> playerHead;
  engine::Ref<engine::Image> playerCar;
  // Blue, purple, yellow, white.
  std::array<engine::Ref<EnemyIcon>, 4> enemyIcons;
  std::array<engine::Ref<CarIcon>, 4> carIcons;
  engine::Ref<engine::Text> EnemyBuleNameTxt;
  engine::Ref<engine::Text> EnemyPurpleNameTxt;
  engine::Ref<engine::Text> EnemyYellowNameTxt;
  engine::Ref<engine::Text> EnemyWhiteNameTxt;
  engine::Ref<engine::GameObject> EnemyOneGo;
  engine::Ref<engine::GameObject> EnemyTwoGo;
  engine::Ref<engine::GameObject> EnemyThreeGo;
  engine::Ref<engine::GameObject> EnemyFourGo;

  static constexpr float kFirstWait = 1.0f;
  static constexpr float kRevealGap = 1.0f;

  // The four rider numbers (1 to 5) other than the player's `playerRider` (1 to 5), in
  // increasing order: the blue, purple, yellow and white opponents.
  static std::array<int, 4> OpponentRiders(int playerRider);

  // Gives the four AI riders the riders the player is not riding and the bikes the
  // player is not on (what the match screen shows). Returns the rider numbers (1 to 5).
  static std::array<int, 4> AssignOpponents();

  void ShowAd();

 protected:
  void Awake() override;
  void OnEnable() override;
  // The four opponents revealed, one a second, then StartRace.
  engine::Routine Reveal();
  // Sets the race going: the flags, the start report and the load of "Game".
  virtual void StartRace();
};
