/*
 * Builds the editor's banner, interstitial and icon widgets and answers clicks on their buttons.
 * Each template function makes one shared template on first call; its builder sizes the root, adds
 * the matching component and hands ad_art two callbacks from ClickOn. A click goes from such a
 * callback to the component's OnBtnClick, which either removes the widget or reports the click to
 * KxGameAnalytics.
 */
#include "game/sdk/host/editor_ad_widgets.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/host/ad_art.h"
#include "game/sdk/host/host_texts.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_utils.h"

namespace {

// The widget's own answer to a click on one of its buttons.
template <class Widget>
std::function<void()> ClickOn(engine::GameObject& root, const char* btnName) {
  // The callback checks the Ref on each click, since the widget may be gone by then. btnName is
  // kept as a bare pointer and must outlive the callback, which the string literals passed below
  // do.
  const engine::Ref<engine::GameObject> widget(&root);
  return [widget, btnName] {
    if (engine::GameObject* go = widget.Get()) {
      if (Widget* w = go->GetComponent<Widget>()) w->OnBtnClick(btnName);
    }
  };
}

// Deactivating first means the widget is already off whenever Destroy takes effect.
void Remove(engine::GameObject& go) {
  go.SetActive(false);
  engine::Destroy(&go);
}

}  // namespace

// An empty name is logged and ignored; an unknown one matches neither branch and leaves only the
// log line. The download buttons report a click and leave the widget up.
void NativeBannerAd::OnBtnClick(std::string_view btnName) {
  engine::Log::Info("NativeBanner btnName >>>" + std::string(btnName));
  if (btnName.empty()) return;
  if (btnName == "BtnClose") {
    Remove(gameObject());
  } else if (btnName == "BtnDownLoad" || btnName == "BtnHideDownLoad") {
    KxUtils::showLog("点击了原生Banner广告");
    KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::CLICK);
  }
}

void NativeIntersititialAd::OnBtnClick(std::string_view btnName) {
  KxUtils::showLog("NativeIntersititialAd btnName >>>" + std::string(btnName));
  if (btnName.empty()) return;
  if (btnName == "BtnClose") {
    Remove(gameObject());
  } else if (btnName == "BtnDownLoad" || btnName == "BtnHideDownLoad") {
    KxUtils::showLog("点击了原生插屏广告");
    KxGameAnalytics::EventAd(VrAdType::INTERSTITIAL, VrAdStatus::CLICK);
  }
}

void NativeIconAd::OnBtnClick(std::string_view btnName) {
  engine::Log::Info("NativeIcon btnName >>>" + std::string(btnName));
  if (btnName.empty()) return;
  if (btnName == "BtnClose") {
    Remove(gameObject());
  } else if (btnName == "BtnDownLoad" || btnName == "BtnHideDownLoad") {
    KxUtils::showLog("点击了原生悬浮ICON广告");
    KxGameAnalytics::EventAd(VrAdType::NATIVE_ICON, VrAdStatus::CLICK);
  }
}

namespace editor_ad_templates {

namespace {

// Both anchors sit on one point, so sizeDelta is the widget's actual size and pos places its
// centre relative to that point.
engine::RectTransform* RootRect(engine::GameObject& root, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  root.SetLayer(5);  // UI
  auto* r = root.AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = {0.5f, 0.5f};
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

}  // namespace

engine::TemplatePtr NativeBanner() {
  static const auto t = std::make_shared<engine::Template>("NativeBannerAd", [](engine::GameObject& root) {
    // The pivot is the centre, so half the height is added to keep the top edge 12 units below the
    // parent's top: a height of 100 would give y = -62 and a top edge at -12.
    RootRect(root, {0.5f, 1.0f}, {0.0f, -(12.0f + ad_art::kBannerSize.y / 2)}, ad_art::kBannerSize);
    root.AddComponent<NativeBannerAd>();
    ad_art::BuildBanner(root, 0, ClickOn<NativeBannerAd>(root, "BtnClose"),
                        ClickOn<NativeBannerAd>(root, "BtnDownLoad"));
  });
  return t;
}

engine::TemplatePtr NativeIntersitial() {
  static const auto t = std::make_shared<engine::Template>("NativeIntersititialAd", [](engine::GameObject& root) {
    root.SetLayer(5);  // UI
    auto* r = root.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta stretch the root over its whole parent.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    root.AddComponent<NativeIntersititialAd>();
    ad_art::BuildInterstitial(root, host_texts::kInterstitialTitle, host_texts::kInterstitialBody, 1,
                              ClickOn<NativeIntersititialAd>(root, "BtnClose"),
                              ClickOn<NativeIntersititialAd>(root, "BtnDownLoad"));
  });
  return t;
}

engine::TemplatePtr NativeIcon() {
  static const auto t = std::make_shared<engine::Template>("NativeIconAd", [](engine::GameObject& root) {
    RootRect(root, {0.5f, 0.5f}, {0.0f, 0.0f}, ad_art::kIconSize);
    root.AddComponent<NativeIconAd>();
    ad_art::BuildIcon(root, 2, ClickOn<NativeIconAd>(root, "BtnClose"), ClickOn<NativeIconAd>(root, "BtnDownLoad"));
  });
  return t;
}

}  // namespace editor_ad_templates
