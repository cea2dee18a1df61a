/*
 * Keeps the race's live standings on screen and adjusts the AI engine sounds. UpdateRankUI reads
 * the bikes' x positions, sorts the riders still in rankDic, fills the rows from textIndex down
 * and then schedules itself again, so the chain lasts until textIndex reaches 4. Update runs
 * separately and sets the engine volume by how many AI bikes are near the player. Both work on the
 * references that FindRiders fills.
 */
#include "game/race/rank_mgr.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/race_sprites.h"
#include "game/race/ai/random_name_manager.h"
#include "game/race/start_panel.h"
#include "game/state/global_values_manager.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

using GVM = GlobalValuesManager;

// Keys, roots and the local arrays of slots, distances and bikes are matched by index, so they
// must keep the same order: the player first, then blue, purple, yellow, white.
constexpr std::array<const char*, 5> kKeys{"Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
constexpr std::array<const char*, 5> kRoots{"BikeAndCharacter", "EnemyBlue", "EnemyPurple", "EnemyYellow",
                                            "EnemyWhite"};

engine::GameObject* BikeOf(const char* root) {
  return engine::GameObject::Find(std::string(root) + "/Bike", /*includeInactive=*/true);
}

}  // namespace

RankMgr::RankMgr() {
  RegisterMethod("UpdateRankUI", [this] { UpdateRankUI(); });
  RegisterMethod("StartJudgeVoice", [this] { startJudge = true; });
}

// Slots already filled are skipped, so this can be called on each refresh and searches only for
// riders still missing.
void RankMgr::FindRiders() {
  engine::Ref<engine::GameObject>* slots[] = {&playertrans, &enemyBlueTrans, &enemyPurpleTrans, &enemyYellowTrans,
                                             &enemyWhiteTrans};
  for (std::size_t i = 0; i < kRoots.size(); ++i) {
    if (*slots[i]) continue;
    *slots[i] = BikeOf(kRoots[i]);
    // The player has no entry in engineAudioList, so AI number i goes to index i - 1.
    if (i == 0) continue;
    if (engine::GameObject* bike = slots[i]->Get()) engineAudioList[i - 1] = bike->GetComponent<engine::AudioSource>();
  }
}

void RankMgr::Awake() {
  FindRiders();
  textIndex = 0;
}

// Entries start at 0 in key order, which the stable sort keeps for equal positions, so the player
// leads a tie. The first refresh is called directly and starts the chain of later ones.
void RankMgr::Start() {
  if (engine::GameObject* panel = engine::GameObject::Find("StartPanel", true)) startPanel = panel->GetComponent<StartPanel>();
  rankDic.clear();
  for (const char* key : kKeys) rankDic.emplace_back(key, 0.0f);
  UpdateRankUI();
  Invoke("StartJudgeVoice", kStartJudgeDelay);
}

// Sorts its own copy, largest x first, so rankDic keeps its key order from one refresh to the
// next.
std::vector<std::pair<std::string, float>> RankMgr::Sorted(std::vector<std::pair<std::string, float>> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return entries;
}

// A rider whose key is removed drops out of the sorting, and the rows it no longer takes part in
// are those from textIndex on. Removing a name that isn't there changes nothing.
void RankMgr::RemoverankDicKey(const std::string& name) {
  std::erase_if(rankDic, [&name](const auto& e) { return e.first == name; });
}

bool RankMgr::HasKey(const std::string& name) const {
  return std::any_of(rankDic.begin(), rankDic.end(), [&name](const auto& e) { return e.first == name; });
}

void RankMgr::UpdateRankUI() {
  if (stopped_) return;
  if (textIndex >= 4) {
    // Returning without a new Invoke ends the chain, and stopped_ makes later calls return at
    // once, even if textIndex were lowered.
    stopped_ = true;
    return;
  }
  // Riders placed after the standings woke are picked up on the next refresh.
  FindRiders();
  float* distances[] = {&playerDistance, &enemyBlueDistance, &enemyPurpleDistance, &enemyYellowDistance,
                        &enemyWhiteDistance};
  const engine::Ref<engine::GameObject>* bikes[] = {&playertrans, &enemyBlueTrans, &enemyPurpleTrans, &enemyYellowTrans,
                                                   &enemyWhiteTrans};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // A rider the track does not have keeps its last x (0 from the start).
    if (engine::GameObject* t = bikes[i]->Get()) *distances[i] = t->transform().position().x;
    // Removed riders have no entry to update, though their distance field still follows the bike.
    for (auto& entry : rankDic) {
      if (entry.first == kKeys[i]) entry.second = *distances[i];
    }
  }

  const auto sorted = Sorted(rankDic);
  rankList.clear();
  rankPersonList.clear();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::string& key = sorted[i].first;
    if (key == "Player") {
      rankPersonList.push_back(GVM::choseCharacter + 1);
      // The place counts the rows already settled: with textIndex 2 and the player leading the
      // remaining riders, it reads 3.
      if (engine::Text* t = curNum.Get()) t->text = std::to_string(textIndex + static_cast<int>(i) + 1);
      rankList.push_back(Texts::Get(text_keys::kRaceMe));
    } else if (key == "EnemyBlue") {
      rankPersonList.push_back(GVM::enemyBlueSkinIndex + 1);
      rankList.push_back(RandomNameManager::ShownName(RandomNameManager::EnemyBlueName));
    } else if (key == "EnemyPurple") {
      rankPersonList.push_back(GVM::enemyPurpleSkinIndex + 1);
      rankList.push_back(RandomNameManager::ShownName(RandomNameManager::EnemyPurpleName));
    } else if (key == "EnemyYellow") {
      rankPersonList.push_back(GVM::enemyYellowSkinIndex + 1);
      rankList.push_back(RandomNameManager::ShownName(RandomNameManager::EnemyYellowName));
    } else if (key == "EnemyWhite") {
      rankPersonList.push_back(GVM::enemyWhiteSkinIndex + 1);
      rankList.push_back(RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName));
    }
  }
  // Rows above textIndex are left as they are. With textIndex 1 and four riders left, rows 1 to 4
  // are written; the bound of 5 keeps the index inside the row arrays if the list is longer.
  for (std::size_t j = 0; textIndex + j < 5 && j < rankList.size(); ++j) {
    const std::size_t row = static_cast<std::size_t>(textIndex) + j;
    if (engine::Text* t = textSum[row].Get()) t->text = rankList[j];
    if (engine::Image* image = imagesSum[row].Get()) {
      // When no portrait loads, the row keeps its previous picture.
      if (auto sprite = LoadSpriteCopy(kPortraitPath + std::to_string(rankPersonList[j]))) image->sprite = sprite;
    }
  }

  StartPanel* panel = startPanel.Get();
  // Refreshes use the kFastRefresh delay once the start panel reports the start; until then, or
  // with no panel, they use kSlowRefresh.
  if (panel && panel->isStart) {
    Invoke("UpdateRankUI", kFastRefresh);
    // The engines are started from here once, so a later MuteEngineSounds isn't undone by the next
    // refresh.
    if (!isPlay) {
      PlayEngineSounds();
      isPlay = true;
    }
  } else {
    Invoke("UpdateRankUI", kSlowRefresh);
  }
}

void RankMgr::Update() {
  // Volumes are left alone until the StartJudgeVoice delay set in Start has passed.
  if (!startJudge) return;
  engine::GameObject* player = playertrans.Get();
  if (!player) return;
  const engine::GameObject* ais[] = {enemyBlueTrans.Get(), enemyPurpleTrans.Get(), enemyYellowTrans.Get(),
                                     enemyWhiteTrans.Get()};
  allDistanceSum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // An AI bike that isn't there counts as far away.
    distanceArray[i] = ais[i] && glm::distance(ais[i]->transform().position(), player->transform().position()) < kNearDistance ? 1 : 0;
    allDistanceSum += distanceArray[i];
  }
  // One near bike keeps full volume; two or more halve it for the AI engines that are enabled.
  const float volume = allDistanceSum > 1 ? 0.5f : 1.0f;
  for (auto& ref : engineAudioList) {
    if (engine::AudioSource* s = ref.Get(); s && s->enabled()) s->SetVolume(volume);
  }
}

// Muting disables the sources rather than lowering their volume, so Update, which skips disabled
// sources, can't make them audible again.
void RankMgr::MuteEngineSounds() {
  for (auto& ref : engineAudioList) {
    if (engine::AudioSource* s = ref.Get()) s->SetEnabled(false);
  }
}

// Does nothing while sound is switched off, and leaves sources that are already enabled as they
// are.
void RankMgr::PlayEngineSounds() {
  if (!GVM::soundOn) return;
  for (auto& ref : engineAudioList) {
    if (engine::AudioSource* s = ref.Get(); s && !s->enabled()) s->SetEnabled(true);
  }
}
