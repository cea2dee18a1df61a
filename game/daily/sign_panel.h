#pragma once

#include "engine/core/object.h"
#include "game/menus/panel_ui_layer.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class MainPanel;

// The daily sign-in panel of the main menu: seven day cells, the day reached highlighted
// and its claim button, 3000 coins for a video. Every opening counts a new calendar day
// (sign_in.h); the day reached stays claimable until it is claimed, through a reload of
// the menu or a kill of the game, and is paid once.
class SignPanel : public PanelUILayer {
 public:
  SignPanel();

  std::string lastSignInDate;
  engine::Ref<engine::GameObject> UI_CoinTween;
  engine::Ref<engine::Text> cointxt;
  // The day that may be claimed while the panel is up (0: none).
  int canSignInDay = 0;
  // One highlight frame per day; their parent also holds the cells "Day1" to "Day7".
  std::vector<engine::Ref<engine::GameObject>> ChoseFrameList;
  engine::Ref<engine::GameObject> signInBtn;
  // The same claim, doubled by a rewarded video; shown on the days that pay coins.
  engine::Ref<engine::GameObject> doubleBtn;
  engine::Ref<engine::GameObject> redPointImg;
  // "DAY n": the calendar day reached.
  engine::Ref<engine::Text> DAT_TEXT;
  engine::Ref<MainPanel> mainPanel;

  static constexpr int kVideoCoins = 3000;

  void SignInToday();
  // Today's claim with its coins doubled, once a rewarded video has been watched; a video
  // refused leaves the claim open.
  void SignInTodayDoubled();
  void SignInToGetReward(int dayNum);
  void SignInToGetReward(int dayNum, int coinFactor);
  void Close();
  void GetCoinBtnClick();
  void PlayBtnClickSound();
  // The video's coins, counted up on the panel's counter. Invoked by name.
  void AddCoin();
  void CheckSignIn();
  void RefreshCoin(int n);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowDay();
  bool closing_ = false;
};
