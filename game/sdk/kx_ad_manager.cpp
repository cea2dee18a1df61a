#include "game/sdk/kx_ad_manager.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/sdk/kx_ad_agent_debug.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

namespace {

// Off means off for the whole run: nothing is shown, nothing is asked of an agent.
bool Live() { return KxUtils::openAd; }

// The callback with its outcome reported first: a grant as REWARD_SUCCESS, a failure as
// REWARD_FAIL carrying the message. Whichever agent answers (at once in the editor, the
// host's answer on the phone), the report follows the outcome the player got.
RewardVideoCallBack Reported(const RewardVideoCallBack& cb) {
  auto onSuccess = cb.onSuccess;
  auto onFail = cb.onFail;
  return RewardVideoCallBack(
      [onSuccess] {
        KxGameAnalytics::EventAd(VrAdType::REWARD_VIDEO, VrAdStatus::REWARD_SUCCESS);
        if (onSuccess) onSuccess();
      },
      [onFail](const std::string& msg) {
        AdEventParameter why("");
        why.msg = msg;
        KxGameAnalytics::EventAdWithObj(VrAdType::REWARD_VIDEO, VrAdStatus::REWARD_FAIL, why);
        if (onFail) onFail(msg);
      });
}

class AbsentAdManager final : public KxAdManager {
 public:
  void showBannerAd(int) override {}
  void hideBannerAd() override {}
  void showIntersititialAd(int) override {}
  void showIntersitialVideoAd() override {}
  void showReardVideoAd(std::optional<RewardVideoCallBack>) override {}
  engine::GameObject* showNativeIconAd(const KxAdParame&) override { return nullptr; }
  void hideNativeIcon() override {}
  void showCustomAd(const KxAdParame&) override {}
  void hideCustomAd(int) override {}
};

}  // namespace

KxAdManager& KxAdManager::Absent() {
  static AbsentAdManager absent;
  return absent;
}

std::shared_ptr<KxAdManager> KxAdManager::Create() {
  auto m = std::make_shared<KxAdManager>();
  m->bannerHeight = 315;
  if (!KxUtils::openAd) return m;
  KxUtils::showLog("KxAdManager init!");
  if (PlatUtils::isAndroid()) {
    m->adAgent = std::make_shared<KxAdAgentNativeAndroid>();
  } else if (!PlatUtils::isWechat) {
    m->adAgent = std::make_shared<KxAdAgentDebug>();
  }
  if (m->adAgent) m->adAgent->init();
  return m;
}

// --- Gates ----------------------------------------------------------------------------------

bool KxAdManager::checkShowAdTime() {
  if (!KxUtils::checkCommonIsInit()) return false;
  const std::int64_t elapsed = (KxUtils::ConvertDateTimeToLong() - KxUtils::luanch_time) / 1000;
  const float configured = KxUtils::getConfigFloatValue("first_show_ad_time", 0);
  const float wait = configured > 0 ? configured : 0;
  KxUtils::showLog(fmt::format("验证当前广告显示时间：#showAdTime={} #interval={}", wait, elapsed));
  return wait <= static_cast<float>(elapsed);
}

bool KxAdManager::checkInsertAdTime() {
  if (!KxUtils::checkCommonIsInit()) return false;
  const float configured = KxUtils::getConfigFloatValue("interstitial_show_interval_time", 0);
  const float gap = configured > 0 ? configured : -1;
  const std::int64_t now = KxUtils::ConvertDateTimeToLong();
  const std::int64_t elapsed = (now - _insertLastShowTime) / 1000;
  KxUtils::showLog(fmt::format("验证当前插屏广告显示时间：#showAdTime={} #interval={}", gap, elapsed));
  if (gap > static_cast<float>(elapsed)) return false;
  // Taken at acceptance: a delayed show or a location that refuses still starts the gap.
  _insertLastShowTime = now;
  return true;
}

// --- Operations -----------------------------------------------------------------------------

void KxAdManager::showBannerAd(int location) {
  if (!Live()) return;
  KxUtils::showLog("展示Banner广告 #location=" + std::to_string(location));
  if (!checkShowAdTime()) return;
  if (adAgent) adAgent->showBannerAd(KxAdParame(location, false));
}

void KxAdManager::hideBannerAd() {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏Banner广告");
  if (adAgent) adAgent->hideBannerAd();
}

void KxAdManager::showIntersititialAd(int location) {
  if (!Live()) return;
  KxUtils::showLog("展示插屏广告 #location=" + std::to_string(location));
  // The readiness check is the first gate's own; a refusal leaves the spacing alone.
  if (!checkShowAdTime() || !checkInsertAdTime()) return;
  const KxAdParame param(location, false);
  const float delay = KxUtils::getConfigFloatValue("interstitial_delay_show_time", 0);
  if (delay > 0) {
    KxUtils::showLog(fmt::format("延迟：{}秒，展示插屏广告 #location={}", delay, location));
    // The agent may be replaced before the delay runs out; the old one is then not asked.
    const std::weak_ptr<AdAgent> agent = adAgent;
    KxTimer::SetTimeout(delay, [agent, param] {
      if (const auto a = agent.lock()) a->showIntersititialAd(param);
    });
    return;
  }
  if (adAgent) adAgent->showIntersititialAd(param);
}

void KxAdManager::showIntersitialVideoAd() {
  if (!Live()) return;
  KxUtils::showLog("展示插屏视频广告");
  if (!checkShowAdTime()) return;
  if (adAgent) adAgent->showIntersititialVideoAd();
}

void KxAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> callback) {
  if (!Live()) {
    // The player is never made to wait for a video that cannot exist.
    if (callback && callback->onSuccess) callback->onSuccess();
    return;
  }
  KxUtils::showLog("展示激励视频广告");
  if (!KxUtils::checkCommonIsInit()) {
    if (callback && callback->onFail) callback->onFail("激励视频加载失败！");
    return;
  }
  // A request without a callback leaves the pending one to receive the host's answer.
  std::optional<RewardVideoCallBack> reported;
  if (callback) reported = Reported(*callback);
  if (reported) rewardVideoCallBackObj = reported;
  if (!adAgent) return;
  KxGameAnalytics::EventAd(VrAdType::REWARD_VIDEO, VrAdStatus::REQUEST);
  adAgent->showReardVideo(reported ? &*reported : nullptr);
}

engine::GameObject* KxAdManager::showNativeIconAd(const KxAdParame& param) {
  if (!Live()) return nullptr;
  KxUtils::showLog("展示原生悬浮ICON广告");
  // The editor shows its imitation icon without the time gate and the server's switch, but
  // not before server init: nothing is shown before the services are up.
  if (PlatUtils::isDebug() && !KxUtils::checkCommonIsInit()) return nullptr;
  if (!PlatUtils::isDebug()) {
    if (!checkShowAdTime()) return nullptr;
    if (KxUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
      KxUtils::showLog("服务器未开启原生悬浮ICON");
      return nullptr;
    }
  }
  if (adAgent) adAgent->showNativeIcon(param);
  return nullptr;
}

void KxAdManager::hideNativeIcon() {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏原生悬浮ICON广告");
  if (adAgent) adAgent->hideNativeIcon();
}

void KxAdManager::showCustomAd(const KxAdParame& param) {
  if (!Live()) return;
  if (!checkShowAdTime()) return;
  KxUtils::showLog("显示原生模版广告: " + std::to_string(param.location));
  if (adAgent) adAgent->showCustomAd(param);
}

void KxAdManager::hideCustomAd(int location) {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏原生模版广告: " + std::to_string(location));
  if (adAgent) adAgent->hideCustomAd(location);
}

void KxAdManager::initAdConfig() {
  if (adAgent) adAgent->initAdConfig();
}

// --- Answers from the host ------------------------------------------------------------------

void KxAdManager::rewardVideoAdCallBack(std::string_view result) {
  std::string problem;
  const auto answer = ParseRewardVideoAnswer(result, &problem);
  if (!answer) {
    // An answer that cannot be read is no reward, and no failure either: the game keeps
    // waiting for a real one rather than guessing.
    KxUtils::showLog("rewardVideoAdCallBack 无法解析，已忽略：" + problem, KxLogType::Warn);
    return;
  }
  KxUtils::showLog(fmt::format("rewardVideoAdCallBack #code={} #msg={}", answer->code, answer->msg));
  if (!rewardVideoCallBackObj) {
    KxUtils::showLog("rewardVideoAdCallBack 没有等待中的激励视频，已忽略", KxLogType::Warn);
    return;
  }
  // Cleared before it runs: a reward that starts another video keeps that one's callback.
  const RewardVideoCallBack cb = std::move(*rewardVideoCallBackObj);
  rewardVideoCallBackObj.reset();
  if (answer->code == 1) {
    if (cb.onSuccess) cb.onSuccess();
  } else if (cb.onFail) {
    cb.onFail(answer->msg);
  }
}

void KxAdManager::adShowListener(VrAdType type, VrAdStatus status, const KxJson& data) {
  KxUtils::showLog(
      fmt::format("AdManager adShowListener #type={} #status={}", static_cast<int>(type), static_cast<int>(status)));
  const bool banner =
      type == VrAdType::BANNER || type == VrAdType::NATIVE_BANNER || type == VrAdType::NATIVE_TEMPLATE_BANNER;
  if (!banner || status != VrAdStatus::SHOW_SUCCESS) return;
  bannerShowCount += 1;
  bannerHeight = 315;
  if (data.is_object() && data.contains("height")) {
    const KxJson& h = data["height"];
    if (h.is_number()) {
      bannerHeight = h.get<float>();
    } else if (h.is_string()) {
      try {
        bannerHeight = std::stof(h.get<std::string>());
      } catch (...) {
        bannerHeight = 315;
      }
    }
  }
  if (isMoveBtnBanner) moveBannerAdButton();
}

// --- The banner-button rule -----------------------------------------------------------------

void KxAdManager::ShowMoveBtnBanner(int location, engine::GameObject* button) {
  moveButton = button;
  if (PlatUtils::isWechat) {
    const int interval = KxUtils::getConfigIntValue("move_btn_banner_show_interval", -1);
    const float delay = KxUtils::getConfigFloatValue("move_btn_banner_delay_time", -1);
    const int start = KxUtils::getConfigIntValue("move_btn_banner_start_count", -1);
    const int max = KxUtils::getConfigIntValue("move_btn_banner_max_count", -1);
    KxUtils::showLog(fmt::format(
        "展示移动按钮的Banner广告： #bannerShowCount:{} #moveBtnBannerShowCount={} #move_btn_banner_show_interval={} "
        "#move_btn_banner_max_count={} #move_btn_banner_delay_time={} #move_btn_banner_start_count={}",
        bannerShowCount, moveBtnBannerShowCount, interval, max, delay, start));
    if (delay > 0 && (start == 0 || bannerShowCount > start)) {
      moveBtnBannerRequestCount += 1;
      KxUtils::showLog("moveBtnBannerRequestCount: " + std::to_string(moveBtnBannerRequestCount));
      // A period of 0 (no interval configured) would divide by zero; it means every request.
      const int period = interval + 1;
      const bool onPeriod = period <= 0 || (moveBtnBannerRequestCount - 1) % period == 0;
      if (moveBtnBannerShowCount < max && onPeriod) {
        hideBannerAd();
        KxUtils::showLog("触发移动Banner的按钮策略！");
        KxUtils::showLog(fmt::format("KxTimer.SetTimeout move_btn_banner_delay_time: {}", delay));
        KxTimer::SetTimeout(delay, [location] {
          KxUtils::showLog("达到延迟出发展示Banner广告");
          KxUtils::adManager->isMoveBtnBanner = true;
          KxUtils::adManager->showBannerAd(location);
        });
        return;
      }
    }
  }
  isMoveBtnBanner = false;
  KxUtils::showLog("Banner按钮被直接移动上去了");
  moveBannerAdButton();
  showBannerAd(location);
}

void KxAdManager::moveBannerAdButton() {
  isMoveBtnBanner = false;
  engine::GameObject* button = moveButton.Get();
  if (!button) return;
  const float lift = PlatUtils::isDebug() ? 170.0f : bannerHeight + 10.0f;
  bannerHeight = lift;
  glm::vec3 p = button->transform().localPosition();
  p.y += lift;
  button->transform().SetLocalPosition(p);
}

void KxAdManager::showLoadPageWechatInterstitialAd(std::string_view, const std::function<void()>& action) {
  if (!Live()) return;
  KxUtils::showLog("非微信平台直接返回加载异常回调！");
  if (action) action();
}
