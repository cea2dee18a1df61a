#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class MeshRenderer;
}  // namespace engine

class Gear;

/// An explosive barrel. The player entering its trigger lights the fuse (once); when it
/// burns down the barrel vanishes, its explosion shows and its `selfGear` switches on, which
/// makes the blast's area deadly. Without a `selfGear` the blast is only a show. Needs a
/// trigger collider on the same object.
class Barrel : public engine::Component {
 public:
  /// The barrel's visible pieces: every mesh renderer at or below the object when it
  /// starts, the explosion's own excepted.
  std::vector<engine::Ref<engine::MeshRenderer>> BarrelMeshList;
  /// Shown when the barrel blows; set by the level, or made from "Prefabs/Explosion".
  engine::Ref<engine::GameObject> explosion;
  /// Seconds of fuse; 0 blows it at the touch.
  float duration = 0.0f;
  /// The blast's deadly area, switched on by the explosion; set by the level.
  engine::Ref<Gear> selfGear;
  bool hasBlow = false;
  /// Kept for the level data; the barrel does not read it.
  bool music = true;
  /// Developer switch: lights the fuse on the next frame as the player would, then clears itself.
  bool TestMode = false;

  static constexpr const char* kExplosionPath = "Prefabs/Explosion";
  static constexpr float kVolume = 0.5f;

  Barrel();

  /// The explosion with its sound.
  void BlowUp();
  /// The same without the sound (for barrels of a group that sounds once).
  void BlowUp2();
  /// Seconds until it blows while the fuse burns, else a negative number.
  float FuseLeft() const;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Light();
  void Explode(bool withSound);

  double blowsAt_ = -1.0;
};

/// A group of barrels that all go off when the player rides into its trigger, every time:
/// one sound for the group and silent barrels (or each barrel with its own sound when
/// `isBlow`), each `delayTime` after the one before. Then `blowEvent` is raised.
class OilBarrels : public engine::Component {
 public:
  std::vector<engine::Ref<Barrel>> barrels;
  /// Seconds between two barrels.
  float delayTime = 0.005f;
  /// Developer switch: blows the group on the next frame and raises the event, then clears itself.
  bool TestMode = false;
  /// Every barrel sounds on its own, instead of one sound for the group; set by the level.
  bool isBlow = false;
  /// Raised after every blow. Documents list objects it switches on.
  engine::UiEvent<> blowEvent;
  /// Switched off by the blow, when set.
  engine::Ref<engine::GameObject> hideObj;

  void BlowUps();

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  PlayerZone zone_;
};

/// Barrels holding up a wall of blocks: the player entering its trigger blows every barrel
/// (one sound) and 0.1 s later the child "Brickthorns" is gone. Once only. Needs a trigger
/// collider on the same object.
class Obstacle_3 : public engine::Component {
 public:
  std::vector<engine::Ref<Barrel>> Barrels;
  /// The child "Brickthorns", found when the object is created.
  engine::Ref<engine::GameObject> Brickthorns_;
  bool hasBlow = false;
  /// Developer switch: blows on the next frame, then clears itself.
  bool TestMode = false;

  static constexpr float kHideDelay = 0.1f;  ///< seconds

  Obstacle_3();

  void BlowUp();
  void Hide();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;
};

/// "Barrel", "OilBarrels", "Obstacle_3" for level documents.
void RegisterBarrelComponents(engine::ComponentRegistry& registry);
