/*
 * Turns platform names into the active platform and back; SetPlatform compares against
 * PlatformName's own texts, so a new platform needs a case there and an entry in the loop's list.
 */
#include "game/sdk/plat_utils.h"

bool PlatUtils::SetPlatform(std::string_view name) {
  for (KxPlatform p : {KxPlatform::Desktop, KxPlatform::Editor, KxPlatform::AndroidSim}) {
    if (name == PlatformName(p)) {
      platform = p;
      return true;
    }
  }
  return false;
}

const char* PlatUtils::PlatformName(KxPlatform p) {
  switch (p) {
    case KxPlatform::Desktop:
      return "desktop";
    case KxPlatform::Editor:
      return "editor";
    case KxPlatform::AndroidSim:
      return "android-sim";
  }
  return "desktop";
}

void PlatUtils::ResetStaticState() {
  isWechat = false;
  native_channel.clear();
  platform = KxPlatform::Desktop;
}
