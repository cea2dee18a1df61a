#include "game/checkpoints/revive_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/riding/bike_and_character.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/camera/camera2d_new.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <glm/gtc/quaternion.hpp>

namespace {

MusicManager* Sound() { return MusicManager::instance.Get(); }

void Click() {
  if (MusicManager* m = Sound()) m->PlayClickSound();
}

void RecoverEngineSound() {
  if (MusicManager* m = Sound()) m->RecoverEngineSoundVolume(true);
}

}  // namespace

RevivePanel::RevivePanel() {
  RegisterMethod("isResetBike", [this] { isResetBike(); });
  RegisterMethod("Test", [this] { Test(); });
}

void RevivePanel::OnEnable() { OpenPanel(); }

// Start runs once per scene, so the fail report goes out on the first death only.
void RevivePanel::Start() {
  KxGameAnalytics::GameFail(GlobalValuesManager::ReportedLevelNumber(), "");
  KxUtils::adManager->showBannerAd(KxAdLocation::Over);
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) MainCamera = cam->GetComponent<Camera2DNew>();
  if (engine::GameObject* rider = engine::GameObject::Find("BikeAndCharacter")) {
    bikeAndCharacter = rider->GetComponent<BikeAndCharacter>();
    if (engine::Transform* bike = rider->transform().Find("Bike")) Bike = &bike->gameObject();
  }
  if (const auto& config = GlobalValuesManager::levelConfig; config && !config->resetObjTag.empty()) {
    obstacleObj = engine::GameObject::FindWithTag(config->resetObjTag);
  }
  if (engine::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
    if (engine::TrackEntry* intro = skeleton->SetAnimation(0, kIntroAnimation, false)) intro->timeScale = kIntroSpeed;
  }
  daijiAniName = kIdleAnimation;
  Invoke("Test", kIdleDelay);
}

void RevivePanel::Test() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  if (!skeleton) return;
  if (engine::TrackEntry* idle = skeleton->SetAnimation(0, daijiAniName, true)) idle->timeScale = kIdleSpeed;
}

void RevivePanel::ReviveBtn() {
  Click();
  const engine::Ref<RevivePanel> self(this);
  // The answer may come after the scene has gone; a dropped panel ignores it.
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        if (RevivePanel* p = self.Get()) p->Revive();
      },
      [](const std::string& message) { KxUtils::showMsg(message); }));
}

void RevivePanel::Revive() {
  RecoverEngineSound();
  if (engine::GameObject* bike = Bike.Get()) {
    // (0,0,0) is the level start, which is also the bike's local spawn position.
    bike->transform().SetLocalPosition(GlobalValuesManager::revivePoint);
    bike->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  if (Camera2DNew* cam = MainCamera.Get()) cam->Reset();
  if (BikeAndCharacter* rider = bikeAndCharacter.Get()) rider->ContinueGame();
  if (engine::GameObject* hud = inputPanel.Get()) {
    if (auto* panel = hud->GetComponent<InputPanel>()) {
      if (auto* rect = hud->GetComponent<engine::RectTransform>()) rect->anchoredPosition = panel->GetStartPos();
    }
    hud->SetActive(true);
  }
  if (!GlobalValuesManager::isBattle) RebuildObstacles();
  GlobalValuesManager::isGameOver = false;
  // A short lean forward settles the bike onto its wheels after the jump back.
  GlobalValuesManager::IsRotatingCW = true;
  Invoke("isResetBike", kResetBikeDelay);
  engine::Trace::Event("revived", {{"x", GlobalValuesManager::revivePoint.x}, {"y", GlobalValuesManager::revivePoint.y}});
  gameObject().SetActive(false);
}

void RevivePanel::RebuildObstacles() {
  const auto& config = GlobalValuesManager::levelConfig;
  if (!config) return;
  engine::TemplatePtr fresh = config->GetResetObjById(GlobalValuesManager::currentLevel);
  engine::GameObject* level = config->levelObjTag.empty() ? nullptr : engine::GameObject::FindWithTag(config->levelObjTag);
  // Without a new group or a place for it the old one stays: fired traps beat no traps.
  if (!fresh || !level) {
    engine::Log::Warningf("RevivePanel: the obstacles of level {} cannot be rebuilt", GlobalValuesManager::currentLevel);
    return;
  }
  engine::GameObject* old = obstacleObj.Get();
  if (old) old->SetActive(false);
  engine::GameObject* rebuilt = engine::Instantiate(*fresh, &level->transform());
  if (old) engine::Destroy(old);
  // Taken straight from the copy: the old group is still in the scene until the frame
  // ends and carries the same tag.
  obstacleObj = rebuilt;
}

void RevivePanel::isResetBike() { GlobalValuesManager::IsRotatingCW = false; }

void RevivePanel::ReplayBtn() {
  Click();
  GlobalValuesManager::revivePoint = glm::vec3(0.0f);
  gameObject().runtime().LoadScene("Game");
  KxGameAnalytics::GameStart(GlobalValuesManager::ReportedLevelNumber(), "");
  GlobalValuesManager::isGameOver = false;
  RecoverEngineSound();
}

void RevivePanel::HomeBtn() {
  Click();
  gameObject().runtime().LoadScene("Main");
  RecoverEngineSound();
}
