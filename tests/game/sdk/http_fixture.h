#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/runtime.h"
#include "game/sdk/kx_http_request.h"
#include "local_http_server.h"
#include "sdk_fixture.h"

// The game's frame loop against a local server: frames of 1/60 s of game time, real time
// passing between them, and the longest frame the loop took.
class HttpTest : public SdkTest {
 protected:
  // Ticks until `done` holds or `seconds` of real time have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      const auto t0 = std::chrono::steady_clock::now();
      rt.Tick(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (ms > longestFrameMs) longestFrameMs = ms;
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  engine::Runtime rt;
  LocalHttpServer server;
  double longestFrameMs = 0;
  // A frame of the running game may not take longer than this while requests are out.
  static constexpr double kFrameBudgetMs = 50.0;
};
