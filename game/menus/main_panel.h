#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

#include <string>
#include <string_view>

#include "game/state/local_date_time.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class MainCameraControl;
class MsgPanel;

// The main menu, the hub of the "Main" scene: the coin balance, Play (the next solo level,
// or the skin offer first when its rule fires), the level select, the settings, the daily
// sign-in with its reminder dot, the lucky wheel, the garage and the rider shop, races (the
// race lock screen, then the match screen), 3000 coins for a video, and the services'
// home-screen widgets.
//
// Panels that this menu does not hold yet (the sign-in, the wheel, the skin offer) leave
// their fields empty: their buttons click, log that there is nothing to open, and the menu
// carries on.
class MainPanel : public engine::Component {
 public:
  engine::Ref<MainCameraControl> mainCameraControl;
  engine::Ref<engine::GameObject> selectPanel;
  engine::Ref<engine::GameObject> setPanel;
  engine::Ref<engine::GameObject> SignPanel;
  engine::Ref<engine::GameObject> TurntablePanel;
  engine::Ref<engine::GameObject> GaragePanel;
  engine::Ref<engine::GameObject> DriverPanel;
  engine::Ref<engine::GameObject> skinTrialPanel;
  // The race lock screen; it opens the match screen once 25 levels are passed.
  engine::Ref<engine::GameObject> AIUnlockPanel;
  // The showroom's display models.
  engine::Ref<engine::GameObject> motorModel;
  engine::Ref<engine::GameObject> driverModel;
  engine::Ref<engine::Text> cointxt;
  // "LEVEL n" on Play: the level it starts.
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::GameObject> UI_CoinTween;
  // The cameras that film the models for the skin offer; off while the menu shows.
  engine::Ref<engine::GameObject> cam_Bike;
  engine::Ref<engine::GameObject> cam_Rider;
  engine::Ref<engine::GameObject> redPointImg;
  std::string lastSignInDate;
  // Raised by other panels after they change the balance; the menu's counter follows.
  static inline engine::UiEvent<> OnCoinChange;
  // The toast that tells why a level did not start (LevelNotice).
  engine::Ref<MsgPanel> noticePanel;

  static constexpr const char* kGameScene = "Game";
  static constexpr int kVideoCoins = 3000;
  // Seconds between a granted video and its coins: the coins fly to the counter first.
  static constexpr float kVideoCoinDelay = 1.5f;

  void PlayBtnClick();
  // Play from the garage and the rider shop: no skin offer.
  void PlayClick();
  void SetBtnClick();
  void SignBtnClick();
  void SpinBtnClick();
  void GARAGEBtnClick();
  void DRIVERBtnClick();
  // Races: the lock screen, which counts the levels still to pass.
  void RaceBtnClick();
  // The level select, by its own button (also Play's way when SelectPanelOpen is set).
  void LevelsBtnClick();
  void GetCoinBtnClick();
  void PlayBtnClickSound();
  // Starts the current solo level. After the whole ladder a different level is drawn; a
  // level the game has no content for is not started: the menu says so and stays, and
  // the store is left as it was.
  void LoadScene();
  // The video's 3000 coins, counted up on the menu's counter. Invoked by name.
  void AddCoin();
  void ShowAd();
  // Whether `stored` (the stored sign-in date) is another day than `today`: an unreadable or
  // missing date counts as long ago. The dot itself follows the calendar's rule
  // (sign_in::Due): a day to count, or the day reached still unclaimed.
  static bool SignInDue(std::string_view stored, const LocalDate& today);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void ShowNotice();
  void OpenOrSay(const engine::Ref<engine::GameObject>& panel, const char* what);
  int shownCoins_ = -1;
  int shownLevel_ = -1;
  bool counting_ = false;
  int coinListener_ = 0;
};
