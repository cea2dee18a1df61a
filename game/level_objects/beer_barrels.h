#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

/// A stack of beer kegs held static until the player rides into the trigger: then every
/// keg falls, clinks (its own source) and is gone `duration` later. Children without a
/// body of their own get one and simply fall. Needs a trigger collider on the object.
class BeerBarrels : public engine::Component {
 public:
  /// The children, in order; taken when created.
  std::vector<engine::Ref<engine::GameObject>> beerBarrels;
  float duration = 3.5f;  ///< seconds
  bool isPass = false;    ///< kept for the level data; never set
  /// Developer switch: lets every keg fall on the next frame, once.
  bool TestMode = false;

  void Drop();

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  PlayerZone zone_;
};

void RegisterBeerBarrelsComponents(engine::ComponentRegistry& registry);
