/*
 * Test controls for the player's bike, callable by the names registered in the constructor. Start
 * fills the references the level left empty, and the button methods then act through them,
 * skipping bodies that can't be resolved. The push methods work on the bike body alone, while the
 * lock and recover pair covers both wheels and the rider too.
 */
#include "game/level_objects/add_force_test.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

AddForceTest::AddForceTest() {
  RegisterMethod("AddXForwardLastForce", [this] { AddXForwardLastForce(); });
  RegisterMethod("AddXForwardForce", [this] { AddXForwardForce(); });
  RegisterMethod("AddXYForwardForce", [this] { AddXYForwardForce(); });
  RegisterMethod("AddYForwardForce", [this] { AddYForwardForce(); });
  RegisterMethod("LockBike", [this] { LockBike(); });
  RegisterMethod("RecoverBike", [this] { RecoverBike(); });
  RegisterMethod("TestReload", [this] { TestReload(); });
  RegisterMethod("CloseSun", [this] { CloseSun(); });
  RegisterMethod(level_objects::kMeltBieBody, [this] { MeltBieBody(); });
}

void AddForceTest::Start() {
  // A level cannot name the rider its spawn point makes, so the harness finds it.
  if (!bikeScript) level_objects::LookUpPlayerBike(bikeScript);
  ::Bike* bike = bikeScript.Get();
  // Without a bike the references stay as the level set them, including the rider's list.
  if (!bike) return;
  if (!bikeBodyRd) bikeBodyRd = bike->BikeBody;
  if (!frontWheelRd) frontWheelRd = bike->FrontWheelBody;
  if (!backWheelRd) backWheelRd = bike->BackWheelBody;
  // A list set by the level is kept whole; nothing is merged into it.
  if (characterRdList.empty()) {
    if (engine::GameObject* character = level_objects::FindPlayerCharacterObject()) {
      for (engine::Rigidbody2D* body : character->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
        characterRdList.emplace_back(body);
      }
    }
  }
}

void AddForceTest::AddXForwardLastForce() {
  // Force mode acts over a physics step: with a 0.02 s step, 1000 N adds 20 N·s of momentum, a
  // fiftieth of what the same figure gives as an impulse.
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) body->AddForce({kLastForce, 0.0f}, engine::ForceMode2D::Force);
}

void AddForceTest::AddXForwardForce() {
  engine::Rigidbody2D* body = bikeBodyRd.Get();
  if (!body) return;
  body->AddForce({xForwardforceMagnitude * xForwardforceDirection, 0.0f}, engine::ForceMode2D::Impulse);
  level_objects::LockRotationBriefly(*this, body);
}

void AddForceTest::AddXYForwardForce() {
  engine::Rigidbody2D* body = bikeBodyRd.Get();
  if (!body) return;
  body->AddForce({xyForwardforceMagnitude * xForwardforceDirection, xyForwardforceMagnitude * yForwardforceDirection},
                 engine::ForceMode2D::Impulse);
  level_objects::LockRotationBriefly(*this, body);
}

void AddForceTest::AddYForwardForce() {
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) {
    body->AddForce({0.0f, yForwardforceMagnitude * yForwardforceDirection}, engine::ForceMode2D::Impulse);
  }
}

// Shared by LockBike and RecoverBike. None also clears whatever constraints a body had before the
// lock, so earlier settings aren't restored.
void AddForceTest::SetConstraints(bool frozen) {
  const auto constraints = frozen ? engine::RigidbodyConstraints2D::FreezeAll : engine::RigidbodyConstraints2D::None;
  for (const auto& ref : {bikeBodyRd, frontWheelRd, backWheelRd}) {
    if (engine::Rigidbody2D* body = ref.Get()) body->SetConstraints(constraints);
  }
  for (const auto& ref : characterRdList) {
    if (engine::Rigidbody2D* body = ref.Get()) body->SetConstraints(constraints);
  }
}

void AddForceTest::LockBike() {
  if (::Bike* bike = bikeScript.Get()) bike->SetEnabled(false);
  SetConstraints(true);
}

void AddForceTest::RecoverBike() {
  if (::Bike* bike = bikeScript.Get()) bike->SetEnabled(true);
  SetConstraints(false);
}

void AddForceTest::TestReload() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
  // A static flag outlives the scene's objects, so it is cleared by hand here.
  GlobalValuesManager::isGameOver = false;
}

void AddForceTest::CloseSun() {
  // Toggles from the object's own flag, so a hidden parent doesn't change which way it switches.
  if (engine::GameObject* sun = Sun.Get()) sun->SetActive(!sun->activeSelf());
}

void AddForceTest::MeltBieBody() { level_objects::UnlockRotation(bikeBodyRd.Get()); }
