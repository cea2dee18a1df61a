#pragma once

#include <string>
#include <string_view>

// Which platform the services behave as. The desktop build is neither the phone build nor
// the editor; the other two can be chosen to exercise their branches (--platform).
enum class KxPlatform { Desktop, Editor, AndroidSim };

class PlatUtils {
 public:
  // Mini-game build switch; no build of this game is one.
  static inline bool isWechat = false;
  // Channel named by the Android host configuration.
  static inline std::string native_channel;
  static inline KxPlatform platform = KxPlatform::Desktop;

  static bool isAndroid() { return platform == KxPlatform::AndroidSim; }
  static bool isDebug() { return platform == KxPlatform::Editor; }

  // "desktop", "editor" or "android-sim"; false (and no change) for anything else.
  static bool SetPlatform(std::string_view name);
  static const char* PlatformName(KxPlatform p);

  static void ResetStaticState();
};
