#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

// Every test starts from a process that has just launched: services off, desktop platform.
class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KxUtils::ResetStaticState();
    engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  }
  void TearDown() override { KxUtils::ResetStaticState(); }

  // The services as a switched-on start-up leaves them once the configuration is in.
  static void SwitchOnWith(const KxJson& configuration, bool initialised) {
    KxUtils::openAd = true;
    KxUtils::configJsonData = configuration;
    KxUtils::commonIsInit = initialised;
  }
};
