#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class MsgPanel;

// A stand-in for the main menu until the real one is built: the coin balance, a Play
// button that starts the current solo level the way the menu's Play does, and the button
// to the settings. Replace it with the menu's own panel; do not grow it.
class InterimMainMenu : public engine::Component {
 public:
  engine::Ref<engine::Text> cointxt;
  // "LEVEL n": the level Play starts.
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::Button> playBtn;
  // The toast that tells why a level did not start (LevelNotice); optional.
  engine::Ref<MsgPanel> noticePanel;
  engine::Ref<engine::Button> setBtn;
  // The settings panel the settings button opens.
  engine::Ref<engine::GameObject> setPanel;

  // Starts the current solo level: a fresh run state, the level stored and reported, and
  // the "Game" scene loaded. After the whole ladder is won a different level is drawn.
  // A level the game has no content for (a saved level a later version brings) is not
  // started: the menu says so and stays, and the store is left as it was.
  void LoadScene();
  // Click sound, and the settings panel comes up.
  void SetBtnClick();

  static constexpr const char* kGameScene = "Game";

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  void ShowNotice();
  int shownCoins_ = -1;
  int shownLevel_ = -1;
};
