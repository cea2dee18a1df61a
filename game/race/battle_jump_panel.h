#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class StartPanelPerson;

// The race invitation some solo levels open with. Taking it up goes to the match screen
// (and from there into a race); declining it plays the level.
class BattleJumpPanel : public engine::Component {
 public:
  // The solo countdown that waits behind the invitation.
  engine::Ref<StartPanelPerson> startPanelPerson;
  // The match screen the invitation leads to.
  engine::Ref<engine::GameObject> matchPanel;

  // Declines: the page goes and the level's countdown starts.
  void StartGame();
  void OFFPanel();
  // Takes up the offer: the page goes and the match screen opens. Without one the level
  // is played instead, so the player is never left at a dead page.
  void BattleJump();
};
