#include "game/menus/main_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/daily/sign_in.h"
#include "game/daily/skin_trial_panel.h"
#include "game/menus/coin_count.h"
#include "game/menus/main_camera_control.h"
#include "game/menus/msg_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/flow/level_notice.h"
#include "game/state/tarn_tools.h"
#include "game/texts/localized_text.h"
#include "game/texts/text_keys.h"

#include <exception>
#include <string>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

bool SelectPanelOpen() {
  const GlobalValuesManager* g = GVM::instance.Get();
  return g && g->SelectPanelOpen;
}

}  // namespace

void MainPanel::Awake() {
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayBkMusic();
  // Back in the menu: a bike or rider tried for one ride gives way to the player's own.
  SkinTrialPanel::EndTrialRide();
  if (!cam_Bike.Get()) cam_Bike = engine::GameObject::Find("Camera_Bike", true);
  if (!cam_Rider.Get()) cam_Rider = engine::GameObject::Find("Camera_Rider", true);
  RegisterMethod("AddCoin", [this] { AddCoin(); });
  const engine::Ref<MainPanel> self(this);
  coinListener_ = OnCoinChange.AddListener([self] {
    if (MainPanel* m = self.Get()) m->Refresh();
  });
}

void MainPanel::OnDestroy() { OnCoinChange.RemoveListener(coinListener_); }

void MainPanel::OnEnable() {
  if (engine::GameObject* c = cam_Bike.Get()) c->SetActive(false);
  if (engine::GameObject* c = cam_Rider.Get()) c->SetActive(false);
  Refresh();
  ShowAd();
  lastSignInDate = engine::PlayerPrefs::GetString(GVM::SIGN_IN_DATE_KEY);
  const bool due = sign_in::Due();
  if (engine::GameObject* dot = redPointImg.Get()) dot->SetActive(due);
  ShowNotice();
}

bool MainPanel::SignInDue(std::string_view stored, const LocalDate& today) {
  const std::optional<LocalDate> day = ParseDateOfDateTime(stored);
  return !day || *day != today;
}

// Rewards elsewhere (the wheel, a race) change the balance while the menu is up; a count
// in progress owns the counter until it ends.
void MainPanel::Update() {
  if (!counting_ && (shownCoins_ != GVM::coin || shownLevel_ != GVM::currentLevel)) Refresh();
  if (LevelNotice::HasPending()) ShowNotice();
}

void MainPanel::Refresh() {
  shownCoins_ = GVM::coin;
  shownLevel_ = GVM::currentLevel;
  if (engine::Text* text = cointxt.Get()) text->text = std::to_string(shownCoins_);
  if (engine::Text* text = levelTxt.Get()) {
    Localize(*text, std::string(text_keys::kLevel), {std::to_string(shownLevel_)});
  }
}

void MainPanel::ShowNotice() {
  const std::string text = LevelNotice::TakePending();
  if (text.empty()) return;
  engine::Trace::Event("menu_notice", {{"text", text}});
  MsgPanel* panel = noticePanel.Get();
  if (!panel) return;
  GVM::rewardStr = text;
  // The panel reads its text as it comes on: a notice over a notice starts afresh.
  panel->gameObject().SetActive(false);
  panel->gameObject().SetActive(true);
}

void MainPanel::ShowAd() {
  // The first menu of a run usually opens before the services' login is answered: its
  // banner and widgets then come at server init (at once when the services are already up
  // or off), if the menu is still showing.
  const engine::Ref<MainPanel> self(this);
  KxUtils::registerServerInitEvent([self] {
    MainPanel* p = self.Get();
    if (!p || !p->gameObject().activeInHierarchy()) return;
    // The services never stop the menu: whatever they raise is dropped here.
    try {
      KxUtils::adManager->showBannerAd(KxAdLocation::Home);
      KxUtils::showPrivacyWidget(KxAdParame(&p->transform(), -1, 150, 0, -1));
      KxUtils::showMoreGamesWidget(KxAdParame(&p->transform(), 0, -1, -1, 250, 0.8f));
      KxUtils::showCrossPromotionWidget(KxAdParame(&p->transform(), -1, 280, 12, -1));
    } catch (const std::exception& e) {
      engine::Log::Warningf("MainPanel: the home widgets failed: {}", e.what());
    }
  });
}

void MainPanel::PlayBtnClick() {
  GVM::SkinTrialCtrl();
  Click();
  // No offer before a level that cannot start: a video watched for nothing. The level's
  // refusal below says why.
  const bool startable = GVM::passLevel >= GVM::maxLevel || LevelConfig::HasLevel(GVM::currentLevel);
  if (GVM::skinTrialOpen && skinTrialPanel.Get() && startable) {
    const engine::Ref<engine::GameObject> panel = skinTrialPanel;
    TarnTools::DelayTo(
        [panel] {
          if (engine::GameObject* p = panel.Get()) p->SetActive(true);
        },
        0.5f, this);
    return;
  }
  // Until the offer exists its turn passes and the level starts as usual.
  if (GVM::skinTrialOpen) engine::Log::Info("MainPanel: the skin offer is not in this menu yet; starting the level");
  if (SelectPanelOpen()) {
    LevelsBtnClick();
    return;
  }
  LoadScene();
}

void MainPanel::PlayClick() {
  Click();
  if (SelectPanelOpen()) {
    LevelsBtnClick();
    return;
  }
  LoadScene();
}

void MainPanel::LevelsBtnClick() {
  OpenOrSay(selectPanel, "level select");
}

void MainPanel::LoadScene() {
  // Past the last level every Play is a random level, never the one just ridden.
  if (GVM::passLevel >= GVM::maxLevel) GVM::DrawFreePlayLevel();
  Click();
  if (!LevelConfig::HasLevel(GVM::currentLevel)) {
    LevelNotice::NoLevel(GVM::currentLevel, "MainPanel");
    ShowNotice();
    return;
  }
  GVM::isGameOver = false;
  GVM::revivePoint = glm::vec3(0.0f);
  GVM::flips = 0;
  GVM::isBattle = false;
  engine::PlayerPrefs::SetInt("CurrentLevel", GVM::currentLevel);
  // A report that fails must never keep the player out of the level.
  try {
    KxGameAnalytics::GameStart(GVM::ReportedLevelNumber());
  } catch (const std::exception& e) {
    engine::Log::Warningf("MainPanel: the level start report failed: {}", e.what());
  }
  engine::Trace::Event("level_start", {{"level", GVM::currentLevel}});
  engine::SceneManager::LoadScene(kGameScene);
}

void MainPanel::OpenOrSay(const engine::Ref<engine::GameObject>& panel, const char* what) {
  Click();
  if (engine::GameObject* p = panel.Get()) {
    p->SetActive(true);
    return;
  }
  engine::Log::Infof("MainPanel: the {} is not in this menu yet", what);
}

void MainPanel::SetBtnClick() { OpenOrSay(setPanel, "settings panel"); }
void MainPanel::SignBtnClick() { OpenOrSay(SignPanel, "sign-in panel"); }
void MainPanel::SpinBtnClick() { OpenOrSay(TurntablePanel, "lucky wheel"); }
void MainPanel::RaceBtnClick() { OpenOrSay(AIUnlockPanel, "race lock screen"); }

void MainPanel::GARAGEBtnClick() {
  Click();
  gameObject().SetActive(false);
  if (MainCameraControl* cam = mainCameraControl.Get()) cam->MoveToMotor();
  if (engine::GameObject* p = GaragePanel.Get()) p->SetActive(true);
  if (engine::GameObject* m = driverModel.Get()) m->SetActive(false);
  if (engine::GameObject* m = motorModel.Get()) m->SetActive(true);
}

void MainPanel::DRIVERBtnClick() {
  Click();
  gameObject().SetActive(false);
  if (MainCameraControl* cam = mainCameraControl.Get()) cam->MoveToDriver();
  if (engine::GameObject* p = DriverPanel.Get()) p->SetActive(true);
  if (engine::GameObject* m = driverModel.Get()) m->SetActive(true);
  if (engine::GameObject* m = motorModel.Get()) m->SetActive(false);
}

void MainPanel::GetCoinBtnClick() {
  Click();
  const engine::Ref<MainPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        MainPanel* m = self.Get();
        if (!m) return;
        engine::Transform* parent = m->transform().parent();
        if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
          m->UI_CoinTween = engine::Instantiate(*templ, parent);
        }
        m->Invoke("AddCoin", kVideoCoinDelay);
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void MainPanel::AddCoin() {
  GVM::AddCoin(kVideoCoins);
  engine::Text* text = cointxt.Get();
  if (!text) return;
  counting_ = true;
  shownCoins_ = GVM::coin;
  const engine::Ref<MainPanel> self(this);
  coin_count::CountTo(*text, GVM::coin, 1.0f)->OnComplete([self] {
    if (MainPanel* m = self.Get()) m->counting_ = false;
  });
}

void MainPanel::PlayBtnClickSound() { Click(); }
