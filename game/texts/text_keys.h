#pragma once

#include <array>
#include <string_view>

// Keys game code picks at run time, as opposed to the ones templates put on their labels
// when they are built. Tests check every one of them against both tables, so a key used
// from code belongs here.
namespace text_keys {

inline constexpr std::string_view kLevel = "common.level";                  // "LEVEL {}": the level number
inline constexpr std::string_view kCoinsDoubled = "results.coins_doubled";  // the coins a video paid again
inline constexpr std::array<std::string_view, 5> kLoadingTips = {
    "loading.tip.landing", "loading.tip.flips", "loading.tip.stars", "loading.tip.revive", "loading.tip.races",
};
// Texts of screens still to come, worded already so they read the same in every place.
inline constexpr std::string_view kRaceMe = "race.me";                 // the player's row of the standings
inline constexpr std::string_view kWheelCoins = "wheel.gain_coins";    // a coin prize of the lucky wheel
inline constexpr std::string_view kVideoFailed = "video.load_failed";  // a rewarded video that did not load
inline constexpr std::string_view kUnlockVideoSuccess = "match.unlock_video_success";  // the race lock's video paid
inline constexpr std::string_view kDoubleAmount = "podium.double_amount";  // what the race win's video pays: "+{} Coins"

inline constexpr std::array<std::string_view, 12> kAll = {
    kLevel,          kCoinsDoubled, kLoadingTips[0], kLoadingTips[1],     kLoadingTips[2], kLoadingTips[3],
    kLoadingTips[4], kRaceMe,       kWheelCoins,     kVideoFailed,        kUnlockVideoSuccess, kDoubleAmount,
};

}  // namespace text_keys
