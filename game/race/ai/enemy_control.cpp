#include "game/race/ai/enemy_control.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/race/ai/ai_match_difficulty_mgr.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

EnemyControl::EnemyControl() {
  RegisterMethod("JingYongHard", [this] { JingYongHard(); });
  RegisterMethod("JiHuo", [this] { JiHuo(); });
}

bool EnemyControl::HeldBack(const glm::vec3& self, const glm::vec3& player, bool playerThrottling) {
  if (!playerThrottling || self.x <= player.x) return false;
  const float gap = glm::distance(self, player);
  return gap > kBandNear && gap < kBandFar;
}

void EnemyControl::Awake() {
  FindRiders();
  timerCounter = 0.0f;
  if (!AIMatchDifficultyMgr::isHard) isHard = false;
}

void EnemyControl::FindRiders() {
  if (!enemyBikeAndCharacter) enemyBikeAndCharacter = GetComponent<BikeAndCharacter>();
  if (!selfTrans) {
    if (engine::Transform* bike = transform().Find("Bike")) selfTrans = &bike->gameObject();
  }
  // The player's rider may be spawned after this one wakes; looked for again until found.
  if (!playerTrans) {
    if (engine::GameObject* player = engine::GameObject::Find("BikeAndCharacter")) {
      if (engine::Transform* bike = player->transform().Find("Bike")) playerTrans = &bike->gameObject();
    }
  }
}

void EnemyControl::Start() {
  RdomOne = engine::Random::Range(kPauseMin, kPauseMax);
  SetRootEnabled(true);
  engine::Trace::Event("ai_launched", {{"rider", gameObject().name}, {"pause", RdomOne}});
  Invoke("JingYongHard", kPauseAfter);
}

void EnemyControl::Throttle(bool on) {
  if (BikeAndCharacter* root = enemyBikeAndCharacter.Get()) {
    if (::Bike* bike = root->Bike.Get()) bike->IsSpeedingUp(on);
  }
}

void EnemyControl::SetRootEnabled(bool on) {
  if (BikeAndCharacter* root = enemyBikeAndCharacter.Get()) root->SetEnabled(on);
}

void EnemyControl::JingYongHard() {
  Throttle(false);
  SetRootEnabled(false);
  Invoke("JiHuo", RdomOne);
}

void EnemyControl::JiHuo() {
  SetRootEnabled(true);
  Throttle(true);
  startJudeg = true;
}

void EnemyControl::DecreaseSpeed() {
  Throttle(false);
  SetRootEnabled(false);
}

void EnemyControl::Update() {
  if (!startJudeg) return;
  BikeAndCharacter* root = enemyBikeAndCharacter.Get();
  if (!root) return;
  FindRiders();
  engine::GameObject* self = selfTrans.Get();
  engine::GameObject* player = playerTrans.Get();
  if (self && player &&
      HeldBack(self->transform().position(), player->transform().position(), GlobalValuesManager::isSpeedUp)) {
    DecreaseSpeed();
    return;
  }
  if (!root->isDead && !root->isStop) {
    SetRootEnabled(true);
    Throttle(true);
  }
}

void RegisterEnemyControlComponents(engine::ComponentRegistry& registry) {
  registry.Register<EnemyControl>("EnemyControl").Field("isHard", &EnemyControl::isHard);
}
