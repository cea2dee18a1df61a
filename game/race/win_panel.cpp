/*
 * Shows the player's place and winnings after a race and pays them on the way out. Enabling the
 * panel reads the finishing order, fixes ranking and sumCoin, and starts the staged coin count.
 * The double button credits sumCoin at once, while both exits go through Leave, which hands the
 * same sum over for payment. Neither exit changes scene or opens the match screen unless Leave
 * returns true.
 */
#include "game/race/win_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/race/prize_platform_msg.h"
#include "game/race/race_results.h"
#include "game/results/finish.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <fmt/format.h>

#include <exception>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

engine::Button* ButtonAt(engine::GameObject& panel, const char* path) {
  engine::Transform* t = panel.transform().Find(path);
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

WinPanel::WinPanel() {
  enter = AniDir::Up;
  exit = AniDir::Down;
}

void WinPanel::Awake() {
  PanelUILayer::Awake();
  // Looked up only when the template leaves it unset, with inactive objects included, since the
  // match screen may be switched off at this point.
  if (!GameMatchPanel) {
    if (engine::GameObject* match = engine::GameObject::Find("PVERoot(Clone)/Canvas/MatchPanel", true)) GameMatchPanel = match;
  }
}

void WinPanel::Start() {
  KxGameAnalytics::GameWin(GVM::currentPVELevel, "");
  // The listeners hold a Ref and test it, so a click that arrives after the panel is gone does
  // nothing. A missing button is logged and the others are still wired.
  const engine::Ref<WinPanel> self(this);
  auto on = [this, self](const char* path, void (WinPanel::*handler)()) {
    if (engine::Button* b = ButtonAt(gameObject(), path)) {
      b->onClick.AddListener([self, handler] {
        if (WinPanel* p = self.Get()) (p->*handler)();
      });
    } else {
      engine::Log::Warningf("WinPanel: no button \"{}\"", path);
    }
  };
  on("Bg/HomeBtn", &WinPanel::HomeBtnClick);
  on("Bg/RePlayBtn", &WinPanel::ReMatch);
  on("Bg/DoubleBtn", &WinPanel::DoubleCoin);
  if (!doubleBtn) doubleBtn = ButtonAt(gameObject(), "Bg/DoubleBtn");
}

void WinPanel::OnEnable() {
  const engine::Ref<WinPanel> self(this);
  OpenPanel([self] {
    if (WinPanel* p = self.Get()) p->ShowAd();
  });
  Finish* line = Finish::instance.Get();
  const std::vector<std::string> order = line ? line->finalRankList : std::vector<std::string>{};
  // Index i in the finishing order is place i + 1: a player at index 2 gets ranking 3, badge 2 and
  // arrow 2. Short picture or arrow lists are skipped rather than overrun. With no finish line or
  // no "Player" entry, ranking keeps its earlier value, 1 by default.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != "Player") continue;
    ranking = static_cast<int>(i) + 1;
    if (engine::Image* badge = rankGlod.Get(); badge && i < rankGlodImgs.size()) badge->sprite = rankGlodImgs[i];
    if (i < Arrors.size()) {
      if (engine::GameObject* arrow = Arrors[i].Get()) arrow->SetActive(true);
    }
  }
  race_results::LineUp(rankPerson, line ? line->GetRankList() : std::vector<int>{});
  if (PrizePlatformMsg* podium = prizePlatform.Get()) {
    podium->gameObject().SetActive(true);
    podium->ChangeSkin();
  }

  const int placeCoins = race_results::PlaceReward(ranking);
  const int flipCoins = GVM::flips * race_results::kCoinsPerFlip;
  // Must follow the loop above, which settles ranking. The label, the trace event, the count, the
  // doubling and the payment all use this sum.
  sumCoin = race_results::SumCoin(ranking, GVM::flips);
  if (engine::Text* t = twoTotalCoin.Get()) t->text = Texts::Format(text_keys::kDoubleAmount, 2 * sumCoin);
  engine::Trace::Event("race_results", {{"panel", "win"}, {"place", ranking}, {"coins", sumCoin}, {"flips", GVM::flips}});
  StartCoroutine(CountCoins(placeCoins, flipCoins));
}

engine::Routine WinPanel::CountCoins(int placeCoins, int flipCoins) {
  const float t = countTime;
  co_await engine::WaitForSeconds{1.0f};
  MusicManager* m = MusicManager::instance.Get();
  if (m) m->PlayCoinCountingSound(t, true);
  race_results::CountUp(rankCoin.Get(), placeCoins, t);
  co_await engine::WaitForSeconds{t};
  if ((m = MusicManager::instance.Get())) m->PlayCoinCountingSound(t, true);
  race_results::CountUp(filpCoin.Get(), flipCoins, t);
  co_await engine::WaitForSeconds{t};
  if ((m = MusicManager::instance.Get())) m->PlayCoinCountingSound(t, true);
  race_results::CountUp(totalCoin.Get(), sumCoin, t);
}

// False means the player is already leaving, and callers must then stop. The flag is passed on
// together with the sum and the place.
bool WinPanel::Leave() {
  if (leaving_) return false;
  Click();
  return race_results::PayOnLeaving(leaving_, sumCoin, ranking);
}

void WinPanel::HomeBtnClick() {
  if (!Leave()) return;
  GVM::isBattle = false;
  GVM::isSpeedUp = false;
  GVM::currentPVELevel += 1;
  engine::PlayerPrefs::SetInt("CurrentPVELevel", GVM::currentPVELevel);
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene("Main");
}

void WinPanel::ReMatch() {
  // Tested before the win flags change, so a second press cannot count one win as two.
  if (leaving_) return;
  // Two wins in a row move the races to the harder tracks.
  if (GVM::FirstWin) {
    GVM::SecondWin = true;
  } else {
    GVM::FirstWin = true;
  }
  for (auto& arrow : Arrors) {
    if (engine::GameObject* a = arrow.Get()) a->SetActive(false);
  }
  if (!Leave()) return;
  ClosePanel();
  if (PrizePlatformMsg* podium = prizePlatform.Get()) podium->gameObject().SetActive(false);
  race_results::OpenMatchScreen(GameMatchPanel.Get());
  GVM::currentPVELevel += 1;
  engine::PlayerPrefs::SetInt("CurrentPVELevel", GVM::currentPVELevel);
}

// Credits one extra sumCoin when the video is granted; the ordinary sumCoin still comes through
// Leave. A sum of 100 thus ends as 200, the amount shown in twoTotalCoin.
void WinPanel::DoubleCoin() {
  Click();
  const engine::Ref<WinPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        WinPanel* p = self.Get();
        if (!p) return;
        GVM::AddCoin(p->sumCoin);
        engine::Trace::Event("coins_doubled", {{"coins", p->sumCoin}});
        // Doubling is offered once: with the services off every video is granted, and a
        // live button would print coins.
        if (engine::Button* b = p->doubleBtn.Get()) b->interactable = false;
        GVM::rewardStr = Texts::Format(text_keys::kWheelCoins, p->sumCoin);
        if (engine::GameObject* msg = p->msgPanel.Get()) {
          // Off and then on, so a message panel that is already open is enabled afresh after
          // rewardStr has changed.
          msg->SetActive(false);
          msg->SetActive(true);
        }
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void WinPanel::ShowAd() {
  KxUtils::adManager->showBannerAd(KxAdLocation::Over);
  // A report that throws a standard exception is logged and goes no further, so the win screen
  // carries on.
  try {
    KxGameAnalytics::GameWin(race_results::AiReportedLevel(), "对战：");
  } catch (const std::exception& e) {
    engine::Log::Warningf("WinPanel: the win report failed: {}", e.what());
  }
}

void WinPanel::HideAd() {
  KxUtils::adManager->hideCustomAd(KxAdLocation::Pause);
  KxUtils::adManager->hideCustomAd(KxAdLocation::Over);
}
