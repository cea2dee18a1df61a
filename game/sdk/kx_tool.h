#pragma once

#include <functional>
#include <string>

#include "game/sdk/kx_types.h"

enum class VibrateType { Short = 1, Long = 2 };

// The services' bridge to platform features other than ads and reports. None exists while
// the services are off; the switched-on start-up creates the one for the platform.
class KxTool {
 public:
  virtual ~KxTool() = default;
  virtual void init(const KxJson& config) = 0;
  virtual void jumpMoreGame() = 0;
  virtual void jumpPravicy() = 0;
  virtual void exitGame() = 0;
  virtual void vibrate(VibrateType type) = 0;
  virtual void getDeviceInfo(const KxJson& data, std::function<void(bool ok, const std::string& text)> callback) = 0;
  virtual void showKxRealNameAuthPanel() = 0;
};
