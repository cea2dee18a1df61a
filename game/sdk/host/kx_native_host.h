#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The publisher's native host class ("aa.b.c.a" on a phone) as the services call it: every
// static method they call by name, and the one way back into the game. The host owns the
// ad networks, the reporting and the configuration; the services rely only on what each
// call is documented to do. Everything here runs on the main thread.
//
// This folder holds only the host: another host is linked in its place by providing
// CreateNativeHost (and its own implementation of this interface) instead of ours.
class KxNativeHost {
 public:
  virtual ~KxNativeHost() = default;

  /// The configuration as JSON text: "app_id", "version", "channel" and the configuration
  /// keys at top level.
  virtual std::string getLocalConfig() = 0;
  /// A banner for the location in the JSON text of a KxAdParame.
  virtual void showBanner(const std::string& adParameJson) = 0;
  /// Removes the banner; the services pass the empty text.
  virtual void hideBanner(const std::string& unused) = 0;
  virtual void showInterstitial() = 0;
  virtual void showFullScreenVideo() = 0;
  /// Starts a rewarded video; the host answers once, later, with "rewardVideoAdCallBack".
  virtual void showVideo() = 0;
  /// An icon ad placed by the edge distances in the JSON text of a KxAdParame.
  virtual void showNativeIcon(const std::string& adParameJson) = 0;
  virtual void hideNativeIcon() = 0;
  /// A level report; the game name only when it is not empty.
  virtual void eventLevel(int level, const std::string& status, const std::optional<std::string>& gameName) = 0;
  virtual void eventWithName(const std::string& name) = 0;
  virtual void eventWithNameAndstringValue(const std::string& name, const std::string& value) = 0;
  virtual void eventWithNameAndIntValue(const std::string& name, float value) = 0;
  virtual void eventWithNameAndJsonValue(const std::string& name, const std::string& json) = 0;
  virtual void vibrateShort() = 0;
  virtual void vibrateLong() = 0;
  virtual void gameExit() = 0;
  virtual void showNativeMoreGame() = 0;
  virtual void showPrivacyAgreement() = 0;
  /// The identity panel; the services pass the empty text.
  virtual void showRealNameAuthPanel(const std::string& unused) = 0;
  virtual void jumpToHp() = 0;

  /// How the host calls back: a method by name on a scene object by name, with one text
  /// (the phone's UnitySendMessage). The game installs this before the first call.
  using GameMessenger = std::function<void(std::string_view object, std::string_view method, std::string_view text)>;
  void SetGameMessenger(GameMessenger messenger) { messenger_ = std::move(messenger); }

 protected:
  /// False when no messenger is installed (the answer has nowhere to go).
  bool SendToGame(std::string_view object, std::string_view method, std::string_view text) const {
    if (!messenger_) return false;
    messenger_(object, method, text);
    return true;
  }

 private:
  GameMessenger messenger_;
};

/// The host class of that name for this build, or null when the build has none (the
/// services then log the missing class and refuse what needs it). Provided by the host.
std::shared_ptr<KxNativeHost> CreateNativeHost(std::string_view className);
