/*
 * Stands in for the phone's side of the services, so that a test can see what the game asked for
 * and choose when the answers arrive. Each override adds its name and arguments to one list in
 * call order, and only the configuration request returns something at once. Later answers go the
 * other way, through SendToGame to a named object and method. Install has to come before the game
 * code whose calls a test wants to see. The list has no lock, so calls must not arrive from
 * several threads at once.
 */
#pragma once

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/host/kx_native_host.h"

// A native host that records every call as one line ("showBanner {...}", "showVideo") and
// answers only when the test says so, as a phone's host answers later.
class ScriptedHost final : public KxNativeHost {
 public:
  std::vector<std::string> calls;
  // Set this before the game asks for its configuration; the default is an empty JSON object.
  std::string configText = "{}";

  // Puts a fresh scripted host in place of the build's host and returns it.
  static std::shared_ptr<ScriptedHost> Install() {
    auto h = std::make_shared<ScriptedHost>();
    // The helper and the test share one object, so the game's calls appear in the list of the
    // returned host.
    AndroidJavaClassHelper::SetInstance(h);
    return h;
  }

  // The host calling "rewardVideoAdCallBack" on the facade's object, as the phone does.
  void AnswerVideo(const std::string& text) const { SendToGame("KxUtils", "rewardVideoAdCallBack", text); }
  void Send(const std::string& object, const std::string& method, const std::string& text) const {
    SendToGame(object, method, text);
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // Matches the start of a line only. "eventWithName" therefore also counts the string, int and
    // JSON variants, while "eventWithName " with the trailing space counts just the plain event.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::string getLocalConfig() override {
    calls.push_back("getLocalConfig");
    return configText;
  }
  void showBanner(const std::string& j) override { calls.push_back("showBanner " + j); }
  // The brackets keep an empty argument visible, as "hideBanner []".
  void hideBanner(const std::string& t) override { calls.push_back("hideBanner [" + t + "]"); }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
  void showFullScreenVideo() override { calls.push_back("showFullScreenVideo"); }
  void showVideo() override { calls.push_back("showVideo"); }
  void showNativeIcon(const std::string& j) override { calls.push_back("showNativeIcon " + j); }
  void hideNativeIcon() override { calls.push_back("hideNativeIcon"); }
  void eventLevel(int level, const std::string& status, const std::optional<std::string>& name) override {
    // Without a name the line ends at the status: "eventLevel 3 win" as against "eventLevel 3 win
    // boss".
    calls.push_back(fmt::format("eventLevel {} {}{}", level, status, name ? " " + *name : ""));
  }
  void eventWithName(const std::string& n) override { calls.push_back("eventWithName " + n); }
  void eventWithNameAndstringValue(const std::string& n, const std::string& v) override {
    calls.push_back("eventWithNameAndstringValue " + n + " " + v);
  }
  void eventWithNameAndIntValue(const std::string& n, float v) override {
    calls.push_back(fmt::format("eventWithNameAndIntValue {} {}", n, v));
  }
  void eventWithNameAndJsonValue(const std::string& n, const std::string& j) override {
    calls.push_back("eventWithNameAndJsonValue " + n + " " + j);
  }
  void vibrateShort() override { calls.push_back("vibrateShort"); }
  void vibrateLong() override { calls.push_back("vibrateLong"); }
  void gameExit() override { calls.push_back("gameExit"); }
  void showNativeMoreGame() override { calls.push_back("showNativeMoreGame"); }
  void showPrivacyAgreement() override { calls.push_back("showPrivacyAgreement"); }
  void showRealNameAuthPanel(const std::string& t) override { calls.push_back("showRealNameAuthPanel [" + t + "]"); }
  void jumpToHp() override { calls.push_back("jumpToHp"); }
};
