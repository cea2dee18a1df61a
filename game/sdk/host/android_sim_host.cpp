/*
 * Plays the part of a phone's native ad host inside the game. Calls on AndroidSimHost are written
 * to the log and the trace, and those that show something go on to AndroidSimOverlay, which
 * overlay() makes on demand. The overlay keeps one slot each for banner, icon, interstitial, video
 * and page, and fills it with widgets from ad_art. The last three stop game time until none of
 * them is left. A rewarded video ends in CloseVideo, which queues an answer; LateUpdate sends it a
 * frame later through sendAnswer to the facade object.
 */
#include "game/sdk/host/android_sim_host.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/sdk/host/ad_art.h"
#include "game/sdk/host/host_texts.h"
#include "game/texts/localized_text.h"
#include "game/texts/texts.h"

namespace {

constexpr int kOverlayOrder = 30000;  // over every canvas of the game

// The log line is put together before the name goes into the fields, so the name is not printed
// twice; the trace gets it as the field `call`.
void Record(const std::string& call, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
  engine::Log::Info("[AndroidSim] " + call + (fields.empty() ? "" : " " + fields.dump()));
  fields["call"] = call;
  engine::Trace::Event("sdk_host", std::move(fields));
}

// The edge distances of a KxAdParame text; an unreadable text places nothing special.
struct Placement {
  // -1 stands for an unset edge. ShowIcon tests for 0 or more, so a distance of 0 is a real one,
  // flush with the edge.
  float left = -1, top = -1, right = -1, bottom = -1, scale = 1;
  int location = 0;
  bool refresh = false;
};

Placement ReadPlacement(const std::string& json) {
  Placement p;
  nlohmann::json j;
  engine::JsonTextError error;
  if (!engine::ParseJsonText(json, engine::JsonTextOptions{}, j, error) || !j.is_object()) {
    engine::Log::Warning("[AndroidSim] ad placement is not a JSON object: " + json);
    return p;
  }
  auto num = [&](const char* key, float fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<float>() : fallback;
  };
  p.left = num("left", -1);
  p.top = num("top", -1);
  p.right = num("right", -1);
  p.bottom = num("bottom", -1);
  p.scale = num("scale", 1);
  // Zero would make the icon vanish and a negative scale would flip it; those and anything from
  // 100 up become 1. The test is negated so that a NaN fails it too.
  if (!(p.scale > 0.0f && p.scale < 100.0f)) p.scale = 1;
  p.location = static_cast<int>(num("location", 0));
  if (const auto it = j.find("isTimeRefresh"); it != j.end() && it->is_boolean()) p.refresh = it->get<bool>();
  return p;
}

}  // namespace

// --- The overlay ----------------------------------------------------------------------------

engine::GameObject* AndroidSimOverlay::Replace(engine::Ref<engine::GameObject>& slot, const char* name) {
  // An ad replaced here does not pass through Close, so a frozen game stays frozen and the saved
  // time scale is kept for the new ad.
  if (engine::GameObject* old = slot.Get()) {
    // Out of sight and out of reach at once; gone at the end of the frame.
    old->SetActive(false);
    engine::Destroy(old);
  }
  engine::RectTransform* r = ad_art::Fill(name, gameObject());
  slot = &r->gameObject();
  return slot.Get();
}

void AndroidSimOverlay::Close(engine::Ref<engine::GameObject>& slot) {
  if (engine::GameObject* go = slot.Get()) {
    go->SetActive(false);
    engine::Destroy(go);
  }
  // The slot is emptied first because fullScreenCount reads the slots. With a video over an
  // interstitial, closing the video still leaves a count of 1 and the game stays stopped; closing
  // the interstitial as well brings the saved scale back.
  slot.Reset();
  if (frozen_ && fullScreenCount() == 0) {
    frozen_ = false;
    engine::Time::SetTimeScale(savedTimeScale_);
  }
}

int AndroidSimOverlay::fullScreenCount() const {
  return (interstitial_ ? 1 : 0) + (video_ ? 1 : 0) + (page_ ? 1 : 0);
}

bool AndroidSimOverlay::bannerShown() const { return static_cast<bool>(banner_); }
bool AndroidSimOverlay::iconShown() const { return static_cast<bool>(icon_); }
bool AndroidSimOverlay::videoShown() const { return static_cast<bool>(video_); }

void AndroidSimOverlay::FreezeGameTime() {
  // Only the first full-screen ad saves the scale; a second would read the 0 set by the first, and
  // the game would stay stopped after both had closed.
  if (!frozen_) {
    frozen_ = true;
    savedTimeScale_ = engine::Time::timeScale();
  }
  engine::Time::SetTimeScale(0.0f);
}

void AndroidSimOverlay::ShowBanner() {
  engine::GameObject* go = Replace(banner_, "Banner");
  // Under any full-screen ad, as a phone's banner is under the ad's own screen.
  go->transform().SetAsFirstSibling();
  auto* r = go->GetComponent<engine::RectTransform>();
  // Replace made the rect fill the overlay; pinning both anchors to the top centre turns sizeDelta
  // into the banner's real size, 12 units below the edge.
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1.0f};
  r->anchoredPosition = {0.0f, -12.0f};
  r->sizeDelta = ad_art::kBannerSize;
  // The handler holds a Ref instead of `this`, since a click could come after the overlay is gone;
  // Get then gives null and nothing is closed.
  const engine::Ref<AndroidSimOverlay> self(this);
  ad_art::BuildBanner(
      *go, ++variant_,
      [self] {
        Record("banner closed by the player");
        if (AndroidSimOverlay* o = self.Get()) o->Close(o->banner_);
      },
      [] { Record("banner clicked"); });
}

void AndroidSimOverlay::HideBanner() { Close(banner_); }

void AndroidSimOverlay::ShowInterstitial() {
  engine::GameObject* go = Replace(interstitial_, "Interstitial");
  const engine::Ref<AndroidSimOverlay> self(this);
  ad_art::BuildInterstitial(
      *go, host_texts::kInterstitialTitle, host_texts::kInterstitialBody, ++variant_,
      [self] {
        Record("interstitial closed");
        if (AndroidSimOverlay* o = self.Get()) o->Close(o->interstitial_);
      },
      [] { Record("interstitial clicked"); });
  FreezeGameTime();
}

void AndroidSimOverlay::ShowIcon(float left, float top, float right, float bottom, float scale) {
  engine::GameObject* go = Replace(icon_, "Icon");
  go->transform().SetAsFirstSibling();
  auto* r = go->GetComponent<engine::RectTransform>();
  const glm::vec2 size = ad_art::kIconSize;
  // Placed by its edge distances as the phone's host does: top wins over bottom, left
  // over right; an unset pair centres it on that axis.
  glm::vec2 anchor{0.5f, 0.5f}, pos{0.0f, 0.0f};
  if (left >= 0) {
    anchor.x = 0.0f;
    // The pivot is the centre and the scale works around it, so half the scaled width is added to
    // the distance: left 20 at scale 1.5 puts the centre at 20 + 170 * 1.5 / 2 = 147.5.
    pos.x = left + size.x * scale / 2;
  } else if (right >= 0) {
    anchor.x = 1.0f;
    pos.x = -(right + size.x * scale / 2);
  }
  if (top >= 0) {
    anchor.y = 1.0f;
    pos.y = -(top + size.y * scale / 2);
  } else if (bottom >= 0) {
    anchor.y = 0.0f;
    pos.y = bottom + size.y * scale / 2;
  }
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = {0.5f, 0.5f};
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  go->transform().SetLocalScale(glm::vec3(scale));
  const engine::Ref<AndroidSimOverlay> self(this);
  ad_art::BuildIcon(
      *go, ++variant_,
      [self] {
        Record("icon closed by the player");
        if (AndroidSimOverlay* o = self.Get()) o->Close(o->icon_);
      },
      [] { Record("icon clicked"); });
}

void AndroidSimOverlay::HideIcon() { Close(icon_); }

bool AndroidSimOverlay::ShowVideo(bool rewarded) {
  if (video_) return false;
  engine::GameObject* go = Replace(video_, rewarded ? "RewardVideo" : "FullScreenVideo");
  const engine::Ref<AndroidSimOverlay> self(this);
  // The cross goes to CloseVideo rather than Close, because the answer to a rewarded video is
  // worked out there.
  ad_art::BuildVideo(*go, rewarded ? host_texts::kVideoTitle : host_texts::kFullScreenVideoTitle, ++variant_, [self] {
    if (AndroidSimOverlay* o = self.Get()) o->CloseVideo();
  });
  if (engine::Transform* t = go->transform().Find("Countdown/Text")) countdown_ = t->gameObject().GetComponent<engine::Text>();
  if (engine::Transform* t = go->transform().Find("Progress/Fill")) {
    progress_ = t->gameObject().GetComponent<engine::RectTransform>();
  }
  videoRewarded_ = rewarded;
  videoRemaining_ = kVideoSeconds;
  // No number of seconds equals -1, so the Update call below writes the caption at once instead of
  // leaving the 0 the widget was built with.
  shownSeconds_ = -1;
  FreezeGameTime();
  Update();
  return true;
}

void AndroidSimOverlay::CloseVideo() {
  if (!video_) return;
  // Has to be read before videoRemaining_ is cleared below. Only a countdown that reached 0
  // counts: closing with 0.1 seconds left is answered as closed early.
  const bool watched = videoRemaining_ <= 0.0f;
  Record(videoRewarded_ ? "rewarded video closed" : "video closed", {{"watched", watched}});
  if (videoRewarded_) {
    nlohmann::ordered_json answer;
    answer["code"] = watched ? 1 : kCodeClosedEarly;
    answer["msg"] = Texts::Get(watched ? host_texts::kVideoGranted : host_texts::kVideoClosedEarly);
    // The phone answers from its own thread after the ad activity has gone: a frame later.
    pendingAnswer_ = answer.dump();
    answerFrame_ = engine::Time::frameCount() + 1;
  }
  videoRemaining_ = 0.0f;
  countdown_.Reset();
  progress_.Reset();
  Close(video_);
}

void AndroidSimOverlay::ShowPage(const char* titleKey) {
  // Pages share one slot, so a second page takes the place of the first. The null download handler
  // at the end makes the card leave out that button.
  engine::GameObject* go = Replace(page_, "Page");
  const engine::Ref<AndroidSimOverlay> self(this);
  ad_art::BuildInterstitial(
      *go, titleKey, host_texts::kPageBody, ++variant_,
      [self] {
        Record("page closed");
        if (AndroidSimOverlay* o = self.Get()) o->Close(o->page_);
      },
      nullptr);
  FreezeGameTime();
}

void AndroidSimOverlay::Update() {
  if (!video_) return;
  // The video plays on the real clock: game time is frozen underneath it.
  if (videoRemaining_ > 0.0f) videoRemaining_ = std::max(0.0f, videoRemaining_ - engine::Time::unscaledDeltaTime());
  if (engine::RectTransform* fill = progress_.Get()) {
    // Runs from 0 to 1 as the time goes: with a quarter of the video left the bar ends at 0.75.
    fill->anchorMax = {1.0f - videoRemaining_ / kVideoSeconds, 1.0f};
  }
  // Rounding up shows 5 for 4.2 seconds left and reaches 0 only when the time is fully up, so the
  // done text cannot appear early.
  const int seconds = static_cast<int>(std::ceil(videoRemaining_));
  // The rest runs only when the shown second changes, which also keeps the record of a finished
  // video to one.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (engine::Text* t = countdown_.Get()) {
    if (LocalizedText* lt = t->GetComponent<LocalizedText>()) {
      if (seconds > 0) {
        lt->Set(std::string(host_texts::kVideoCountdown), {std::to_string(seconds)});
      } else {
        lt->Set(std::string(host_texts::kVideoDone));
      }
    }
  }
  if (seconds == 0) Record(videoRewarded_ ? "rewarded video watched to the end" : "video watched to the end");
}

void AndroidSimOverlay::LateUpdate() {
  // Whatever the game set this frame (a slow motion ending on the real clock), game time
  // stays stopped while a full-screen ad is up; the game's value comes back afterwards.
  if (frozen_ && engine::Time::timeScale() != 0.0f) {
    // A scale the game sets during the ad replaces the saved one: an ad opened in slow motion at
    // 0.3 hands back 1 if the game has meanwhile set 1.
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
  }
  if (pendingAnswer_ && engine::Time::frameCount() >= answerFrame_) {
    // Taken out and cleared before sending, so the game code run by the callback finds no old
    // answer still waiting.
    const std::string answer = std::move(*pendingAnswer_);
    pendingAnswer_.reset();
    Record("rewardVideoAdCallBack", {{"answer", answer}});
    if (sendAnswer) sendAnswer(answer);
  }
}

// --- The host -------------------------------------------------------------------------------

std::shared_ptr<KxNativeHost> CreateNativeHost(std::string_view className) {
  if (className != "aa.b.c.a") {
    engine::Log::Error("[AndroidSim] no host class " + std::string(className));
    return nullptr;
  }
  // overlay() calls weak_from_this, which gives a usable pointer only when a shared_ptr owns the
  // host.
  return std::make_shared<AndroidSimHost>();
}

void AndroidSimHost::SetConfigFile(std::string path) { configFile_ = std::move(path); }

AndroidSimOverlay* AndroidSimHost::overlay() {
  if (AndroidSimOverlay* o = overlay_.Get()) return o;
  if (!engine::Runtime::CurrentOrNull()) return nullptr;
  engine::GameObject* go = engine::GameObject::Create("AndroidSimHost");
  go->SetLayer(5);  // UI
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kOverlayOrder;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 0.5f;
  auto* o = go->AddComponent<AndroidSimOverlay>();
  // A weak pointer, because the overlay survives scene loads and can outlive the host; an answer
  // that comes after the host is gone is dropped.
  const std::weak_ptr<AndroidSimHost> self = weak_from_this();
  o->sendAnswer = [self](const std::string& answer) {
    if (const auto host = self.lock()) {
      if (!host->SendToGame(kFacadeObject, "rewardVideoAdCallBack", answer)) {
        engine::Log::Warning("[AndroidSim] nobody to answer the rewarded video");
      }
    }
  };
  engine::DontDestroyOnLoad(go);
  overlay_ = o;
  return o;
}

std::string AndroidSimHost::getLocalConfig() {
  if (!configFile_.empty()) {
    std::ifstream in(configFile_, std::ios::binary);
    // A configured file that cannot be read gives an empty text; the bundled resource is not tried
    // in its place.
    if (!in) {
      engine::Log::Error("[AndroidSim] getLocalConfig: cannot read " + configFile_);
      return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Record("getLocalConfig", {{"file", configFile_}});
    return ss.str();
  }
  const auto asset = engine::Resources::Load<engine::TextAsset>(kConfigResource);
  if (!asset) {
    engine::Log::Error(std::string("[AndroidSim] getLocalConfig: no ") + kConfigResource);
    return {};
  }
  Record("getLocalConfig", {{"resource", kConfigResource}});
  return asset->text;
}

void AndroidSimHost::showBanner(const std::string& adParameJson) {
  // Location and refresh are only recorded: the overlay puts the banner in the same spot whatever
  // they say.
  const Placement p = ReadPlacement(adParameJson);
  Record("showBanner", {{"location", p.location}, {"isTimeRefresh", p.refresh}});
  if (AndroidSimOverlay* o = overlay()) o->ShowBanner();
}

void AndroidSimHost::hideBanner(const std::string&) {
  Record("hideBanner");
  if (AndroidSimOverlay* o = overlay()) o->HideBanner();
}

void AndroidSimHost::showInterstitial() {
  Record("showInterstitial");
  if (AndroidSimOverlay* o = overlay()) o->ShowInterstitial();
}

void AndroidSimHost::showFullScreenVideo() {
  Record("showFullScreenVideo");
  if (AndroidSimOverlay* o = overlay()) o->ShowVideo(false);
}

void AndroidSimHost::showVideo() {
  Record("showVideo");
  AndroidSimOverlay* o = overlay();
  // One answer per video: a request while one plays waits on that one's answer.
  if (o && !o->ShowVideo(true)) Record("showVideo ignored: a video is already playing");
}

void AndroidSimHost::showNativeIcon(const std::string& adParameJson) {
  const Placement p = ReadPlacement(adParameJson);
  Record("showNativeIcon", {{"left", p.left}, {"top", p.top}, {"right", p.right}, {"bottom", p.bottom}});
  if (AndroidSimOverlay* o = overlay()) o->ShowIcon(p.left, p.top, p.right, p.bottom, p.scale);
}

void AndroidSimHost::hideNativeIcon() {
  Record("hideNativeIcon");
  if (AndroidSimOverlay* o = overlay()) o->HideIcon();
}

void AndroidSimHost::eventLevel(int level, const std::string& status, const std::optional<std::string>& gameName) {
  nlohmann::ordered_json f{{"level", level}, {"status", status}};
  if (gameName) f["gameName"] = *gameName;
  Record("eventLevel", std::move(f));
}

void AndroidSimHost::eventWithName(const std::string& name) { Record("eventWithName", {{"name", name}}); }

void AndroidSimHost::eventWithNameAndstringValue(const std::string& name, const std::string& value) {
  Record("eventWithNameAndstringValue", {{"name", name}, {"value", value}});
}

void AndroidSimHost::eventWithNameAndIntValue(const std::string& name, float value) {
  // JSON has no NaN or infinity, so such a value is recorded as 0; despite the method's name a
  // fraction is kept.
  Record("eventWithNameAndIntValue", {{"name", name}, {"value", std::isfinite(value) ? value : 0.0f}});
}

void AndroidSimHost::eventWithNameAndJsonValue(const std::string& name, const std::string& json) {
  Record("eventWithNameAndJsonValue", {{"name", name}, {"value", json}});
}

void AndroidSimHost::vibrateShort() {
  Record("vibrateShort");
  engine::Input::RumblePad(1.0f, 1.0f, kShortVibrateMs);
}

void AndroidSimHost::vibrateLong() {
  Record("vibrateLong");
  engine::Input::RumblePad(1.0f, 1.0f, kLongVibrateMs);
}

// The request is only recorded; nothing here ends the game.
void AndroidSimHost::gameExit() { Record("gameExit"); }

void AndroidSimHost::showNativeMoreGame() {
  Record("showNativeMoreGame");
  if (AndroidSimOverlay* o = overlay()) o->ShowPage(host_texts::kPageMoreGames.data());
}

void AndroidSimHost::showPrivacyAgreement() {
  Record("showPrivacyAgreement");
  if (AndroidSimOverlay* o = overlay()) o->ShowPage(host_texts::kPagePrivacy.data());
}

void AndroidSimHost::showRealNameAuthPanel(const std::string&) {
  // The argument is not used: whatever it holds, the same page opens and stops game time until it
  // is closed.
  Record("showRealNameAuthPanel");
  if (AndroidSimOverlay* o = overlay()) o->ShowPage(host_texts::kPageRealName.data());
}

void AndroidSimHost::jumpToHp() {
  Record("jumpToHp");
  if (AndroidSimOverlay* o = overlay()) o->ShowPage(host_texts::kPageHome.data());
}
