#include "game/riding/skin_manager.h"

#include "engine/core/log.h"
#include "engine/platform/trace.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

#include <utility>

namespace {

// Skin and bike index of a colour; nothing for a value outside the five.
bool IndicesOf(EnemyColorType colour, int& skin, int& bike) {
  using G = GlobalValuesManager;
  switch (colour) {
    case EnemyColorType::EnemyBlue:
      skin = G::enemyBlueSkinIndex, bike = G::enemyBlueBikeIndex;
      return true;
    case EnemyColorType::EnemyPurple:
      skin = G::enemyPurpleSkinIndex, bike = G::enemyPurpleBikeIndex;
      return true;
    case EnemyColorType::EnemyYellow:
      skin = G::enemyYellowSkinIndex, bike = G::enemyYellowBikeIndex;
      return true;
    case EnemyColorType::EnemyWhite:
      skin = G::enemyWhiteSkinIndex, bike = G::enemyWhiteBikeIndex;
      return true;
    case EnemyColorType::player:
      skin = G::choseCharacter, bike = G::choseBike;
      return true;
  }
  return false;
}

}  // namespace

int SkinManager::GetbikeIndex() {
  int skin = 0, bike = 1;
  if (!IndicesOf(selfColorType, skin, bike)) return 1;
  return bike;
}

bool SkinManager::IsEnemyAssembly() const {
  // Asked while the bike loads its tuning, before this component has woken.
  if (const BikeAndCharacter* root = bikeAndRider.Get()) return root->isEnemy;
  const BikeAndCharacter* root = GetComponent<BikeAndCharacter>();
  return root && root->isEnemy;
}

void SkinManager::OnEnable() { Dress(); }

void SkinManager::Dress() {
  bikeAndRider = GetComponent<BikeAndCharacter>();
  const BikeAndCharacter* root = bikeAndRider.Get();
  int skin = GlobalValuesManager::choseCharacter;
  int bike = GlobalValuesManager::choseBike;
  if (root && root->isEnemy) {
    if (IndicesOf(selfColorType, skin, bike)) {
      skinIndex = skin;
      bikeIndex = bike;
    }
    skin = skinIndex;
    bike = bikeIndex;
  }
  // The trace shows who rides what: the garage's choice must reach the level.
  if (!root || !root->isEnemy) {
    engine::Trace::Event("rider_dressed", {{"rider", gameObject().name}, {"bike", bike}, {"skin", skin}});
  }
  Show(characterBonesList, skin, "rider");
  Show(frontWheelList, bike, "front wheel");
  Show(backWheelList, bike, "back wheel");
  Show(bikeBodyList, bike, "bike frame");
}

void SkinManager::Show(const std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* what) {
  if (list.empty()) return;
  // An index no model answers to would leave the rider or the bike invisible; the first
  // model is the one every player owns.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Warningf("SkinManager on \"{}\": no {} model {}, showing model 0", gameObject().name, what, index);
    index = 0;
  }
  if (engine::GameObject* model = list[static_cast<size_t>(index)].Get()) model->SetActive(true);
}
