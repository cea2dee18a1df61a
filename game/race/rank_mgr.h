#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class StartPanel;

// The live standings of a race: the five riders ranked by how far right they are, shown
// as five rows (portrait and name) and the player's place. Before GO the rows refresh once
// a second, from GO on twenty times a second. Each rider who crosses the line freezes one
// more row from the top (the finish line takes the rider out and counts `textIndex` up);
// after the fourth the standings stop. It also switches the AI engine sounds on at GO and
// halves them while several AI riders are close to the player.
class RankMgr : public engine::Component {
 public:
  RankMgr();

  // The "Bike" objects of the five riders (their transforms are what is ranked).
  engine::Ref<engine::GameObject> playertrans;
  engine::Ref<engine::GameObject> enemyBlueTrans;
  engine::Ref<engine::GameObject> enemyPurpleTrans;
  engine::Ref<engine::GameObject> enemyYellowTrans;
  engine::Ref<engine::GameObject> enemyWhiteTrans;
  float playerDistance = 0.0f;
  float enemyBlueDistance = 0.0f;
  float enemyPurpleDistance = 0.0f;
  float enemyYellowDistance = 0.0f;
  float enemyWhiteDistance = 0.0f;
  // The riders still racing, name → world x at the last refresh, in insertion order
  // ("Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite").
  std::vector<std::pair<std::string, float>> rankDic;
  std::vector<std::string> rankList;
  std::vector<int> rankPersonList;
  // The five rows, top (first place) down: name labels and portraits.
  std::array<engine::Ref<engine::Text>, 5> textSum;
  std::array<engine::Ref<engine::Image>, 5> imagesSum;
  // The player's place.
  engine::Ref<engine::Text> curNum;
  // Riders who have finished; rows above it are frozen.
  int textIndex = 0;
  // The engine sounds of the four AI bikes (blue, purple, yellow, white); empty entries for
  // bikes without one.
  std::array<engine::Ref<engine::AudioSource>, 4> engineAudioList;
  engine::Ref<StartPanel> startPanel;
  bool isPlay = false;
  bool startJudge = false;
  std::array<int, 4> distanceArray{};
  int allDistanceSum = 0;

  static constexpr float kSlowRefresh = 1.0f;
  static constexpr float kFastRefresh = 0.05f;
  static constexpr float kStartJudgeDelay = 3.0f;
  static constexpr float kNearDistance = 15.0f;
  static constexpr const char* kPortraitPath = "NewImage/InGame/R";

  void UpdateRankUI();
  // Takes a finished rider out of the ranking (no-op for one already out).
  void RemoverankDicKey(const std::string& name);
  // Whether the rider is still in the ranking (it has not crossed the line).
  bool HasKey(const std::string& name) const;
  void MuteEngineSounds();
  void PlayEngineSounds();

  // The live entries sorted by x, largest first; equal x keep their insertion order.
  static std::vector<std::pair<std::string, float>> Sorted(std::vector<std::pair<std::string, float>> entries);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindRiders();
  bool stopped_ = false;
};
