#pragma once

#include <memory>
#include <string_view>

#include "game/sdk/host/kx_native_host.h"

// The services' one handle to the native host class (KxConstant::JniClassName), made on
// first use. Making it also connects the host's calls back into the game: a method by
// name on the scene object by name (the facade, "KxUtils"). Null when this build has no
// host of that name; callers log and refuse what needs it.
class AndroidJavaClassHelper {
 public:
  static std::shared_ptr<KxNativeHost> Instance();
  /// Puts another host in place (a scripted host in tests), connecting it the same way.
  static void SetInstance(std::shared_ptr<KxNativeHost> host);
  /// Delivers a host call to the game: only the facade's entry points are known; anything
  /// else, or an object that is not there, is logged and dropped.
  static void DeliverToGame(std::string_view object, std::string_view method, std::string_view text);
  static void ResetStaticState();

 private:
  static inline std::shared_ptr<KxNativeHost> _instance;
};
