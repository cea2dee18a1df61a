/*
 * Runs the daily sign-in panel, with the day's claim and a separate video that pays coins.
 * Enabling the panel seeds the claim keys and runs CheckSignIn, which sets canSignInDay; that
 * field then decides which buttons show and which claim is let through. Both claim buttons end in
 * the two-argument SignInToGetReward, which leaves the paying to sign_in::Claim and closes the
 * panel only when that reports Paid. The coin video ends in a delayed call of AddCoin by name.
 */
#include "game/daily/sign_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/daily/sign_in.h"
#include "game/menus/coin_count.h"
#include "game/menus/main_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/texts/localized_text.h"

#include <vector>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

const char* KindName(sign_in::RewardKind k) {
  switch (k) {
    case sign_in::RewardKind::Coins: return "coins";
    case sign_in::RewardKind::Bike: return "bike";
    case sign_in::RewardKind::Rider: return "rider";
  }
  return "?";
}

}  // namespace

SignPanel::SignPanel() {
  enter = AniDir::Up;
  exit = AniDir::Up;
}

void SignPanel::Awake() {
  PanelUILayer::Awake();
  if (!mainPanel.Get()) mainPanel = engine::FindObjectOfType<MainPanel>(true);
  // GetCoinBtnClick starts AddCoin through Invoke with this same string, so the two names must
  // stay equal.
  RegisterMethod("AddCoin", [this] { AddCoin(); });
}

void SignPanel::OnEnable() {
  closing_ = false;
  OpenPanel();
  if (engine::Text* t = cointxt.Get()) t->text = std::to_string(GVM::coin);
  // Days without a claim key get an explicit 0, gathered first so that they go out in one Commit.
  // Keys that exist are left alone, so a claim already recorded is not undone.
  std::vector<engine::PrefWrite> missing;
  for (int k = 1; k <= sign_in::kWeekDays; ++k) {
    if (!engine::PlayerPrefs::HasKey(sign_in::ClaimKey(k))) missing.push_back({sign_in::ClaimKey(k), 0});
  }
  if (!missing.empty()) engine::PlayerPrefs::Commit(missing);
  // Every opening asks: a panel left up across midnight counts the new day when it opens next.
  CheckSignIn();
}

void SignPanel::CheckSignIn() {
  // Read before sign_in::CheckSignIn runs, so the field holds the date stored up to this opening.
  lastSignInDate = engine::PlayerPrefs::GetString(sign_in::kDateKey);
  const daily::DayStep step = sign_in::CheckSignIn();
  // Must be set before ShowDay, which takes the state of both claim buttons from it; 0 hides them.
  canSignInDay = sign_in::Claimable() ? sign_in::WeekDay(sign_in::Counted()) : 0;
  engine::Trace::Event("sign_in_open", {{"step", daily::StepName(step)},
                                        {"day", sign_in::Counted()},
                                        {"claimable", canSignInDay}});
  ShowDay();
  if (engine::GameObject* dot = redPointImg.Get()) dot->SetActive(sign_in::Due());
}

void SignPanel::ShowDay() {
  const int reached = sign_in::WeekDay(sign_in::Counted());
  // Frames count from 0 and days from 1: on day 3 only ChoseFrameList[2] is lit.
  for (size_t k = 0; k < ChoseFrameList.size(); ++k) {
    if (engine::GameObject* f = ChoseFrameList[k].Get()) f->SetActive(static_cast<int>(k) + 1 == reached);
  }
  if (engine::GameObject* b = signInBtn.Get()) b->SetActive(canSignInDay > 0);
  if (engine::GameObject* b = doubleBtn.Get()) {
    // The test for a day above 0 comes first, so RewardOf is not asked about day 0.
    b->SetActive(canSignInDay > 0 && sign_in::RewardOf(canSignInDay).coins > 0);
  }
  // The text shows the running count, not its place in the week, and at least 1 even when nothing
  // is counted yet.
  if (engine::Text* t = DAT_TEXT.Get()) Localize(*t, "sign.day", {std::to_string(std::max(1, sign_in::Counted()))});
}

void SignPanel::SignInToday() { SignInToGetReward(canSignInDay); }

void SignPanel::SignInTodayDoubled() {
  Click();
  if (canSignInDay < 1) return;
  // The day is fixed before the video starts. If it was claimed by the button meanwhile,
  // canSignInDay is 0 when the reward arrives and SignInToGetReward turns the second claim down.
  const int day = canSignInDay;
  const engine::Ref<SignPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self, day] {
        if (SignPanel* p = self.Get()) p->SignInToGetReward(day, 2);
      },
      [](const std::string& message) {
        engine::Trace::Event("sign_in_video_failed", {{"message", message}});
        KxUtils::showMsg(message);
      }));
}

void SignPanel::SignInToGetReward(int dayNum) {
  Click();
  SignInToGetReward(dayNum, 1);
}

void SignPanel::SignInToGetReward(int dayNum, int coinFactor) {
  // With nothing to claim canSignInDay is 0, and SignInToday then passes 0 too; the first test
  // refuses that case, which the comparison alone would let through.
  if (canSignInDay < 1 || dayNum != canSignInDay) {
    // A tap on a day that is not the one to claim keeps the panel up.
    engine::Log::Infof("SignPanel: day {} cannot be claimed now", dayNum);
    return;
  }
  sign_in::Reward reward;
  const sign_in::ClaimResult result = sign_in::Claim(dayNum, &reward, coinFactor);
  engine::Trace::Event("sign_in_claim", {{"day", dayNum},
                                         {"doubled", coinFactor > 1},
                                         {"result", sign_in::ResultName(result)},
                                         {"kind", KindName(reward.kind)},
                                         {"coins", reward.coins},
                                         {"item", reward.item},
                                         {"balance", GVM::coin}});
  // An unpaid claim keeps canSignInDay and the panel as they are, so the player can try again.
  if (result != sign_in::ClaimResult::Paid) {
    ShowDay();
    return;
  }
  // Cleared as soon as the claim is paid, so another tap while the panel is closing is refused
  // above.
  canSignInDay = 0;
  if (engine::GameObject* b = signInBtn.Get()) b->SetActive(false);
  if (engine::GameObject* b = doubleBtn.Get()) b->SetActive(false);
  if (engine::GameObject* dot = redPointImg.Get()) dot->SetActive(false);
  if (reward.coins > 0) {
    if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
      UI_CoinTween = engine::Instantiate(*templ, transform().parent());
    }
    RefreshCoin(reward.coins);
  } else {
    MainPanel::OnCoinChange.Invoke();
  }
  Close();
}

// Expects the n coins to be in GVM::coin already. With a balance of 5000 after a claim of 500,
// Shown is handed 4500 as the old balance, and 500 is added to what it returns.
void SignPanel::RefreshCoin(int n) {
  MainPanel::OnCoinChange.Invoke();
  engine::Text* t = cointxt.Get();
  if (!t) return;
  // The counter shows the old balance until the coins have flown to it.
  coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin - n) + n, 1.0f, 1.5f);
}

void SignPanel::Close() {
  // ClosePanel finishes later through its callback, so a second call in between must not start it
  // again. Only OnEnable clears the flag.
  if (closing_) return;
  closing_ = true;
  MainPanel::OnCoinChange.Invoke();
  Click();
  const engine::Ref<SignPanel> self(this);
  ClosePanel([self] {
    if (SignPanel* p = self.Get()) p->gameObject().SetActive(false);
  });
}

void SignPanel::GetCoinBtnClick() {
  Click();
  const engine::Ref<SignPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        SignPanel* p = self.Get();
        if (!p) return;
        if (auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath)) {
          p->UI_CoinTween = engine::Instantiate(*templ, p->transform().parent());
        }
        // The coins are credited in AddCoin after the delay, not here; here only the coin effect
        // is created.
        p->Invoke("AddCoin", MainPanel::kVideoCoinDelay);
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void SignPanel::AddCoin() {
  GVM::AddCoin(kVideoCoins);
  MainPanel::OnCoinChange.Invoke();
  if (engine::Text* t = cointxt.Get()) coin_count::CountTo(*t, coin_count::Shown(*t, GVM::coin) + kVideoCoins, 1.0f);
}

void SignPanel::PlayBtnClickSound() { Click(); }
