#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
}  // namespace engine

/// A component of a falling block that knows how to put itself on a copy of the block
/// (its look, for instance), so a row can be grown from its first block.
class BrickthornPart {
 public:
  virtual ~BrickthornPart() = default;
  /// Adds this component, with its settings, to `copy`.
  virtual void CopyTo(engine::GameObject& copy) const = 0;
};

/// A row of falling blocks held up until the player comes: entering the trigger (once per
/// run) lets them drop one after another, `delayTime` apart, each with a rumble. The
/// blocks are the rigid bodies at and below the object, held static until then; with
/// `isReverse` the last one goes first. Needs a trigger collider on the same object.
///
/// A row may be authored as its first block alone with `ItemCount` and `Interval`: the
/// copies are made when the row is created, as the level editor's CreateBrickthorn would.
class Brickthorns : public engine::Component {
 public:
  /// Blocks in the row, the first included.
  std::uint32_t ItemCount = 1;
  /// Seconds between two blocks.
  float delayTime = 0.25f;
  /// Volume of each block's rumble, 0–1.
  float volume = 0.5f;
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;
  /// The last block falls first; set by the level.
  bool isReverse = false;
  /// The player has set the row off.
  bool isPass = false;
  /// Developer switch: drops the row on the next frame (whether or not it has fallen), then clears itself.
  bool TestMode = false;
  /// Raised with the new spacing whenever `Interval` changes.
  engine::UiEvent<glm::vec3> onIntervalChange;

  static constexpr const char* kSound = "SFX_StoneDown";

  /// World offset from one block to the next.
  glm::vec3 Interval() const { return interval_; }
  void Interval(const glm::vec3& value);

  /// The fall, one block after another.
  engine::Routine BrickthornDown();
  /// Copies the first child ItemCount − 1 times along `Interval`; nothing below two.
  void CreateBrickthorn();
  /// Removes the copies ("<first child>(Clone)") and forgets the bodies.
  void ClearBrickthorn();
  /// Clear, then create: what the editor does when the count or the spacing change.
  void OnValueChangedMethod();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  glm::vec3 interval_{0.0f};
};

/// "Brickthorns" for level documents.
void RegisterBrickthornsComponents(engine::ComponentRegistry& registry);
