#pragma once

#include "game/sdk/kx_tool.h"

// Android: start-up needs nothing more than the host's configuration, so server init is
// emitted at once; the platform features are the host's.
class KxToolNativeAndroid final : public KxTool {
 public:
  /// The configuration the tool was started with.
  KxJson config;

  void init(const KxJson& config) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType type) override;
  /// The phone never logs in over HTTP, so this answers nothing.
  void getDeviceInfo(const KxJson& data, std::function<void(bool ok, const std::string& text)> callback) override;
  void showKxRealNameAuthPanel() override;
};
