#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_timer.h"
#include "scripted_host.h"
#include "sdk_fixture.h"

// The switched-on ad manager as server init leaves it, on a platform, over a scripted
// host, with the services' log on and a clock the test moves from the launch.
class AdTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    host = ScriptedHost::Install();
    KxUtils::SetClock([this] { return nowMs; });
    KxUtils::luanch_time = kLaunch;
    nowMs = kLaunch;
  }

  // Server init with `configuration` on `platform`; the manager's agent has built its map.
  KxAdManager& Start(const KxJson& configuration, KxPlatform platform = KxPlatform::AndroidSim) {
    PlatUtils::platform = platform;
    SwitchOnWith(configuration, /*initialised=*/true);
    KxUtils::show_log_to_console = true;
    auto m = KxAdManager::Create();
    KxUtils::adManager = m;
    m->initAdConfig();
    return *m;
  }
  // The clock at `s` seconds after launch.
  void AtSeconds(double s) { nowMs = kLaunch + static_cast<std::int64_t>(s * 1000.0); }
  // Game time passing in frames of `dt`.
  void Run(double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) rt.Tick(dt);
  }

  engine::Runtime rt;
  std::shared_ptr<ScriptedHost> host;
  static constexpr std::int64_t kLaunch = 1'735'689'600'000;  // 2025-01-01, Unix ms
  std::int64_t nowMs = 0;
};
