#pragma once

#include <string>

struct KxConstant {
  // The publisher's native host class on Android.
  static inline const std::string JniClassName = "aa.b.c.a";
  // Preference keys of the reporting login.
  static inline const std::string ST_KEY_UID = "st_key_uid";
  static inline const std::string ST_KEY_UUID = "st_key_uuid";
  // The ad events not yet taken by the server, kept so that a restart does not lose them.
  static inline const std::string ST_KEY_AD_EVENTS = "st_key_ad_events";
};
