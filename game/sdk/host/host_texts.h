#pragma once

#include <array>
#include <string_view>

// Texts the host's ads and pages show, from the game's text tables (en and zh).
namespace host_texts {

inline constexpr std::string_view kAdTag = "sdk.ad_tag";                     // the "AD" badge
inline constexpr std::string_view kBannerTitle = "sdk.banner.title";         // the banner's headline
inline constexpr std::string_view kBannerLine = "sdk.banner.line";           // the banner's second line
inline constexpr std::string_view kInterstitialTitle = "sdk.interstitial.title";
inline constexpr std::string_view kInterstitialBody = "sdk.interstitial.body";
inline constexpr std::string_view kDownload = "sdk.download";                // the ad's call to action
inline constexpr std::string_view kIconCaption = "sdk.icon.caption";
inline constexpr std::string_view kVideoTitle = "sdk.video.title";           // the rewarded video's header
inline constexpr std::string_view kVideoCountdown = "sdk.video.countdown";   // "Reward in {}s"
inline constexpr std::string_view kVideoDone = "sdk.video.done";             // watched to the end
inline constexpr std::string_view kVideoGranted = "sdk.video.granted";       // the answer's msg, code 1
inline constexpr std::string_view kVideoClosedEarly = "sdk.video.closed_early";  // the answer's msg, closed early
inline constexpr std::string_view kFullScreenVideoTitle = "sdk.fullscreen_video.title";
inline constexpr std::string_view kPageMoreGames = "sdk.page.more_games";
inline constexpr std::string_view kPagePrivacy = "sdk.page.privacy";
inline constexpr std::string_view kPageRealName = "sdk.page.real_name";
inline constexpr std::string_view kPageHome = "sdk.page.home";
inline constexpr std::string_view kPageBody = "sdk.page.body";

inline constexpr std::array<std::string_view, 18> kAll = {
    kAdTag,         kBannerTitle,     kBannerLine,           kInterstitialTitle, kInterstitialBody, kDownload,
    kIconCaption,   kVideoTitle,      kVideoCountdown,       kVideoDone,         kVideoGranted,     kVideoClosedEarly,
    kFullScreenVideoTitle, kPageMoreGames, kPagePrivacy,     kPageRealName,      kPageHome,         kPageBody,
};

}  // namespace host_texts
