/*
 * Runs the result screen of a lost race. Enabling it reports the failure, takes the finishing
 * order from the finish line, picks the badge and line-up, works out the coins and starts a
 * coroutine that counts them up. Both ways out, home and rematch, go through Leave, which handles
 * the payment and turns down a call once `leaving_` is set.
 */
#include "game/race/fail_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/race/race_results.h"
#include "game/race/rank_mgr.h"
#include "game/results/finish.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <exception>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

}  // namespace

FailPanel::FailPanel() {
  enter = AniDir::Up;
  exit = AniDir::Down;
}

void FailPanel::Awake() {
  PanelUILayer::Awake();
  // References already set are kept; only empty ones are searched for.
  if (!GameMatchPanel) {
    if (engine::GameObject* match = engine::GameObject::Find("PVERoot(Clone)/Canvas/MatchPanel", true)) GameMatchPanel = match;
  }
  if (!rankMgr) rankMgr = engine::FindObjectOfType<RankMgr>(/*includeInactive=*/true);
}

void FailPanel::Start() {
  KxGameAnalytics::GameFail(GVM::currentPVELevel, "");
  const engine::Ref<FailPanel> self(this);
  // Wires one button path to one handler. A missing button is logged and the other is still wired.
  // The listener keeps a Ref rather than `this`, so a click that outlives the panel does nothing.
  auto on = [this, self](const char* path, void (FailPanel::*handler)()) {
    engine::Transform* t = transform().Find(path);
    engine::Button* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!b) {
      engine::Log::Warningf("FailPanel: no button \"{}\"", path);
      return;
    }
    b->onClick.AddListener([self, handler] {
      if (FailPanel* p = self.Get()) (p->*handler)();
    });
  };
  on("Bg/HomeBtn", &FailPanel::HomeBtnClick);
  on("Bg/RePlayBtn", &FailPanel::ReMatch);
}

void FailPanel::OnEnable() {
  OpenPanel();
  if (RankMgr* ranks = rankMgr.Get()) ranks->MuteEngineSounds();
  KxUtils::adManager->showBannerAd(KxAdLocation::Over);
  // An exception from the report must not end the method here: the place and the coins that Leave
  // pays are set further down.
  try {
    KxGameAnalytics::GameFail(race_results::AiReportedLevel(), "对战：");
  } catch (const std::exception& e) {
    engine::Log::Warningf("FailPanel: the failure report failed: {}", e.what());
  }
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_GameOver");
  Finish* line = Finish::instance.Get();
  const std::vector<std::string> order = line ? line->finalRankList : std::vector<std::string>{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != "Player") continue;
    // The place is the index plus one, so index 3 is 4th, and anything past 5th counts as 5. The
    // badge uses the uncapped index and stays as it is when there is no picture for it. An order
    // without "Player" keeps the earlier `ranking`, 5 by default.
    ranking = std::min(static_cast<int>(i) + 1, 5);
    if (engine::Image* badge = rankGlod.Get(); badge && i < rankGlodImgs.size()) badge->sprite = rankGlodImgs[i];
  }
  race_results::LineUp(rankPerson, line ? line->GetRankList() : std::vector<int>{});
  // A negative flip count pays nothing. The sum is kept in the member because CountCoins and Leave
  // both read it later.
  sumCoin = std::max(0, GVM::flips) * race_results::kCoinsPerFlip;
  engine::Trace::Event("race_results", {{"panel", "fail"}, {"place", ranking}, {"coins", sumCoin}, {"flips", GVM::flips}});
  StartCoroutine(CountCoins());
}

engine::Routine FailPanel::CountCoins() {
  // Copied once, so both counts and the wait between them use one length even if `countTime`
  // changes meanwhile. With the default 0.5 the flip coins start after 1 second and the total
  // after 1.5.
  const float t = countTime;
  co_await engine::WaitForSeconds{1.0f};
  race_results::CountUp(filpCoin.Get(), sumCoin, t);
  co_await engine::WaitForSeconds{t};
  race_results::CountUp(totalCoin.Get(), sumCoin, t);
}

// Tells the caller whether it may go on leaving: false for a repeated press, which makes no click
// either, otherwise the answer of PayOnLeaving.
bool FailPanel::Leave() {
  if (leaving_) return false;
  Click();
  return race_results::PayOnLeaving(leaving_, sumCoin, ranking);
}

void FailPanel::HomeBtnClick() {
  if (!Leave()) return;
  GVM::isBattle = false;
  // The time scale is global, so a slowed one would carry over into the next scene.
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene("Main");
  GVM::isSpeedUp = false;
  GVM::IsGas = false;
}

void FailPanel::ReMatch() {
  // Leave makes the same test, but only after the streak is cleared; testing here keeps a repeated
  // press from touching the streak or the time scale.
  if (leaving_) return;
  engine::Time::SetTimeScale(1.0f);
  // A lower place breaks the win streak.
  GVM::FirstWin = false;
  GVM::SecondWin = false;
  if (!Leave()) return;
  ClosePanel();
  race_results::OpenMatchScreen(GameMatchPanel.Get());
}

void FailPanel::HideAd() {
  KxUtils::adManager->hideCustomAd(KxAdLocation::Pause);
  KxUtils::adManager->hideCustomAd(KxAdLocation::Over);
}
