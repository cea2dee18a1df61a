#include "game/riding/bike_and_character.h"

#include "engine/core/input.h"
#include "engine/core/key_code.h"
#include "game/controls/controls.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"
#include "engine/render/particle_system.h"
#include "game/audio/music_manager.h"
#include "engine/core/time.h"
#include "game/ghosts/ghost_session.h"
#include "game/hud/input_panel.h"
#include "game/riding/bike.h"
#include "game/riding/character.h"
#include "game/riding/enemy_color_type.h"
#include "game/riding/rider_layers.h"
#include "game/state/global_values_manager.h"

#include <glm/trigonometric.hpp>

#include <string_view>

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

engine::GameObject* ChildNamed(engine::GameObject& parent, std::string_view name) {
  for (const auto& child : parent.children()) {
    if (child->name == name) return child.get();
  }
  return nullptr;
}

// Shows an effect object and starts its particles over: an effect shown before has
// already played its burst.
void ShowEffect(engine::GameObject* fx) {
  if (!fx) return;
  fx->SetActive(true);
  for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
}

}  // namespace

std::string BikeAndCharacter::AssemblyName() const {
  if (!isEnemy) return "BikeAndCharacter";
  std::string_view base = gameObject().name;
  if (base.ends_with(kCloneSuffix)) base.remove_suffix(kCloneSuffix.size());
  for (EnemyColorType colour : {EnemyColorType::EnemyBlue, EnemyColorType::EnemyPurple, EnemyColorType::EnemyYellow,
                                EnemyColorType::EnemyWhite}) {
    if (base == AssemblyRootName(colour)) return std::string(base);
  }
  return {};
}

void BikeAndCharacter::Awake() {
  engine::GameObject& root = gameObject();
  if (!Bike) {
    if (engine::GameObject* go = ChildNamed(root, "Bike")) Bike = go->GetComponent<::Bike>();
  }
  if (!Character) {
    if (engine::GameObject* go = ChildNamed(root, "Character")) Character = go->GetComponent<::Character>();
  }

  // Riders touch the world, never each other nor their own parts (see rider_layers.h).
  ConfigureRiderCollisions();

  // Everything else in the game finds riders by these exact names, and a copy made from
  // a template carries "(Clone)".
  const std::string wanted = AssemblyName();
  const std::string& name = root.name;
  if (!wanted.empty() && name != wanted && name == wanted + std::string(kCloneSuffix)) {
    if (engine::GameObject* other = engine::GameObject::Find(wanted); other && other != &root) {
      engine::Log::Warningf("BikeAndCharacter: \"{}\" is already in the scene; this one stays \"{}\"", wanted, name);
    } else {
      root.name = wanted;
    }
  }
}

void BikeAndCharacter::Update() {
  if (!HandleUserInput) return;
  ::Bike* bike = Bike.Get();
  if (!bike) return;

  if (isEnemy) {
    MapEnemyInput(*bike);
  } else {
    MapPlayerInput(*bike);
  }

  // Desktop testing: Space throws the rider off and puts it back, unless the player has
  // Space doing something else just now (confirming a panel's button, or bound to riding).
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && SpaceIsFreeForTesting()) {
    ::Character* character = Character.Get();
    if (character && character->IsConnectedToBike()) {
      DisconnectCharacterFromBike(bike, character, true);
    } else {
      ConnectCharacterToBike(bike, character);
    }
  }

  if (::Character* character = Character.Get()) ChoosePose(*bike, *character);
}

bool BikeAndCharacter::SpaceIsFreeForTesting() {
  if (Controls::MenuHasFocus()) return false;
  for (Action a : {Action::Brake, Action::Throttle, Action::Boost, Action::LeanForward, Action::LeanBack,
                   Action::Pause, Action::Back}) {
    for (const Binding& b : Controls::bindings().Of(a)) {
      if (b == Binding::Key(engine::KeyCode::Space)) return false;
    }
  }
  return true;
}

void BikeAndCharacter::MapPlayerInput(::Bike& bike) {
  // With a riding HUD up the keys and the pad arrive through its buttons; without one (a
  // bare rig) the actions are read here.
  const bool direct = !GlobalValuesManager::keysThroughHud;
  auto held = [direct](Action a) { return direct && Controls::Held(a); };
  // The order matters: each setter clears its rival, so throttle beats brake and lean
  // back beats lean forward when both are held.
  std::uint8_t controls = 0;
  if (GlobalValuesManager::IsBraking || held(Action::Brake)) controls |= kRunBrake;
  if (GlobalValuesManager::isSpeedUp || held(Action::Throttle) || GlobalValuesManager::IsGas) controls |= kRunThrottle;
  if (GlobalValuesManager::IsGas || held(Action::Boost)) controls |= kRunBoost;
  if (GlobalValuesManager::IsRotatingCW || held(Action::LeanForward)) controls |= kRunLeanForward;
  if (GlobalValuesManager::IsRotatingCCW || held(Action::LeanBack)) controls |= kRunLeanBack;
  // A solo run is kept as what the bike was told each frame; a replay tells it instead.
  if (GhostSession::recording()) {
    const InputPanel* hud = InputPanel::instance();
    const bool timing = hud && hud->startTiming;
    const engine::Transform& t = bike.transform();
    const glm::vec3 p = t.position();
    controls = GhostSession::LatchControls(controls, timing ? hud->totalTime_second : -1.0, p.x, p.y,
                                           glm::radians(t.eulerAngles().z));
  }
  bike.IsBraking(controls & kRunBrake);
  bike.IsSpeedingUp(controls & kRunThrottle);
  bike.IsGas(controls & kRunBoost);
  bike.IsRotatingCW(controls & kRunLeanForward);
  bike.IsRotatingCCW(controls & kRunLeanBack);
}

void BikeAndCharacter::MapEnemyInput(::Bike& bike) {
  if (isStop || isDead) {
    bike.IsSpeedingUp(false);
    bike.IsGas(false);
  } else {
    bike.IsSpeedingUp(true);
  }
  bike.IsRotatingCW(isRotate);
}

void BikeAndCharacter::ChoosePose(::Bike& bike, ::Character& character) {
  if (bike.isRotatingCW) {
    character.rotateClockWise();
  } else if (bike.isRotatingCCW) {
    character.rotateCounterClockWise();
  } else if (bike.isSpeedingUp) {
    character.rotateHalfClockWise();
  } else if (bike.isGas) {
    character.gasRotateHalfClockWise();
  } else {
    character.StopTilt();
  }
}

void BikeAndCharacter::DisconnectCharacterFromBike(::Bike* bike, ::Character* character, bool addImpulse) {
  if (isEnemy) isDead = true;
  if (!character || !character->IsConnectedToBike()) return;

  if (!isEnemy && addImpulse) {
    if (MusicManager* music = MusicManager::instance.Get()) music->PlaySound("SFX_Explosion", false, 1.0f);
    ShowEffect(explosionEffect.Get());
    ShowEffect(smokeEffect.Get());
  }
  character->DisconnectFromBike(bike, addImpulse);
  if (bike) bike->StopAllInput();
  engine::Trace::Event("throw_off", {{"rider", gameObject().name}, {"impulse", addImpulse}});
}

void BikeAndCharacter::ConnectCharacterToBike(::Bike* bike, ::Character* character) {
  if (isEnemy) isDead = false;
  if (!character || character->IsConnectedToBike()) return;

  if (!isEnemy) {
    if (engine::GameObject* fx = smokeEffect.Get()) fx->SetActive(false);
  }
  glm::vec3 point = revivePoint;
  if (!isEnemy && GlobalValuesManager::revivePoint != glm::vec3(0.0f)) point = GlobalValuesManager::revivePoint;
  if (bike) {
    bike->transform().SetLocalPosition(point);
    // Every put-back is a jump to the checkpoint: whatever speed the riderless bike had
    // where it lay belongs there, not here. Stopped first, so the rider takes its rest too.
    bike->ComeToRest();
  }

  character->ConnectToBike(Bike.Get());
  if (bike) bike->StopAllInput();
  engine::Trace::Event("put_back", {{"rider", gameObject().name},
                                    {"x", bike ? bike->transform().position().x : 0.0f},
                                    {"y", bike ? bike->transform().position().y : 0.0f}});
}

void BikeAndCharacter::ContinueGame() { ConnectCharacterToBike(Bike.Get(), Character.Get()); }
