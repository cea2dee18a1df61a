#include "game/ghosts/ghost_hud.h"
#include "game/ghosts/ghost_session.h"
#include "game/texts/localized_text.h"
#include "game/results/finish_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/menus/video_msg.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/flow/level_notice.h"
#include "game/state/tarn_tools.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using GVM = GlobalValuesManager;

MusicManager* Sound() { return MusicManager::instance.Get(); }

void Click() {
  if (MusicManager* m = Sound()) m->PlayClickSound();
}

struct StarsAnimation {
  const char* intro;
  float idleDelay;
  const char* idle;
};
// By star count (0 is the layout's fallback for a panel that was never rated).
constexpr std::array<StarsAnimation, 4> kStarsAnimations{{
    {"x0-c", 1.066f, "x0-daiji"},
    {"x1-c", 1.534f, "x1-daiji"},
    {"x2-c", 1.934f, "x2-daiji"},
    {"x3-c", 2.666f, "x3-daiji"},
}};

// Counts a text's number up (or down) to `to`, writing whole numbers.
engine::TweenPtr CountText(engine::Text* text, int to, float seconds) {
  if (!text) return nullptr;
  const engine::Ref<engine::Text> t(text);
  return engine::Tweens::To(
      [t]() -> int {
        const engine::Text* x = t.Get();
        if (!x) return 0;
        try {
          return std::stoi(x->text);
        } catch (const std::exception&) {
          return 0;
        }
      },
      [t](int v) {
        if (engine::Text* x = t.Get()) x->text = std::to_string(v);
      },
      to, seconds, text);
}

}  // namespace

FinishPanel::FinishPanel() {
  enter = AniDir::Up;
  exit = AniDir::Down;
  RegisterMethod("Idle", [this] { Idle(); });
}

void FinishPanel::ShowBest() {
  engine::Text* t = bestTxt.Get();
  if (!t) return;
  const std::optional<GhostSession::FinishOutcome>& run = GhostSession::lastFinish();
  t->gameObject().SetActive(run.has_value() && (run->newBest || run->previousBest));
  if (!run) return;
  if (run->newBest && run->previousBest) {
    Localize(*t, std::string(ghost_texts::kNewBest), {fmt::format("{:.2f}", *run->previousBest - run->time)});
  } else if (run->newBest) {
    Localize(*t, std::string(ghost_texts::kFirstBest));
  } else if (run->previousBest) {
    Localize(*t, std::string(ghost_texts::kBestStands), {InputPanel::FormatTime(static_cast<float>(*run->previousBest))});
  }
}

int FinishPanel::StarsFor(float seconds, float passTime) {
  if (seconds <= passTime) return 3;
  if (seconds <= passTime + kTwoStarMargin) return 2;
  return 1;
}

void FinishPanel::Awake() {
  PanelUILayer::Awake();
  if (engine::GameObject* msg = engine::GameObject::Find("LevelRoot(Clone)/Canvas/VideoFailMsg", true)) {
    videoFailMsg = msg;
  }
  if (engine::GameObject* msg = engine::GameObject::Find("LevelRoot(Clone)/Canvas/VideoSuccesslMsg", true)) {
    videoSuccessMsg = msg;
  }
  if (!GVM::isBattle) Rate();
}

void FinishPanel::Rate() {
  int passTime = LevelConfig::NO_PASS_TIME;
  if (const auto& config = GVM::levelConfig) passTime = config->GetCurLevelPassTime(GVM::currentLevel);
  starSum = StarsFor(totalTime, static_cast<float>(passTime));
  AniType = starSum;
}

void FinishPanel::OnEnable() {
  OpenPanel();
  // The panel is made once per scene and pays once: switching it off and on again (a
  // layout that hides it behind another panel) must not pay the run twice.
  if (paid_ || GVM::isBattle) return;
  Pay();
}

void FinishPanel::Pay() {
  paid_ = true;
  const int wonLevel = GVM::currentLevel;
  // A sandbox is a tuning rig, not a rung of the ladder: the run is rated and shown, but
  // nothing is reported, paid or stored, and the game goes back to the player's own level.
  sandbox_ = LevelConfig::IsSandboxNumber(wonLevel);
  if (!sandbox_) {
    KxGameAnalytics::GameWin(GVM::ReportedLevelNumber(), "");
    KxUtils::adManager->showBannerAd(KxAdLocation::Over);
  }
  totalCoin = sandbox_ ? 0 : CoinsFor(starSum, GVM::flips);
  CountCoins();
  if (engine::Text* t = twoTotalTxt.Get()) t->text = fmt::format("+{}", 2 * totalCoin);
  if (engine::Text* t = timeTxt.Get()) t->text = InputPanel::FormatTime(totalTime);
  ShowBest();
  if (sandbox_) {
    GVM::currentLevel = std::max(1, engine::PlayerPrefs::GetInt("CurrentLevel", 1));
    engine::Trace::Event("level_results", {{"level", wonLevel},
                                           {"stars", starSum},
                                           {"coins", 0},
                                           {"time", totalTime},
                                           {"next", GVM::currentLevel},
                                           {"sandbox", true}});
    return;
  }
  GVM::AddCoin(totalCoin);

  starLevel = "StarLevel" + std::to_string(wonLevel);
  if (!engine::PlayerPrefs::HasKey(starLevel) || engine::PlayerPrefs::GetInt(starLevel, 0) < starSum) {
    engine::PlayerPrefs::SetInt(starLevel, starSum);
  }
  if (GVM::unlockLevel == GVM::currentLevel && GVM::unlockLevel != GVM::maxLevel) GVM::UnlockLevel();

  // Level numbers never run past the ladder: winning its last level (replays counted
  // short of the free-play phase) draws a level instead of naming one that does not exist.
  if (GVM::passLevel < GVM::maxLevel && GVM::currentLevel < GVM::maxLevel) {
    GVM::currentLevel += 1;
  } else {
    GVM::DrawFreePlayLevel();
  }
  GVM::passLevel += 1;
  engine::PlayerPrefs::SetInt("PassedLevelCount", GVM::passLevel);
  engine::PlayerPrefs::SetInt("CurrentLevel", GVM::currentLevel);
  engine::Trace::Event("level_results", {{"level", wonLevel},
                                         {"stars", starSum},
                                         {"coins", totalCoin},
                                         {"time", totalTime},
                                         {"next", GVM::currentLevel}});
}

void FinishPanel::CountCoins() {
  const int starCoins = starSum * kCoinsPerStar;
  const int flipCoins = GVM::flips * kCoinsPerFlip;
  const int total = totalCoin;
  const engine::Ref<FinishPanel> self(this);
  engine::TweenPtr stars = CountText(startxt.Get(), starCoins, kStarCountSeconds);
  auto countTotal = [self, total] {
    if (FinishPanel* p = self.Get()) CountText(p->totalTxt.Get(), total, kStepCountSeconds);
  };
  auto afterStars = [self, flipCoins, countTotal] {
    FinishPanel* p = self.Get();
    if (!p) return;
    if (flipCoins > 0) {
      if (engine::TweenPtr flips = CountText(p->flipsTxt.Get(), flipCoins, kStepCountSeconds)) {
        flips->OnComplete(countTotal);
        return;
      }
    }
    countTotal();
  };
  if (stars) {
    stars->OnComplete(afterStars);
  } else {
    afterStars();
  }
}

void FinishPanel::Start() {
  const StarsAnimation& anim = kStarsAnimations[static_cast<std::size_t>(std::clamp(AniType, 0, 3))];
  if (engine::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
    if (engine::TrackEntry* intro = skeleton->SetAnimation(0, anim.intro, false)) intro->timeScale = kStarsSpeed;
  }
  daijiAniName = anim.idle;
  Invoke("Idle", anim.idleDelay);
  StartCoroutine(CallReward());
}

void FinishPanel::Idle() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  if (!skeleton) return;
  if (engine::TrackEntry* idle = skeleton->SetAnimation(0, daijiAniName, true)) idle->timeScale = kIdleSpeed;
}

void FinishPanel::PopStar(int index) {
  if (MusicManager* m = Sound()) m->PlaySound("UI_Star");
  if (index < 0 || index >= static_cast<int>(stars.size())) return;
  engine::GameObject* star = stars[static_cast<std::size_t>(index)].Get();
  if (!star) return;
  star->SetActive(true);
  engine::Transform& t = star->transform();
  t.SetLocalScale(glm::vec3(1.8f));
  engine::Tweens::To([&t] { return t.localScale(); }, [&t](glm::vec3 s) { t.SetLocalScale(s); }, glm::vec3(1.0f), 0.35f,
                     star)
      ->SetEase(engine::Ease::OutBack);
}

engine::Routine FinishPanel::CallReward() {
  // The first star lands a little later on its own; with more, the first comes sooner and
  // the rest follow in a quick run.
  if (starSum <= 1) {
    engine::WaitForSeconds first{1.2f};
    co_await first;
    PopStar(0);
    co_return;
  }
  engine::WaitForSeconds first{1.0f};
  co_await first;
  PopStar(0);
  const float gap = starSum == 2 ? 0.4f : 0.3f;
  for (int i = 1; i < starSum; ++i) {
    engine::WaitForSeconds next{gap};
    co_await next;
    PopStar(i);
  }
}

void FinishPanel::WatchVideoToGetDouble() {
  Click();
  const engine::Ref<FinishPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        FinishPanel* p = self.Get();
        if (!p) return;
        GVM::AddCoin(p->totalCoin);
        engine::Trace::Event("coins_doubled", {{"coins", p->totalCoin}});
        // The offer is to double the run's coins, once: with the services off every video
        // is granted, and a live button would print coins.
        if (engine::Button* b = p->doubleBtn.Get()) b->interactable = false;
        if (engine::GameObject* msg = p->videoSuccessMsg.Get()) {
          if (VideoMsg* m = msg->GetComponent<VideoMsg>()) {
            m->ShowMsg(Texts::Format(text_keys::kCoinsDoubled, p->totalCoin), GVM::isEnglish);
          }
          msg->SetActive(true);
        }
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void FinishPanel::HomeBtn() {
  if (leaving_) return;
  leaving_ = true;
  Click();
  GVM::flips = 0;
  engine::SceneManager::LoadScene("Main");
}

void FinishPanel::NextBtn() {
  // One press leaves; a second one during the 0.8 s would queue a second load.
  if (leaving_) return;
  leaving_ = true;
  Click();
  GVM::flips = 0;
  GVM::revivePoint = glm::vec3(0.0f);
  if (sandbox_) {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("Main");
    return;
  }
  if (GVM::passLevel >= GVM::maxLevel) GVM::DrawFreePlayLevel();
  if (!LevelConfig::HasLevel(GVM::currentLevel)) {
    // The next level is not made yet. The win is stored already, "CurrentLevel" included,
    // so the player lands on that level once a version brings it; for now the menu says so.
    LevelNotice::NoLevel(GVM::currentLevel, "FinishPanel");
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("Main");
    return;
  }
  KxGameAnalytics::GameStart(GVM::ReportedLevelNumber(), "");
  if (MusicManager* m = Sound()) m->RecoverEngineSoundVolume(true);
  engine::Time::SetTimeScale(0.0f);
  engine::Trace::Event("level_start", {{"level", GVM::currentLevel}});
  // Game time is frozen here; the follow camera puts it back to 1 on its next frame, once
  // the finish slow motion is over, and that lets this call come due.
  TarnTools::DelayTo([] { engine::SceneManager::LoadScene("Game"); }, kNextDelay, this);
}
