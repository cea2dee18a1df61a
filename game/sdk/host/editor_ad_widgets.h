#pragma once

#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/component.h"

// The editor's imitation ads (--platform editor): a banner, an interstitial and an icon ad
// as widgets on the game's canvas, with the ad networks' two buttons. "BtnClose" removes
// the widget, "BtnDownLoad" (or "BtnHideDownLoad") is a click on the ad; both are logged.

class NativeBannerAd final : public engine::Component {
 public:
  /// A click on the widget's button of that name.
  void OnBtnClick(std::string_view btnName);
};

class NativeIntersititialAd final : public engine::Component {
 public:
  void OnBtnClick(std::string_view btnName);
};

class NativeIconAd final : public engine::Component {
 public:
  void OnBtnClick(std::string_view btnName);
};

// The widgets' templates, as the facade's editor fields hold them.
namespace editor_ad_templates {
engine::TemplatePtr NativeBanner();
engine::TemplatePtr NativeIntersitial();
engine::TemplatePtr NativeIcon();
}  // namespace editor_ad_templates
