#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Collider2D;
class ComponentRegistry;
class GameObject;
}  // namespace engine

class BikeAndCharacter;
class FinishPanel;
class RankMgr;

// The finish line placed in every level and race track, a trigger collider on the same
// object. In a solo level the player crossing it ends the run: celebration, slow motion,
// then the progress screen and the results. In a race it records the order the five
// riders cross in and hands the player to the win or the lower-place panel.
//
// The class-wide `instance` is the live line: the rider's head-hit test asks it whether
// the player is already through.
class Finish : public engine::Component {
 public:
  // Taken by the first finish line made while none is held or the held one has gone
  // with its scene, so every fresh "Game" scene hands it to its own line.
  static inline engine::Ref<Finish> instance;

  Finish();

  engine::Ref<engine::GameObject> inputPanel;
  engine::Ref<engine::GameObject> finishPanel;
  engine::Ref<engine::GameObject> endLoadingPanel;
  engine::Ref<engine::GameObject> caidaiPanel;
  // The line's own animation, switched on by the crossing. Left empty in a document, the
  // first animator below the line is taken.
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::GameObject>> fires;
  // Seconds of game time between the ribbon and the progress screen.
  float delayTime = 1.5f;
  // The player has crossed the line.
  bool hasFinish = false;

  std::vector<std::string> finalRankList;
  std::vector<int> rankPerList;
  std::string enemyName;
  engine::Ref<BikeAndCharacter> enemyBikeAndCharacter;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> failPanel;
  // The race standings (races only): a finisher leaves them and freezes one more row.
  engine::Ref<RankMgr> rankMgr;
  engine::Ref<engine::Camera> camera;

  // Place by place, the icon index of the rider shown in that place of the HUD's
  // standings (empty while the HUD has no standings column).
  std::vector<int> GetRankList();
  // The player's place in the finishing order, 1 to 5; 0 before the player has crossed.
  int PlayerPlace() const;

  void ShowCaidaiPanel();
  void ShowFinishPanel();
  void ShowWinPanel();
  void ShowFailPanel();

  static constexpr float kCaidaiDelay = 0.5f;
  static constexpr float kSlowMotionDelay = 0.2f;
  static constexpr float kRacePanelDelay = 2.0f;
  static constexpr int kRaceWinningPlaces = 3;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SoloCrossing(engine::Collider2D& other);
  void RaceCrossing(engine::Collider2D& other);
  void Celebrate();
  void SlideHudOut();
  void LeaveStandings(const std::string& name);
};

// Describes `Finish` for level documents: `delayTime`, `fires` (object paths), `animator`.
void RegisterFinishComponents(engine::ComponentRegistry& registry);
