#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class WoodPile;

/// A stack of logs held in place (their bodies frozen) until the player knocks into the
/// `Wood` that guards it: `meltTime` later the pile collapses. Every contact schedules
/// another collapse; the logs are simply let go again.
class Wood : public engine::Component {
 public:
  engine::Ref<WoodPile> woodPile;
  /// Seconds from the knock to the collapse; set by the level.
  float meltTime = 0.0f;

  Wood();
  void Melt();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

/// The logs of a pile. Collapsing frees every log's body, sounds the collapse (its own
/// source, switched on) and 2 s later switches off every log still there.
class WoodPile : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody2D>> rdList;
  /// The logs' objects, in `rdList`'s order; taken when the pile is created.
  std::vector<engine::Ref<engine::GameObject>> woodList;
  engine::Ref<engine::AudioSource> selfSound;
  /// The object whose source is `selfSound` (a document names objects; its voice wakes with it).
  engine::Ref<engine::GameObject> selfSoundObject;

  static constexpr float kHideDelay = 2.0f;  ///< seconds

  WoodPile();
  void MeltRdList();
  void HideWood();
  int melts() const { return melts_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  int melts_ = 0;
};

/// "Wood", "WoodPile" for level documents.
void RegisterWoodPileComponents(engine::ComponentRegistry& registry);
