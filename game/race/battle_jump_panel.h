#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class StartPanelPerson;

// The race invitation some solo levels open with. Declining it plays the level.
class BattleJumpPanel : public engine::Component {
 public:
  // The solo countdown that waits behind the invitation.
  engine::Ref<StartPanelPerson> startPanelPerson;

  // Declines: the page goes and the level's countdown starts.
  void StartGame();
  void OFFPanel();
  // Taking up the offer. Races are entered from the main menu for now, so it does nothing.
  void BattleJump();
};
