/*
 * Raises a row of columns one after another and gives a boulder its impact sound. The controller's
 * Awake gathers the columns and switches them off; the player's arrival or TestMode then starts
 * the JiHuo coroutine, which switches them on in turn. Each switch-on arrives at
 * StoneColumn::OnEnable, which starts the move unless the column has already moved.
 */
#include "game/level_objects/stone.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/tween/transform_tweens.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"

void StoneColumn::OnEnable() {
  if (moved_) return;
  // A column woken before its row: the row switches it off when it collects it, so this
  // switch-on is not the one that raises it.
  if (const engine::GameObject* parent = gameObject().parentObject()) {
    // With no controller on the parent this test falls through, and the column moves as soon as it
    // is enabled.
    if (const auto* row = parent->GetComponent<StoneColumnController>(); row && !row->hasCollected()) return;
  }
  MoveY();
}

void StoneColumn::MoveY() {
  // Set here rather than in OnEnable, so a direct call to MoveY also keeps a later switch-on from
  // starting a second move.
  moved_ = true;
  move_ = engine::DOLocalMoveY(transform(), targetY, duration)->SetEase(ease);
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_RotatingDevice", false, kVolume);
  engine::Trace::Event("stone_column_moves", {{"column", gameObject().name}, {"to", targetY}});
}

void StoneColumnController::Awake() {
  stoneColumnList.clear();
  for (const auto& child : gameObject().children()) {
    if (auto* column = child->GetComponent<StoneColumn>()) stoneColumnList.emplace_back(column);
  }
  // From here on OnEnable takes a switch-on as the real one, so this must be set before JiHuo
  // enables the first column.
  collected_ = true;
  for (const engine::Ref<StoneColumn>& column : stoneColumnList) column->SetEnabled(false);
}

void StoneColumnController::Update() {
  if (!TestMode) return;
  TestMode = false;
  StartRow();
}

void StoneColumnController::OnTriggerEnter2D(engine::Collider2D& other) {
  if (zone_.Enter(other)) StartRow();
}

void StoneColumnController::OnTriggerExit2D(engine::Collider2D& other) { zone_.Exit(other); }

void StoneColumnController::StartRow() {
  // Stops the earlier run first, so two coroutines do not step through the same row at once.
  if (routine_ != 0) StopCoroutine(routine_);
  routine_ = StartCoroutine(JiHuo());
}

engine::Routine StoneColumnController::JiHuo() {
  // The coroutine works on its own copy, so a change to the public list during a wait cannot upset
  // the index. Three columns with duration 0.5 switch on at 0, 0.5 and 1 second.
  const std::vector<engine::Ref<StoneColumn>> row = stoneColumnList;
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) co_await engine::WaitForSeconds{duration};
    // A column may have been destroyed during the wait, so its reference is resolved again here.
    if (StoneColumn* column = row[i].Get()) column->SetEnabled(true);
  }
}

void StoneBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject) return;
  engine::Log::Info(collision.gameObject->name);
  if (collision.gameObject->layer() == engine::Layers::Ground) {
    if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_StoneDown", false, kVolume);
  }
}

void RegisterStoneComponents(engine::ComponentRegistry& registry) {
  registry.Register<StoneColumn>("StoneColumn")
      .Field("targetY", &StoneColumn::targetY)
      .Property<hazard_fields::AtLeastZero>("duration",
                                            [](StoneColumn& c, hazard_fields::AtLeastZero v) { c.duration = v.value; })
      .Enum("ease", &StoneColumn::ease, hazard_fields::EaseNames());

  registry.Register<StoneColumnController>("StoneColumnController")
      .Property<hazard_fields::AtLeastZero>(
          "duration", [](StoneColumnController& c, hazard_fields::AtLeastZero v) { c.duration = v.value; })
      .Field("TestMode", &StoneColumnController::TestMode, false);

  registry.Register<StoneBall>("StoneBall");
}
