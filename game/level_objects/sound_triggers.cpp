/*
 * Plays sounds when something enters a trigger. CollisionSound can play two clips on one entry: an
 * impact clip chosen by the prop's own layer if the arriving layer is in `collisonLayer`, and
 * `clipName` if the player arrived. CheerSound plays its crowd once per run through the music
 * manager and then sets the camera rotating. Both look the manager up at the moment of playing and
 * do without the sound if there is none.
 */
#include "game/level_objects/sound_triggers.h"

#include "game/level_objects/impact_puff.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "game/audio/music_manager.h"
#include "game/camera/camera2d_new.h"
#include "game/level_objects/hazard_fields.h"
#include "game/state/global_values_manager.h"

// An empty string means the layer has no impact sound; the caller then skips the puff and the
// trace event too.
const char* CollisionSound::ClipForLayer(int layer) {
  switch (layer) {
    case engine::Layers::Water: return "SFX_Impact_Water";
    case engine::Layers::Metal: return "SFX_Impact_Metal";
    case engine::Layers::Wood: return "SFX_Impact_Wood";
    case engine::Layers::Stone: return "SFX_StoneDown";
    default: return "";
  }
}

void CollisionSound::Awake() {
  trigger = GetComponent<engine::Collider2D>();
  if (engine::Collider2D* c = trigger.Get(); c && !c->isTrigger()) c->SetIsTrigger(true);
  isPass = false;
}

void CollisionSound::OnTriggerEnter2D(engine::Collider2D& other) {
  const int otherLayer = other.gameObject().layer();
  const bool player = otherLayer == engine::Layers::Player;
  // The player is a dozen shapes: it arrives once, however many of them come in.
  const bool arrival = player ? zone_.Enter(other) : true;
  if (!arrival) return;
  MusicManager* music = MusicManager::instance.Get();
  // Two layers are at work here: the mask tests what arrived, while clip and puff follow what this
  // prop is made of. Wood falling on a metal prop gives the metal sound, provided Wood is in the
  // mask.
  if (collisonLayer.Contains(otherLayer) && !isPass) {
    const std::string clip = ClipForLayer(gameObject().layer());
    if (!clip.empty()) {
      if (music) music->PlaySound(clip, false, volume);
      const glm::vec3 at = other.transform().position();
      ImpactPuff::Show(gameObject().layer(), {at.x, at.y});
      engine::Trace::Event("impact_sound", {{"prop", gameObject().name}, {"clip", clip}});
    }
    // `solo` silences only this impact part after its first match; `clipName` below still plays at
    // each arrival of the player.
    if (solo) isPass = true;
  }
  if (!clipName.empty() && player) {
    if (music) music->PlaySound(clipName, false, volume);
    engine::Trace::Event("impact_sound", {{"prop", gameObject().name}, {"clip", clipName}});
  }
}

void CollisionSound::OnTriggerExit2D(engine::Collider2D& other) {
  // Only the player's shapes are reported as leaving, since only they were reported as entering.
  if (other.gameObject().layer() == engine::Layers::Player) zone_.Exit(other);
}

void CheerSound::Awake() {
  camera = engine::Camera::main();
  source = GetComponentInChildren<engine::AudioSource>(true);
}

void CheerSound::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player) return;
  // An entry after the game is over is ignored without using up the cheer, as `isPass` is set only
  // further down.
  if (GlobalValuesManager::isGameOver || isPass) return;
  // The crowd's voice may wake after the crowd: look again before calling it missing.
  if (!source) source = GetComponentInChildren<engine::AudioSource>(true);
  engine::AudioSource* s = source.Get();
  if (!s) {
    engine::Log::Info("source is null");
    // Leaves before `isPass` is set, so a crowd whose source is not there yet gets another chance
    // at the next entry.
    return;
  }
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayCheerSound(&gameObject(), s);
  isPass = true;
  engine::Trace::Event("cheer", {{"crowd", gameObject().name}});
  // Awake may have run before there was a main camera, so an empty reference is looked up once
  // more.
  if (!camera) camera = engine::Camera::main();
  if (engine::Camera* cam = camera.Get()) {
    if (auto* follow = cam->GetComponent<Camera2DNew>()) follow->SetCameraToRotate();
  }
}

void RegisterSoundTriggerComponents(engine::ComponentRegistry& registry) {
  registry.Register<CollisionSound>("CollisionSound")
      .Property<std::vector<std::string>>("collisonLayer",
                                          [](CollisionSound& s, std::vector<std::string> names) {
                                            // Starts from an empty mask, so the names given
                                            // replace any earlier choice instead of adding to it.
                                            s.collisonLayer = engine::LayerMask();
                                            for (const std::string& n : names) {
                                              const int layer = engine::LayerMask::NameToLayer(n);
                                              // A name that matches no layer comes back negative
                                              // and adds nothing to the mask, though it stays in
                                              // `collisonLayerNames`.
                                              if (layer >= 0) s.collisonLayer.value |= engine::LayerMask::Of(layer).value;
                                            }
                                            // The move has to follow the loop, which still reads
                                            // the names.
                                            s.collisonLayerNames = std::move(names);
                                          })
      .Field("clipName", &CollisionSound::clipName, std::string())
      .Property<hazard_fields::Volume>(
          "volume", [](CollisionSound& s, hazard_fields::Volume v) { s.volume = v.value; }, hazard_fields::Volume{1.0f})
      .Field("solo", &CollisionSound::solo, false);
  registry.Register<CheerSound>("CheerSound").Field("hasPlaySound", &CheerSound::hasPlaySound, false);
}
