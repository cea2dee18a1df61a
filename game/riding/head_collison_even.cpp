/*
 * Turns a head contact into a crash and carries out what follows. OnCollisionEnter2D() filters the
 * contact and splits by rider: an AI is thrown off and handed to the ReviveAi() routine, while the
 * player's hit sets the shared isGameOver flag and goes through PlayerDie(). PlayerDie() and
 * AiDie() can also be called directly, skipping the contact filters. The references they use are
 * filled by FindAssembly(), which runs on waking and again on enabling.
 */
#include "game/riding/head_collison_even.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/results/finish.h"
#include "game/camera/camera2d_new.h"
#include "game/state/global_values_manager.h"
#include "game/flow/ui_manager.h"

// Invoke() finds the method by this name, so it must match the string used in PlayerDie().
HeadCollisonEven::HeadCollisonEven() { RegisterMethod("PlayFailSound", [this] { PlayFailSound(); }); }

void HeadCollisonEven::Awake() { FindAssembly(); }

// Fills only what is still empty, so template values win and repeated calls do no harm. The order
// matters: the bike is looked up through the root, and the crash collider through the rider.
void HeadCollisonEven::FindAssembly() {
  if (!Character) Character = GetComponentInParent<::Character>(true);
  if (!bikeAndCharacter) bikeAndCharacter = GetComponentInParent<BikeAndCharacter>(true);
  if (!Bike) {
    if (BikeAndCharacter* root = bikeAndCharacter.Get()) {
      Bike = root->Bike.Get() ? root->Bike.Get() : root->gameObject().GetComponentInChildren<::Bike>(true);
    }
  }
  if (!selfCollider) {
    if (::Character* rider = Character.Get(); rider && rider->headCollider) {
      selfCollider = rider->headCollider.Get();
    } else {
      selfCollider = GetComponent<engine::Collider2D>();
    }
  }
}

void HeadCollisonEven::OnEnable() {
  FindAssembly();
  if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) uiManager = canvas->GetComponent<UIManager>();
  CollisionLayers = engine::LayerMask::GetMask({"Default", "wood", "metal", "Ground"});
}

void HeadCollisonEven::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (TestMode) return;
  BikeAndCharacter* root = bikeAndCharacter.Get();
  engine::Collider2D* head = selfCollider.Get();
  if (!root || !head) return;

  // The AI branch neither reads nor sets isGameOver, so an AI crash leaves the player's run going.
  if (root->isEnemy) {
    if (!head->IsTouchingLayers(CollisionLayers)) return;
    engine::Trace::Event("head_hit", {{"rider", root->gameObject().name}});
    root->DisconnectCharacterFromBike(Bike.Get(), Character.Get(), true);
    StartAiRevive();
    return;
  }

  // The player's own bike and rider share layer 9.
  if (collision.gameObject && collision.gameObject->layer() == engine::Layers::Player) return;
  if (!head->IsTouchingLayers(CollisionLayers)) return;
  if (GlobalValuesManager::isGameOver) return;
  // Once the line is crossed, a knock on the head no longer costs the run.
  if (Finish* line = Finish::instance.Get(); line && line->hasFinish) return;

  engine::Log::Info("撞到头了");
  engine::Trace::Event("head_hit", {{"rider", root->gameObject().name},
                                    {"with", collision.gameObject ? collision.gameObject->name : std::string()}});
  // Set before the death is played out, so that further contacts of the tumbling head stop at the
  // check above. PlayerDie() does not test the flag itself, and a second call would repeat the
  // sounds and the UI step.
  GlobalValuesManager::isGameOver = true;
  PlayerDie(false);
}

void HeadCollisonEven::PlayerDie(bool addImpulse) {
  GlobalValuesManager::ZhenDong(kDeathVibrationMs);
  // The crash is felt in the view as well as in the hand.
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) {
    if (auto* view = cam->GetComponent<Camera2DNew>()) view->Shake(kCrashShake, kCrashShakeSeconds);
  }
  if (MusicManager* music = MusicManager::instance.Get()) {
    music->MutePlayerLoudSound();
    if (const auto& clips = music->_AudioClipData) {
      music->PlaySound(GlobalValuesManager::gender ? clips->Get_Dead_Female() : clips->Get_Dead_Male(), false, 1.0f);
    }
  }
  Invoke("PlayFailSound", kFailSoundDelay);

  // The hub may have come with the level after this head woke.
  if (!uiManager) {
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) uiManager = canvas->GetComponent<UIManager>();
  }
  if (UIManager* ui = uiManager.Get()) ui->PlayerDie();

  // Comes last and does not depend on the camera, music or UI, each of which may be absent.
  if (BikeAndCharacter* root = bikeAndCharacter.Get()) {
    root->DisconnectCharacterFromBike(Bike.Get(), Character.Get(), addImpulse);
  }
}

void HeadCollisonEven::AiDie() {
  if (BikeAndCharacter* root = bikeAndCharacter.Get()) {
    root->DisconnectCharacterFromBike(Bike.Get(), Character.Get(), false);
  }
  StartAiRevive();
}

void HeadCollisonEven::PlayFailSound() {
  if (MusicManager* music = MusicManager::instance.Get()) music->PlaySound("SFX_GameOver", false, 1.0f);
}

// The handle stays non-zero after the routine has ended, so the runtime is asked as well; 0 means
// no revive was ever started.
bool HeadCollisonEven::IsReviving() const {
  return revive_ != 0 && gameObject().runtime().IsRoutineRunning(revive_);
}

void HeadCollisonEven::StartAiRevive() {
  // A second kill while the put-back is pending must not bring the rider back twice.
  if (IsReviving()) return;
  revive_ = StartCoroutine(ReviveAi());
}

engine::Routine HeadCollisonEven::ReviveAi() {
  engine::Log::Info("复活AI");
  if (::Bike* bike = Bike.Get()) {
    const glm::vec3 head = transform().localEulerAngles();
    // Roll goes to 0 before the wait, so the bike is already upright when the rider is put back on
    // it.
    bike->transform().SetEulerAngles({head.x, head.y, 0.0f});
  }
  co_await engine::WaitForSeconds{kAiReviveDelay};
  // The root is looked up again after the wait, as it may have gone in the meantime.
  if (BikeAndCharacter* root = bikeAndCharacter.Get()) root->ConnectCharacterToBike(Bike.Get(), Character.Get());
}
