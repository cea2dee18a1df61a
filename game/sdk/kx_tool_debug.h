#pragma once

#include "game/sdk/kx_tool.h"

// The editor and other builds without the native host: start-up runs the login, the
// platform features only write their log lines.
class KxToolDebug final : public KxTool {
 public:
  void init(const KxJson& config) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType type) override;
  void getDeviceInfo(const KxJson& data, std::function<void(bool ok, const std::string& text)> callback) override;
  void showKxRealNameAuthPanel() override;
};
