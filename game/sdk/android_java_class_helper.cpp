/*
 * Keeps one shared native host, made on first request, and routes its calls back into the game.
 * SetInstance hooks DeliverToGame into the host it stores; DeliverToGame then finds the named
 * object's KxUtils component and matches the method name against three entry points, logging what
 * it cannot place.
 */
#include "game/sdk/android_java_class_helper.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_utils.h"

std::shared_ptr<KxNativeHost> AndroidJavaClassHelper::Instance() {
  // A failed creation stores null, so the next call tries again rather than remembering the
  // failure.
  if (!_instance) SetInstance(CreateNativeHost(KxConstant::JniClassName));
  return _instance;
}

void AndroidJavaClassHelper::SetInstance(std::shared_ptr<KxNativeHost> host) {
  _instance = std::move(host);
  if (_instance) _instance->SetGameMessenger(&AndroidJavaClassHelper::DeliverToGame);
}

void AndroidJavaClassHelper::DeliverToGame(std::string_view object, std::string_view method, std::string_view text) {
  // The host addresses the facade's object by name, as a phone's host would.
  engine::GameObject* go = engine::Runtime::CurrentOrNull() ? engine::GameObject::Find(object, true) : nullptr;
  KxUtils* facade = go ? go->GetComponent<KxUtils>() : nullptr;
  if (!facade) {
    KxUtils::showLog("原生端回调的对象不存在：" + std::string(object) + " #method=" + std::string(method),
                     KxLogType::Warn);
    return;
  }
  if (method == "rewardVideoAdCallBack") {
    facade->rewardVideoAdCallBack(text);
  } else if (method == "KyxEventAd") {
    facade->KyxEventAd(text);
  } else if (method == "KyxEventAdWithObj") {
    facade->KyxEventAdWithObj(text);
  } else {
    KxUtils::showLog("原生端回调的方法不存在：" + std::string(method), KxLogType::Warn);
  }
}

void AndroidJavaClassHelper::ResetStaticState() { _instance.reset(); }
